#!/usr/bin/env bash
# Builds the libFuzzer binaries of fuzz/ with clang and runs them all side by side for FUZZ_SECONDS
# each, starting from the seed corpus of the repository. New inputs collect in <build>/corpus/<target>,
# crash and leak reproducers in <build>/artifacts/<target>; the run fails when any target found one.
set -euo pipefail
build="${1:-build/fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc)}"
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (HIGHRISE_EXTRAS=1 scripts/install-deps.sh)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIGHRISE_FUZZ=ON \
  -DHIGHRISE_SANITIZE=ON -DHIGHRISE_TESTS=OFF >/dev/null
targets=()
for source in fuzz/*.cpp; do
  name="$(basename "$source" .cpp)"
  [ "$name" = ReplayMain ] || targets+=("$name")
done
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HIGHRISE_FUZZ_QUIET=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
pids=()
for name in "${targets[@]}"; do
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  echo "fuzzing $name for $seconds s (log: $build/fuzz_$name.log)"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" "fuzz/corpus/$name" \
    >"$build/fuzz_$name.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '\n%-16s %10s %8s %8s  %s\n' target runs cov corpus result
for i in "${!targets[@]}"; do
  name="${targets[$i]}"
  if wait "${pids[$i]}"; then result=ok; else result="FAILED (see $build/fuzz_$name.log)"; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$name.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$build/fuzz_$name.log" | tail -n1 | grep -o '[0-9]*' || echo "?")
  files=$(find "$build/corpus/$name" -type f | wc -l)
  printf '%-16s %10s %8s %8s  %s\n' "$name" "$runs" "$cov" "$files" "$result"
done
exit "$failed"

#!/usr/bin/env bash
# Runs the Google Benchmark executable of a build and measures the whole program: start-up to the
# first frame and quit, headless frames per second, and peak memory, headless and with a window.
set -euo pipefail
build="${1:-build/release}"
bin="$build/highrise"
[ -x "$bin" ] || { echo "no $bin; build first (make release)" >&2; exit 1; }

if [ -x "$build/bench/highrise_bench" ]; then
  "$build/bench/highrise_bench" --benchmark_counters_tabular=true
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'frames 1\nquit\n' >"$work/start.txt"
printf 'frames 3600\nquit\n' >"$work/long.txt"

# Wall seconds and peak resident memory (MiB) of one run.
measure() {
  local label="$1"; shift
  local t0 t1
  t0=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>"$work/log" || { echo "$label: failed" >&2; cat "$work/log" >&2; return 1; }
  t1=$(date +%s.%N)
  awk -v l="$label" -v a="$t0" -v b="$t1" -v k="$(tail -n1 "$work/rss")" \
    'BEGIN { printf "%-36s %8.3f s %8.1f MiB\n", l, b - a, k / 1024 }'
}

echo
echo "Whole program ($bin):"
measure "start-up and quit, headless" "$bin" --script "$work/start.txt" --data-dir "$work/data" --seed 1
measure "3600 headless frames (60 s of game)" "$bin" --script "$work/long.txt" --data-dir "$work/data" --seed 1
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" \
  measure "start-up, one frame, screenshot" "$bin" --script "$work/start.txt" --data-dir "$work/data" --seed 1 \
  --screenshot "$work/shot.png" || true

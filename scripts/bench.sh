#!/usr/bin/env bash
# Runs the Google Benchmark executable of a build, then measures the whole program, and prints the
# figures as one Markdown table (the README's performance table is this output).
set -euo pipefail
build="${1:-build/release}"
bin="$build/highrise"
[ -x "$bin" ] || { echo "no $bin; build first (make release)" >&2; exit 1; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

json="$work/bench.json"
if [ -x "$build/bench/highrise_bench" ]; then
  "$build/bench/highrise_bench" --benchmark_counters_tabular=true --benchmark_out="$json" --benchmark_out_format=json
fi

# One field of one benchmark from the JSON report (one "key": value per line), rounded to 3 digits.
figure() {
  [ -f "$json" ] || { echo "?"; return; }
  awk -v bm="$1" -v key="$2" '
    $1 == "\"name\":" { gsub(/[",]/, "", $2); name = $2 }
    (name == bm || index(name, bm "/") == 1) && $1 == "\"" key "\":" { gsub(/,/, "", $2); printf "%.3g\n", $2; found = 1; exit }
    END { if (!found) print "?" }' "$json"
}

# Wall seconds and peak resident memory (MiB) of one run, kept in the named variables.
run() {
  local secs="$1" mem="$2"; shift 2
  local t0 t1
  t0=$(date +%s.%N)
  if ! /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>"$work/log"; then
    echo "run failed: $*" >&2; cat "$work/log" >&2; return 1
  fi
  t1=$(date +%s.%N)
  printf -v "$secs" '%s' "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')"
  printf -v "$mem" '%s' "$(awk -v k="$(tail -n1 "$work/rss")" 'BEGIN { printf "%.0f", k / 1024 }')"
}

printf 'frames 1\nquit\n' >"$work/start.txt"
printf 'frames 3600\nquit\n' >"$work/long.txt"
# 300 moves over every field in turn, solved to the end; full boards are cleared by replays.
{
  echo "settle"; echo "button start"; echo "settle"
  for i in $(seq 0 299); do
    echo "place $(( (i * 7) % 5 + 1 )) $(( (i * 3 + i / 5) % 5 + 1 ))"; echo "settle"
    if [ $(( i % 40 )) -eq 39 ]; then echo "button replay"; echo "settle"; echo "button start"; echo "settle"; fi
  done
  echo "quit"
} >"$work/moves.txt"

common=(--data-dir "$work/data" --seed 1 --set TutorialManager.noTutorials=true)
run start_s start_mb "$bin" --script "$work/start.txt" --window "${common[@]}" --size 1080x1920
run idle_s idle_mb "$bin" --script "$work/long.txt" "${common[@]}"
run moves_s moves_mb "$bin" --script "$work/moves.txt" --frame-time 0.1 "${common[@]}"
stripped="$work/highrise.stripped"
strip -o "$stripped" "$bin"
size_mib=$(awk -v b="$(stat -c %s "$stripped")" 'BEGIN { printf "%.1f", b / 1048576 }')

cpu="$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
echo
echo "Measured on: ${cpu:-unknown CPU}, $(nproc) cores, $(uname -m), $(date -u +%Y-%m-%d)"
echo
echo "| figure | value |"
echo "|---|---|"
echo "| start-up to first frame presented and quit (offscreen GLES, 1080x1920) | ${start_s} s, peak ${start_mb} MiB |"
echo "| frame time, full board at 1080x1920 (llvmpipe, wall / main-thread CPU) | $(figure BM_RenderFullBoard real_time) ms / $(figure BM_RenderFullBoard cpu_time) ms |"
echo "| draw calls per frame, full board | $(figure BM_RenderFullBoard draw_calls) |"
echo "| one headless frame, full board (25 buildings) | $(figure BM_HeadlessFrameFullBoard cpu_time) us |"
echo "| full solve after a move on a crowded board | $(figure BM_SolverFullSolveCrowdedBoard cpu_time) us |"
echo "| rules core: full solve after a move on a crowded board | $(figure BM_RulesFullSolveCrowdedBoard cpu_time) us |"
echo "| rules core: moves per second, whole random games on one core (goal 1,000,000) | $(figure BM_RulesRandomGames moves_per_s) |"
echo "| rules core: whole random games per second on one core (goal 30,000) | $(figure BM_RulesRandomGames games_per_s) |"
echo "| preset reader, standard preset file | $(figure BM_PresetReadDocument cpu_time) us |"
echo "| 3600 headless frames (60 s of game) | ${idle_s} s, peak ${idle_mb} MiB |"
echo "| headless moves per second (binary, --frame-time 0.1, 300 moves) | $(awk -v s="$moves_s" 'BEGIN { printf "%.1f", 300 / s }') |"
echo "| headless moves per second (in process, --frame-time 0.1) | $(figure BM_HeadlessGamesFastForward moves_per_s) |"
echo "| full games per second (in process, --frame-time 0.1) | $(figure BM_HeadlessGamesFastForward games_per_s) |"
echo "| peak memory, headless 300 moves | ${moves_mb} MiB |"
echo "| stripped binary size | ${size_mib} MiB |"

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
printf 'button start\nsettle\nframes 600\nquit\n' >"$work/play600.txt"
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
echo "| one headless frame in play, full board (24 buildings of 12 floors) | $(figure BM_HeadlessFrameFullBoard cpu_time) us |"
echo "| full solve after a move on a crowded board, through the scene (goal at most 40 us) | $(figure BM_SolverFullSolveCrowdedBoard cpu_time) us |"
echo "| rules core: full solve after a move on a crowded board | $(figure BM_RulesFullSolveCrowdedBoard cpu_time) us |"
echo "| rules core: moves per second, whole random games on one core (goal 1,000,000) | $(figure BM_RulesRandomGames moves_per_s) |"
echo "| rules core: whole random games per second on one core (goal 30,000) | $(figure BM_RulesRandomGames games_per_s) |"
echo "| preset reader, standard preset file | $(figure BM_PresetReadDocument cpu_time) us |"
echo "| music made in the mixer, nine layers, one second of sound (% of one core, sets 1 / 2; goal well under 10) | $(awk -v a="$(figure BM_MusicMixNineLayers/0 cpu_time)" -v b="$(figure BM_MusicMixNineLayers/1 cpu_time)" 'BEGIN { printf "%.1f / %.1f", a / 10, b / 10 }') |"
echo "| 3600 headless frames (60 s of game) | ${idle_s} s, peak ${idle_mb} MiB |"
echo "| headless moves per second (binary, --frame-time 0.1, 300 moves) | $(awk -v s="$moves_s" 'BEGIN { printf "%.1f", 300 / s }') |"
echo "| headless moves per second (in process, --frame-time 0.1) | $(figure BM_HeadlessGamesFastForward moves_per_s) |"
echo "| one fast-forward move through the script runner, solved to the end (in process; goal at most 0.25 ms) | $(figure BM_HeadlessGamesFastForward cpu_time) ms |"
echo "| full games per second (in process, --frame-time 0.1) | $(figure BM_HeadlessGamesFastForward games_per_s) |"
echo "| peak memory, headless 300 moves | ${moves_mb} MiB |"
echo "| stripped binary size | ${size_mib} MiB |"

# --- Light on a phone: each figure beside the floor program, with its ratio and goal ---------------
floor="$build/bench/highrise_floor"
[ -x "$floor" ] || { echo "no $floor; build with HIGHRISE_BENCH=ON" >&2; exit 1; }
ms_since() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Exec to the first presented frame (the game's launch frame, its theme's sky), to the first frame
# of the title scene, and to exit (ms) of one run, into the named variables.
timed_start() {
  local first="$1" title="$2" exit="$3"; shift 3
  local t0 t1 shown titled
  t0=$(date +%s%N)
  HIGHRISE_REPORT_FIRST_FRAME=1 "$@" >/dev/null 2>"$work/start.log" || { cat "$work/start.log" >&2; return 1; }
  t1=$(date +%s%N)
  shown=$(awk '/^first frame presented at / { print $5; exit }' "$work/start.log")
  titled=$(awk '/^title frame presented at / { print $5; exit }' "$work/start.log")
  printf -v "$first" '%s' "$(ms_since "$t0" "${shown:-$t1}")"
  printf -v "$title" '%s' "$(ms_since "$t0" "${titled:-${shown:-$t1}}")"
  printf -v "$exit" '%s' "$(ms_since "$t0" "$t1")"
}
game_start=(); game_title=(); game_exit=(); floor_start=(); floor_exit=()
for i in 1 2 3 4 5 6 7; do
  rm -rf "$work/start-data"
  timed_start f t e "$bin" --window --size 540x960 --script "$work/start.txt" --data-dir "$work/start-data" --seed 1
  game_start+=("$f"); game_title+=("$t"); game_exit+=("$e")
  timed_start f t e "$floor" --size 540x960 --frames 1
  floor_start+=("$f"); floor_exit+=("$e")
done
gs=$(echo "${game_start[*]}" | median); gt=$(echo "${game_title[*]}" | median); ge=$(echo "${game_exit[*]}" | median)
fs=$(echo "${floor_start[*]}" | median); fe=$(echo "${floor_exit[*]}" | median)

# Peak memory after 600 frames in play beside the floor's 600 frames, at both sizes: the median of
# three alternating runs, as a run's figure moves by a few hundred KiB with what else the machine does.
rss_game=(); rss_floor=()
for size in 540x960 1080x1920; do
  g=(); f=()
  for i in 1 2 3; do
    rm -rf "$work/rss-data"
    run dummy m "$bin" --window --size "$size" --script "$work/play600.txt" --data-dir "$work/rss-data" "${common[@]:2}"
    g+=("$m")
    run dummy m "$floor" --size "$size" --frames 600
    f+=("$m")
  done
  rss_game+=("$(echo "${g[*]}" | median)"); rss_floor+=("$(echo "${f[*]}" | median)")
done

# Idle under Xvfb: a real X window, drawing on demand; `live` reports the process's CPU and frames.
live_figure() {  # data dir, script lines before the measured `live 10`, extra flags: prints "cpu% fps"
  local data="$1" pre="$2"
  shift 2
  # The title's opening (or a merge's fireworks) takes some seconds; the measured stretch starts after.
  printf '%slive 10\nlive 10\nquit\n' "$pre" >"$work/live.txt"
  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1200x2000x24" "$bin" --window --size 540x960 \
    --script "$work/live.txt" --data-dir "$data" --seed 1 --set TutorialManager.noTutorials=true "$@" \
    >"$work/live.out" 2>"$work/live.log" || { cat "$work/live.log" >&2; echo "? ?"; return; }
  awk '/^live / { wall = $2; frames = $4; drawn = $6; cpu = $9 } END {
    if (wall > 0) printf "%.1f %.1f\n", cpu / wall * 100, drawn / wall; else print "? ?" }' "$work/live.out"
}
# Only looping motion: a piece merges with a tower into one of eight floors, whose roof then idles.
printf 'AAAAAAA,3,3; a piece merges with this tower into one of eight floors\nAAAAAAA;\nB;\nC;\nD;' \
  >"$work/loop-preset.txt"
if command -v xvfb-run >/dev/null; then
  rm -rf "$work/idle-title" "$work/idle-board" "$work/idle-loop"
  read -r idle_title _ < <(live_figure "$work/idle-title" "")
  read -r idle_board _ < <(live_figure "$work/idle-board" $'settle\nbutton start\nsettle\n')
  read -r idle_loop loop_fps < <(live_figure "$work/idle-loop" $'settle\nbutton start\nsettle\nplace 3 4\nsettle\n' \
    --preset-file "$work/loop-preset.txt" --set BuildingGenerator.RandomizePresets=false)
else
  idle_title="?"; idle_board="?"; idle_loop="?"; loop_fps="?"
  echo "no xvfb-run (HIGHRISE_BENCH=1 bash scripts/install-deps.sh): idle figures not measured" >&2
fi

nodraw_json="$work/nodraw.json"
"$build/bench/highrise_nodraw_bench" --benchmark_out="$nodraw_json" --benchmark_out_format=json >/dev/null 2>&1 || true
play_cpu=$(json="$nodraw_json" figure BM_PlayFrameNoDraw cpu_time)
headless_us=$(figure BM_HeadlessFrameFullBoard cpu_time)

# One row: figure, game, floor, ratio (or "-"), goal, and whether the goal holds (awk expression on v).
row() {
  local name="$1" game="$2" floorv="$3" ratio="$4" goal="$5" test="$6" verdict
  if [[ "$game" == "?" || "$ratio" == "?" ]]; then verdict="not measured"
  elif [[ "$goal" == "-" ]]; then verdict="-"
  else verdict=$(awk -v v="$game" -v r="$ratio" -v f="$floorv" "BEGIN { print (($test) ? \"holds\" : \"MISSES\") }"); fi
  echo "| $name | $game | $floorv | $ratio | $goal | $verdict |"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "?" || b == "?" || b <= 0) print "?"; else printf "%.2f", a / b }'; }
echo
echo "| figure (floor: bare SDL2 + GLES 3 window, clear, present) | game | floor | ratio | goal | |"
echo "|---|---|---|---|---|---|"
row "idle on the title, Xvfb, nothing moving (% of one core)" "$idle_title" "0" "-" "at most 5 %" "v <= 5"
row "idle on a board with nothing placed, Xvfb (% of one core)" "$idle_board" "0" "-" "at most 5 %" "v <= 5"
row "idle with only looping motion on screen, llvmpipe (% of one core; $loop_fps frames/s)" "$idle_loop" "0" "-" "at most 25 %" "v <= 25"
row "exec to the first presented frame, 540x960, offscreen (ms)" "$gs" "$fs" "$(ratio "$gs" "$fs")" "at most 1.3 x" "r <= 1.3"
row "exec to the first frame of the title scene, 540x960, offscreen (ms)" "$gt" "$fs" "$(ratio "$gt" "$fs")" "-" "1"
row "exec to exit, --script frames 1 + quit, 540x960, offscreen (ms)" "$ge" "$fe" "$(ratio "$ge" "$fe")" "at most 1.5 x" "r <= 1.5"
row "peak RSS after 600 frames in play, 540x960 (MiB)" "${rss_game[0]}" "${rss_floor[0]}" "+$(( rss_game[0] - rss_floor[0] ))" "floor + 40 MiB" "v - f <= 40"
row "peak RSS after 600 frames in play, 1080x1920 (MiB)" "${rss_game[1]}" "${rss_floor[1]}" "+$(( rss_game[1] - rss_floor[1] ))" "-" "1"
row "main-thread CPU per frame in play, full board of 12 floors, GL draws no-ops (ms)" "$play_cpu" "-" "-" "at most 0.2 ms" "v <= 0.2"
row "headless frame in play, full board of 12 floors (ms)" "$(awk -v u="$headless_us" 'BEGIN { if (u == "?") print "?"; else printf "%.3f", u / 1000 }')" "-" "-" "at most 0.1 ms" "v <= 0.1"

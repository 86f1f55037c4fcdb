#!/usr/bin/env bash
# Renders the README's screenshots with the real game under SDL's offscreen driver, each at 540 x 960
# (portrait) and 960 x 540 (landscape, "_land"):
#   scripts/screenshots.sh [path/to/highrise] [output folder]
set -euo pipefail
bin=${1:-build/release/highrise}
out=${2:-docs/screenshots}
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Preset files of the scenes below: a board of 24 buildings that never merge (one piece fills it), a
# board ringed by tall towers, two towers that merge into one of eight floors, and a bomb on offer.
full_preset="$here/full_board_preset.txt"
{
  i=0
  for rc in "1 1" "1 2" "1 3" "1 4" "1 5" "2 5" "3 5" "4 5" "5 5" "5 4" "5 3" "5 2" "5 1" "4 1" "3 1" "2 1"; do
    set -- $rc
    if [ $((i % 2)) -eq 0 ]; then printf 'AAA,BBB,AA,%d,%d;\n' "$1" "$2"; else printf 'BBB,AAA,BB,%d,%d;\n' "$1" "$2"; fi
    i=$((i + 1))
  done
  printf 'C;\nD;\nC;\nD;\n'
} > "$work/ring.txt"
printf 'AAAAAAA,3,3;\nAAAAAAA;\nB;\nC;\nD;\n' > "$work/tower.txt"
printf 'AA,3,3;\nB,2,2;\nC,4,2;\nX;\nX;\nB;\nC;\n' > "$work/bomb.txt"
fixed="--set BuildingGenerator.RandomizePresets=false"

some_moves() {
  for rc in "3 3" "3 4" "2 3" "4 3" "3 2" "2 2" "4 4" "1 5" "5 1" "2 4"; do printf 'place %s\nsettle\n' "$rc"; done
}
# Plays the seeded game until the board is full: a new best on a fresh data folder.
whole_game() {
  for _ in 1 2 3; do for r in 1 2 3 4 5; do for c in 1 2 3 4 5; do printf 'place %d %d\nsettle\n' "$r" "$c"; done; done; done
}
themes_forward() { for _ in $(seq 1 "$1"); do printf 'button theme-next\nsettle\n'; done; }

# Runs side by side, JOBS at a time (every run has its own data folder), at 20 frames a second of
# game time: the shots come out the same, three times sooner.
jobs_max=${JOBS:-4}
run() {  # name, size, script file, extra flags...
  local name=$1 size=$2 script=$3
  shift 3
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  (
    rm -rf "$work/data-$name"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --script "$script" --data-dir "$work/data-$name" \
      --seed 11 --frame-time 0.05 --size "$size" "$@" --screenshot "$out/$name.png" >/dev/null 2>&1 || true
    if [ -s "$out/$name.png" ]; then echo "wrote $out/$name.png"; fi
  ) &
}

shot() {  # name, theme steps, script body, extra flags (word-split)
  local name=$1 steps=$2 body=$3 extra=${4:-}
  { printf 'settle\n'; themes_forward "$steps"; printf '%s\n' "$body"; } > "$work/$name.txt"
  # shellcheck disable=SC2086
  run "$name" 540x960 "$work/$name.txt" --set TutorialManager.noTutorials=true $extra
  # shellcheck disable=SC2086
  run "${name}_land" 960x540 "$work/$name.txt" --set TutorialManager.noTutorials=true $extra
}

tutorial_shot() {  # name, script body: a first start leads into the tutorial
  local name=$1 body=$2
  { printf 'settle\nbutton start\nsettle\n'; printf '%s\n' "$body"; } > "$work/$name.txt"
  run "$name" 540x960 "$work/$name.txt"
  run "${name}_land" 960x540 "$work/$name.txt"
}

play=$'button start\nsettle'
# 7: the title shows the board; in play the board fills the width (portrait) or the height (landscape).
shot title 0 $'seconds 1'
shot night_title 1 $'seconds 1'
shot hud 0 "$play"$'\n'"$(some_moves)"$'\nseconds 2'
shot night_hud 1 "$play"$'\n'"$(some_moves)"$'\nseconds 2'
shot contrast_hud 2 "$play"$'\n'"$(some_moves)"$'\nseconds 2'
shot color_blind_hud 3 "$play"$'\n'"$(some_moves)"$'\nseconds 2'
shot neon_hud 4 "$play"$'\n'"$(some_moves)"$'\nseconds 2'
# 1: turned half round, the line still stands in front of the player, in the same order.
shot line_turned 0 "$play"$'\n'"$(some_moves)"$'\ncamera 225 40\nseconds 1'
# 2: with double tap on, the first tap only marks the field: the towers in front of it turn to glass.
shot see_through 0 $'button options\nsettle\nbutton double-tap\nbutton options\nsettle\n'"$play"$'\ncamera 45 30\nplace 3 3\nsettle\nseconds 1' "--preset-file $work/ring.txt $fixed"
shot night_see_through 1 $'button options\nsettle\nbutton double-tap\nbutton options\nsettle\n'"$play"$'\ncamera 45 30\nplace 3 3\nsettle\nseconds 1' "--preset-file $work/ring.txt $fixed"
# 4: a bomb on offer; the burst round the building that goes.
shot bomb_offered 0 "$play"$'\nseconds 1' "--preset-file $work/bomb.txt $fixed"
shot bomb_burst 0 "$play"$'\nplace 3 3\nframes 7' "--preset-file $work/bomb.txt $fixed"
# 5 and 6: eight floors of one colour: readable pop-ups, gulls and fireworks over the island.
shot popups 0 "$play"$'\nplace 3 4\nseconds 1.7' "--preset-file $work/tower.txt $fixed"
shot night_popups 1 "$play"$'\nplace 3 4\nseconds 1.7' "--preset-file $work/tower.txt $fixed"
shot fireworks 0 "$play"$'\nplace 3 4\nsettle\nplace 1 1\nsettle\nseconds 1.6' "--preset-file $work/tower.txt $fixed"
shot night_fireworks 1 "$play"$'\nplace 3 4\nsettle\nplace 1 1\nsettle\nseconds 1.6' "--preset-file $work/tower.txt $fixed"
# 8: game over leaves the city in view and celebrates a new best.
shot game_over 0 "$play"$'\n'"$(whole_game)"$'\nseconds 2'
shot night_game_over 1 "$play"$'\n'"$(whole_game)"$'\nseconds 2'
shot full_board 0 "$play"$'\nplace 5 5\nsettle\nseconds 2' "--preset-file $full_preset $fixed"
# 9: pause with its sound and music switches; QUIT asks first.
shot pause 0 "$play"$'\n'"$(some_moves)"$'\nbutton pause\nsettle\nseconds 1'
shot night_pause 1 "$play"$'\n'"$(some_moves)"$'\nbutton pause\nsettle\nseconds 1'
# The QUIT button's place on each screen (the script's `quit` would answer the question at once).
for size in 540x960:270:555 960x540:480:311; do
  IFS=: read -r wh x y <<< "$size"
  name=quit_question; [ "$wh" = 960x540 ] && name=quit_question_land
  { printf 'settle\n%s\n' "$play"; some_moves; printf 'button pause\nsettle\ntap %s %s\nsettle\nseconds 1\n' "$x" "$y"; } \
    > "$work/$name.txt"
  run "$name" "$wh" "$work/$name.txt" --set TutorialManager.noTutorials=true
done
# 12: options, credits and the leaderboard as finished screens.
shot options 0 $'button options\nsettle\nseconds 1'
shot credits 0 $'button credits\nsettle\nseconds 1'
shot night_credits 1 $'button credits\nsettle\nseconds 1'
shot leaderboard 0 "$play"$'\n'"$(whole_game)"$'\nbutton quit\nsettle\nbutton leaderboard\nsettle\nseconds 1'
# 3 and 11: the tutorial in plain words; a level's slide comes in once its board stands.
tutorial_shot tutorial $'place 3 3\nsettle\nseconds 1'
tutorial_shot tutorial_grow $'place 3 3\nsettle\nplace 3 4\nsettle\nseconds 1'
next_levels() { for _ in $(seq 1 "$1"); do printf 'button tutorial-next\nsettle\n'; done; }
tutorial_shot tutorial_stacked "$(next_levels 7)"$'\nplace 2 1\nsettle\nseconds 1'
# A level done says so while its pop-ups rise, and until the next level's slide comes in.
tutorial_shot tutorial_done "$(next_levels 6)"$'\nplace 3 2\nseconds 2.2'
tutorial_shot tutorial_goal "$(next_levels 9)"$'\nseconds 1'
# Beyond the seed, portrait, in BRIGHT DAY and PALE NIGHT: the daily city, the move preview, undo, the
# statistics and the score card SHARE writes.
portrait() {  # name, theme steps, script body, extra flags (word-split)
  local name=$1 steps=$2 body=$3 extra=${4:-}
  { printf 'settle\n'; themes_forward "$steps"; printf '%s\n' "$body"; } > "$work/$name.txt"
  # shellcheck disable=SC2086
  run "$name" 540x960 "$work/$name.txt" --set TutorialManager.noTutorials=true $extra
}
undo_on=$'button options\nsettle\nbutton undo-option\nsettle\nbutton options\nsettle'
# The last piece merges with its neighbour, so the card has points to show.
sed 's/^A;$/A,BBB;/' "$full_preset" > "$work/card_preset.txt"
for steps in 0 1; do
  prefix=$([ "$steps" = 0 ] && echo day || echo night)
  portrait "${prefix}_daily" "$steps" $'button daily\nsettle\n'"$(some_moves)"$'\nseconds 1' "--date 2026-12-24"
  # A field where the front piece merges: its partners glow and its points float above it.
  hover=$([ "$steps" = 0 ] && echo "3 5" || echo "3 4")
  portrait "${prefix}_preview" "$steps" "$play"$'\n'"$(some_moves)"$'\nhover '"$hover"$'\nseconds 1'
  portrait "${prefix}_undo" "$steps" "$undo_on"$'\n'"$play"$'\n'"$(some_moves)"$'\nseconds 1'
  portrait "${prefix}_statistics" "$steps" "$play"$'\nplace 5 5\nsettle\nbutton quit\nsettle\nbutton statistics\nsettle\nseconds 1' \
    "--preset-file $full_preset $fixed"
  export XDG_PICTURES_DIR="$work/pictures-$prefix"
  portrait "${prefix}_card_source" "$steps" "$play"$'\nplace 5 5\nsettle\nbutton share\nframes 3' \
    "--preset-file $work/card_preset.txt $fixed"
  unset XDG_PICTURES_DIR
done
wait
for prefix in day night; do
  card=$(ls "$work/pictures-$prefix"/highrise-*.png 2>/dev/null | head -1 || true)
  if [ -n "$card" ]; then cp "$card" "$out/${prefix}_score_card.png" && echo "wrote $out/${prefix}_score_card.png"; fi
  rm -f "$out/${prefix}_card_source.png"  # the screen behind the card, not a shot of its own
done

#!/usr/bin/env bash
# Renders the README's screenshots with the real game under SDL's offscreen driver:
#   scripts/screenshots.sh [path/to/highrise] [output folder]
set -euo pipefail
bin=${1:-build/release/highrise}
out=${2:-docs/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game-over shots start from a board of 24 buildings that never merge; one piece fills it.
full_preset="$(dirname "$0")/full_board_preset.txt"
fill_board() { printf 'place 5 5\nsettle\nseconds 2\n'; }
# A few moves that build up a small town.
some_moves() {
  for rc in "3 3" "3 4" "2 3" "4 3" "3 2" "2 2" "4 4" "1 5" "5 1" "2 4"; do printf 'place %s\nsettle\n' "$rc"; done
}
themes_forward() { for _ in $(seq 1 "$1"); do printf 'button theme-next\nsettle\n'; done; }

shot() {  # name, theme steps, script body, extra flags
  local name=$1 steps=$2 body=$3 extra=${4:-}
  { printf 'settle\n'; themes_forward "$steps"; printf '%s\n' "$body"; printf 'seconds 1\n'; } > "$work/$name.txt"
  rm -rf "$work/data-$name"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --script "$work/$name.txt" --data-dir "$work/data-$name" \
    --seed 11 --size 540x960 --set TutorialManager.noTutorials=true $extra --screenshot "$out/$name.png" >/dev/null 2>&1 || true
  [ -s "$out/$name.png" ] && echo "wrote $out/$name.png"
}

shot title 0 ''
shot options 0 $'button options\nsettle'
# A first start leads into the tutorial.
{ printf 'settle\nbutton start\nsettle\nseconds 1\n'; } > "$work/tutorial.txt"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --script "$work/tutorial.txt" --data-dir "$work/data-tutorial" \
  --seed 11 --size 540x960 --screenshot "$out/tutorial.png" >/dev/null 2>&1 || true
[ -s "$out/tutorial.png" ] && echo "wrote $out/tutorial.png"
shot hud 0 "$(printf 'button start\nsettle\n'; some_moves)"
shot pause 0 "$(printf 'button start\nsettle\n'; some_moves; printf 'button pause\nsettle\n')"
shot game_over 0 "$(printf 'button start\nsettle\n'; fill_board)" "--preset-file $full_preset --set BuildingGenerator.RandomizePresets=false"
shot night_title 1 ''
shot night_hud 1 "$(printf 'button start\nsettle\n'; some_moves)"
shot night_game_over 1 "$(printf 'button start\nsettle\n'; fill_board)" "--preset-file $full_preset --set BuildingGenerator.RandomizePresets=false"
shot contrast_hud 2 "$(printf 'button start\nsettle\n'; some_moves)"
shot color_blind_hud 3 "$(printf 'button start\nsettle\n'; some_moves)"
shot neon_hud 4 "$(printf 'button start\nsettle\n'; some_moves)"

# The screens beyond the game itself, in BRIGHT DAY and PALE NIGHT.
undo_on=$'button options\nsettle\nbutton undo-option\nsettle\nbutton options\nsettle'
for steps in 0 1; do
  prefix=$([ "$steps" = 0 ] && echo day || echo night)
  shot "${prefix}_daily" "$steps" "$(printf 'button daily\nsettle\n'; some_moves)" "--date 2026-12-24"
  # A field where the front piece merges: its partners glow and its points float above it.
  hover=$([ "$steps" = 0 ] && echo "3 5" || echo "3 4")
  shot "${prefix}_preview" "$steps" "$(printf 'button start\nsettle\n'; some_moves; printf 'hover %s\nframes 2\n' "$hover")"
  shot "${prefix}_undo" "$steps" "$(printf '%s\nbutton start\nsettle\n' "$undo_on"; some_moves)"
  shot "${prefix}_statistics" "$steps" "$(printf 'button start\nsettle\n'; fill_board; printf 'button quit\nsettle\nbutton statistics\nsettle\n')" \
    "--preset-file $full_preset --set BuildingGenerator.RandomizePresets=false"
  # SHARE writes the card into the pictures folder; the card itself is the screenshot. The last piece
  # merges with its neighbour, so the card has points to show.
  sed 's/^A;$/A,BBB;/' "$full_preset" > "$work/card_preset.txt"
  export XDG_PICTURES_DIR="$work/pictures-$prefix"
  shot "${prefix}_card_source" "$steps" "$(printf 'button start\nsettle\n'; fill_board; printf 'button share\nframes 3\n')" \
    "--preset-file $work/card_preset.txt --set BuildingGenerator.RandomizePresets=false" >/dev/null
  unset XDG_PICTURES_DIR
  card=$(ls "$work/pictures-$prefix"/highrise-*.png 2>/dev/null | head -1)
  [ -n "$card" ] && cp "$card" "$out/${prefix}_score_card.png" && echo "wrote $out/${prefix}_score_card.png"
  rm -f "$out/${prefix}_card_source.png"  # the screen behind the card, not a shot of its own
done

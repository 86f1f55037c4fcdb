#!/usr/bin/env bash
# A seeded headless game of many moves must end in one known state block, whatever the build:
#   scripts/determinism.sh path/to/highrise            compare with tests/golden/seeded_game.txt
#   scripts/determinism.sh path/to/highrise --update   write the golden file anew
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin=$1
golden="$root/tests/golden/seeded_game.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf 'settle\nbutton start\nsettle\n'
  # Three sweeps over the board, a bomb thrown wherever one comes up, until the board is full.
  for pass in 1 2 3; do
    for r in 1 2 3 4 5; do for c in 1 2 3 4 5; do printf 'place %d %d\nsettle\n' "$r" "$c"; done; done
  done
  printf 'dump\nquit\n'
} > "$work/game.txt"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --script "$work/game.txt" --data-dir "$work/data" \
  --seed 2026 --set TutorialManager.noTutorials=true --set BuildingGenerator.RandomizePresets=true \
  > "$work/out.txt" 2> "$work/log.txt" || { echo "the seeded game failed:"; tail -20 "$work/log.txt"; exit 1; }

if [ "${2:-}" = "--update" ]; then
  cp "$work/out.txt" "$golden"
  echo "wrote $golden"
  exit 0
fi
if ! diff -u "$golden" "$work/out.txt"; then
  echo "determinism: $bin ended the seeded game in another state than tests/golden/seeded_game.txt"
  exit 1
fi
echo "determinism: $bin matches tests/golden/seeded_game.txt"

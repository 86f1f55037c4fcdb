#!/usr/bin/env bash
# Renders the game's icon (data/highrise.svg) as square PNGs: render-icons.sh OUTDIR SIZE...
# Writes OUTDIR/highrise-SIZE.png for every SIZE (pixels). The desktop package, the window icon and
# the browser build's manifest icons all come from here, so they always show the same picture.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 OUTDIR SIZE..." >&2
  exit 2
fi
out=$1
shift
svg="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/data/highrise.svg"
if ! command -v rsvg-convert >/dev/null; then
  echo "$0: rsvg-convert not found (Debian package librsvg2-bin; scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mkdir -p "$out"
for size in "$@"; do
  if ! [[ $size =~ ^[1-9][0-9]*$ ]] || [ "$size" -gt 4096 ]; then
    echo "$0: '$size' is not a size in pixels (1 to 4096)" >&2
    exit 2
  fi
  rsvg-convert --width "$size" --height "$size" --format png --output "$out/highrise-$size.png" "$svg"
done

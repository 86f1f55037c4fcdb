#!/usr/bin/env bash
# Renders the game's SVG icon to square PNGs, one per size: the browser build's manifest icons and the
# desktop package's icons come from here, so they never drift apart.
#   scripts/render-icons.sh OUT_DIR SIZE...      writes OUT_DIR/highrise-SIZE.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: render-icons.sh OUT_DIR SIZE...}"
shift
[ $# -gt 0 ] || { echo "render-icons.sh: no sizes given" >&2; exit 2; }
if ! command -v rsvg-convert >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends librsvg2-bin
fi
mkdir -p "$out"
for size in "$@"; do
  case "$size" in ''|*[!0-9]*) echo "render-icons.sh: '$size' is not a size in pixels" >&2; exit 2 ;; esac
  rsvg-convert -w "$size" -h "$size" -o "$out/highrise-$size.png" "$root/data/highrise.svg"
done

#!/usr/bin/env bash
# The browser build's figures, each beside its floor in the same run: the gzipped size of the first
# visit, navigation to first frame against a bare SDL2 + WebGL 2 page from the same toolchain, and the
# frames a still title draws, and the frame rate and main-thread time of a full board at a phone
# viewport. Prints a Markdown table (tests/web/bench.js says how long it waits and how often).
#   scripts/web-bench.sh [web-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="${1:-$root/build/web}"
deps="$root/build/web-deps"
bare="$root/build/web-bare"
[ -f "$web/highrise.wasm" ] || { echo "web-bench: no browser build in $web (make web)" >&2; exit 1; }
# The pages are served from tests/web below: a folder named relative to here would not be found there.
web="$(cd "$web" && pwd)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The floor page: same SDL2 library, same optimisation and WebGL 2 flags, no game.
mkdir -p "$bare"
if [ ! -f "$bare/bare.js" ] || [ "$root/bench/web/bare.c" -nt "$bare/bare.js" ] || [ "$deps/sdl2/lib/libSDL2.a" -nt "$bare/bare.js" ]; then
  emcc -O3 "$root/bench/web/bare.c" -I"$deps/sdl2/include/SDL2" "$deps/sdl2/lib/libSDL2.a" -o "$bare/bare.js" \
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -sALLOW_MEMORY_GROWTH=1 \
    -sENVIRONMENT=web "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\$autoResumeAudioContext,\$dynCall]"
fi
cp "$root/bench/web/bare.html" "$bare/index.html"

# Everything a first visit fetches (the page, then the service worker caches the rest of the build).
total=0
for f in "$web"/*; do
  [ -f "$f" ] || continue
  total=$(( total + $(gzip -9 -c "$f" | wc -c) ))
done
bare_total=0
for f in "$bare"/*; do bare_total=$(( bare_total + $(gzip -9 -c "$f" | wc -c) )); done
echo
echo "| browser figure (floor: bare SDL2 + WebGL 2 page, clear, present) | game | floor | ratio | goal | |"
echo "|---|---|---|---|---|---|"
awk -v a="$total" -v b="$bare_total" 'BEGIN {
  printf "| first visit, gzipped: every file of build/web (MB) | %.2f | %.2f | %.2f | at most 1.5 MB | %s |\n",
    a / 1e6, b / 1e6, a / b, a / 1e6 <= 1.5 ? "holds" : "MISSES" }'

cd "$root/tests/web"
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
node bench.js "$web" "$bare" "$root/scripts/full_board_preset.txt"

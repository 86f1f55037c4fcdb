#!/usr/bin/env bash
# The browser build's figures, each beside its floor in the same run: the gzipped size of the first
# visit, navigation to first frame against a bare SDL2 + WebGL 2 page from the same toolchain, and the
# frame rate and main-thread time of a full board at a phone viewport. Prints Markdown table rows.
#   scripts/web-bench.sh [web-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="${1:-$root/build/web}"
deps="$root/build/web-deps"
bare="$root/build/web-bare"
[ -f "$web/highrise.wasm" ] || { echo "web-bench: no browser build in $web (make web)" >&2; exit 1; }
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
awk -v a="$total" -v b="$bare_total" 'BEGIN {
  printf "| browser build, first visit gzipped (all files of build/web; bare SDL2 page %.2f MB) | %.2f MB |\n", b / 1e6, a / 1e6 }'

cd "$root/tests/web"
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error
node bench.js "$web" "$bare" "$root/scripts/full_board_preset.txt"

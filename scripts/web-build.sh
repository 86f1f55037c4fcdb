#!/usr/bin/env bash
# Builds the browser version into build/web with Debian's emscripten; installs what is missing first.
#   scripts/web-build.sh [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
jobs="${JOBS:-$(nproc)}"
bash "$root/scripts/web-deps.sh" "$root/build/web-deps"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$root" -B "$root/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHIGHRISE_WEB_DEPS="$root/build/web-deps" -DHIGHRISE_WEB_OUT="$out" >/dev/null
cmake --build "$root/build/web-build" -j "$jobs"

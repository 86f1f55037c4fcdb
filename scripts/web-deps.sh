#!/usr/bin/env bash
# What the browser build needs: Debian's emscripten, tcl (SQLite's amalgamation step runs tclsh),
# Chromium and node for the browser tests, SDL2 built for the browser from Debian's source package,
# and sqlite3.c from Debian's SQLite source. Emscripten's own ports download and so cannot be used.
# The built libraries stay under build/web-deps and are rebuilt only when Debian's version changes.
#   scripts/web-deps.sh [deps-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${1:-$root/build/web-deps}"
jobs="${JOBS:-$(nproc)}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt=(apt-get -o DPkg::Lock::Timeout=600)

packages=(emscripten tcl dpkg-dev cmake make ninja-build chromium nodejs npm python3 fonts-dejavu-core libglm-dev libstb-dev librsvg2-bin)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A node from elsewhere (first on PATH) serves as well as Debian's, and Debian's npm would conflict with it.
if command -v node >/dev/null && command -v npm >/dev/null; then
  keep=()
  for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || keep+=("$p"); done
  missing=("${keep[@]}")
fi

# Source packages come from the same archive as the binary ones, through a deb-src entry of our own.
src_list=/etc/apt/sources.list.d/highrise-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  base=$( (grep -rhsE '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/ || true) \
    | grep -oE 'https?://[^ ]*/debian/?( |$)' | grep -v security | head -n1 | tr -d ' ')
  base="${base:-http://deb.debian.org/debian}"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "web-deps: adding a deb-src entry for $base $codename"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$base" "$codename" "$codename" | $sudo tee "$src_list" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  [ ${#missing[@]} -eq 0 ] || echo "web-deps: installing ${missing[*]}"
  $sudo "${apt[@]}" update -qq
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# emcc runs node; a node that is not Debian's does not see Debian's acorn and terser.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$deps"

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# Downloads and unpacks a source package into $deps/src-NAME-VERSION; prints that folder.
fetch_source() {
  local name=$1 version=$2 dir="$deps/src-$1-$2"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$deps/dl-$name"
    mkdir -p "$deps/dl-$name"
    (cd "$deps/dl-$name" && "${apt[@]}" source --download-only -qq "$name=$version" >/dev/null)
    local dsc
    dsc=$(ls "$deps/dl-$name"/*.dsc | head -n1)
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
    rm -rf "$deps/dl-$name" "$deps/${name}"_*
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

sdl_version=$(source_version libsdl2)
if [ -z "$sdl_version" ]; then
  echo "web-deps: apt-cache knows no source of libsdl2 (is the deb-src entry in $src_list read?)" >&2
  exit 1
fi
if [ "$(cat "$deps/sdl2/.version" 2>/dev/null)" != "$sdl_version" ]; then
  echo "web-deps: building SDL2 $sdl_version for the browser (takes a few minutes)"
  src=$(fetch_source libsdl2 "$sdl_version")
  rm -rf "$deps/sdl2" "$deps/sdl2-build"
  emcmake cmake -S "$src" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_RENDER=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF >"$deps/sdl2-configure.log" 2>&1 \
    || { tail -n 30 "$deps/sdl2-configure.log" >&2; exit 1; }
  cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log" 2>&1 \
    || { tail -n 30 "$deps/sdl2-build.log" >&2; exit 1; }
  cmake --install "$deps/sdl2-build" >/dev/null
  rm -rf "$deps/sdl2-build" "$src"
  echo "$sdl_version" > "$deps/sdl2/.version"
fi

sqlite_version=$(source_version sqlite3)
if [ "$(cat "$deps/sqlite3/.version" 2>/dev/null)" != "$sqlite_version" ]; then
  echo "web-deps: making sqlite3.c from SQLite $sqlite_version"
  src=$(fetch_source sqlite3 "$sqlite_version")
  (cd "$src" && ./configure --disable-tcl >"$deps/sqlite3-configure.log" 2>&1 && make sqlite3.c >>"$deps/sqlite3-configure.log" 2>&1) \
    || { tail -n 30 "$deps/sqlite3-configure.log" >&2; exit 1; }
  rm -rf "$deps/sqlite3"
  mkdir -p "$deps/sqlite3"
  cp "$src/sqlite3.c" "$src/sqlite3.h" "$deps/sqlite3/"
  rm -rf "$src"
  echo "$sqlite_version" > "$deps/sqlite3/.version"
fi

# Header-only libraries come from Debian's packages, seen through a folder of their own so that
# the browser build never picks up the host's other headers.
mkdir -p "$deps/include"
ln -sfn /usr/include/glm "$deps/include/glm"
ln -sfn /usr/include/stb "$deps/include/stb"

#!/usr/bin/env bash
# Cross builds the game for aarch64 with Debian's g++-aarch64-linux-gnu and runs the unit and scenario
# tests under qemu-user. The arm64 libraries live in a root folder of their own, made with mmdebstrap
# from Debian's arm64 packages, so the host's packages are never changed to match them.
#   scripts/test-arm64.sh [build-dir]     HIGHRISE_ARM64_SYSROOT=dir picks where the root goes
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${1:-build/arm64}"
sysroot="${HIGHRISE_ARM64_SYSROOT:-$root/build/arm64-root}"
mirror="${HIGHRISE_ARM64_MIRROR:-http://deb.debian.org/debian}"
security="${HIGHRISE_ARM64_SECURITY:-http://deb.debian.org/debian-security}"
jobs="${JOBS:-$(nproc)}"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

host_packages=(g++-aarch64-linux-gnu qemu-user-static mmdebstrap ninja-build cmake pkg-config file)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-arm64: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# What the build, the tests and the offscreen renderer need on the target side.
target_packages="libc6-dev,libstdc++-12-dev,libsdl2-dev,libsqlite3-dev,libgles-dev,libegl-dev,libegl-mesa0,\
libgl1-mesa-dri,libgtest-dev,libgmock-dev,libglm-dev,libstb-dev"
stamp="$sysroot/.highrise-packages"
if [ "$(cat "$stamp" 2>/dev/null)" != "$target_packages" ]; then
  echo "test-arm64: making the arm64 root in $sysroot (Debian bookworm from $mirror)"
  started=$(date +%s)
  $sudo rm -rf "$sysroot"
  mkdir -p "$(dirname "$sysroot")"
  # The extract variant only unpacks the packages: nothing of arm64 runs, so no emulation is needed.
  $sudo mmdebstrap --quiet --variant=extract --architectures=arm64 --include="$target_packages" bookworm "$sysroot" \
    "deb $mirror bookworm main" "deb $mirror bookworm-updates main" "deb $security bookworm-security main"
  [ -z "$sudo" ] || $sudo chown -R "$(id -u):$(id -g)" "$sysroot"
  echo "$target_packages" > "$stamp"
  echo "test-arm64: arm64 root ready in $(( $(date +%s) - started )) s, $(du -sh "$sysroot" | cut -f1)"
fi

# Like the host's release preset, warnings are not errors here: GCC 12 at -O3 raises false
# -Wrestrict / -Wmaybe-uninitialized inside std::string (GCC bug 105329); the debug build keeps -Werror.
started=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DHIGHRISE_ARM64_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs"
echo "test-arm64: built in $(( $(date +%s) - started )) s"
file "$build/highrise"
aarch64-linux-gnu-strip -o "$build/highrise.stripped" "$build/highrise"
echo "test-arm64: stripped binary $(stat -c %s "$build/highrise.stripped") bytes"

started=$(date +%s)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir "$build" -j "$jobs" --output-on-failure \
  --timeout 1200
echo "test-arm64: tests ran under $(basename "$(grep -m1 HIGHRISE_QEMU: "$build/CMakeCache.txt" | cut -d= -f2)") in $(( $(date +%s) - started )) s"

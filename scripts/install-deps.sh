#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; skips what is already there.
# librsvg2-bin renders the icons, help2man writes the man page, dpkg-dev computes the package's
# dependencies, appstream and file check the package.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config make
  libsdl2-dev libglm-dev libsqlite3-dev libstb-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin help2man dpkg-dev appstream file
)
# Optional extras: clang with libFuzzer for `make fuzz`, Xvfb for a real window without a display.
if [ "${HIGHRISE_EXTRAS:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev xvfb xauth)
fi
# `make bench`: Xvfb for the idle figures of a real window, time(1) for peak memory.
if [ "${HIGHRISE_BENCH:-0}" = 1 ]; then
  packages+=(xvfb xauth time)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"

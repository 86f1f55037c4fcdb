#!/usr/bin/env bash
# Cross builds the game for aarch64 (Debian's g++-aarch64-linux-gnu, arm64 libraries through multiarch)
# and runs the unit and scenario tests under qemu-user. The first run installs what is missing.
set -euo pipefail
build="${1:-build/arm64}"
jobs="${JOBS:-$(nproc)}"

host_packages=(g++-aarch64-linux-gnu qemu-user qemu-user-binfmt ninja-build cmake pkg-config libglm-dev libstb-dev)
arm64_packages=(libc6-dev:arm64 libsdl2-dev:arm64 libsqlite3-dev:arm64 libgles-dev:arm64 libegl-dev:arm64
  libegl-mesa0:arm64 libgl1-mesa-dri:arm64 libgtest-dev:arm64 libgmock-dev:arm64)

missing=()
for p in "${host_packages[@]}" "${arm64_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-arm64: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
  # Multiarch needs the arm64 and amd64 copies of a library at the same version: apt may upgrade
  # the host's copies to match.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DHIGHRISE_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
file "$build/highrise"

# Scenario tests start the game binary themselves; without a binfmt entry for aarch64 the kernel
# cannot run it, so they would fail for want of qemu rather than for the game.
exclude=()
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
  echo "test-arm64: no binfmt entry for aarch64; tests that start the highrise binary are skipped"
  exclude=(-E '^(BinaryTest|ScriptFlow|InputScript|ProductionScript|SaveKill|SolverScenario[A-Za-z]*)\.')
fi
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir "$build" -j "$jobs" --output-on-failure \
  --timeout 900 "${exclude[@]}"

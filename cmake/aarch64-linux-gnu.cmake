# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu and the arm64 development
# packages installed through multiarch (libsdl2-dev:arm64 and friends under /usr/lib/aarch64-linux-gnu).
# Test executables run through qemu-user; CTest and gtest discovery use the emulator set here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HIGHRISE_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${HIGHRISE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HIGHRISE_TRIPLET}-g++)

# Libraries of the target come from the multiarch folders of the host's own root
# (/usr/lib/aarch64-linux-gnu); headers are shared with the host.
set(CMAKE_LIBRARY_ARCHITECTURE ${HIGHRISE_TRIPLET})

# pkg-config must read the arm64 .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${HIGHRISE_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config CACHE FILEPATH "")

# qemu-user runs the test binaries. With multiarch the arm64 loader and libraries sit in the host's
# root (/lib/ld-linux-aarch64.so.1), so that is qemu's library prefix.
find_program(HIGHRISE_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(HIGHRISE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HIGHRISE_QEMU};-L;/)
endif()

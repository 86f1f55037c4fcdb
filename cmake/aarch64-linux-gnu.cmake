# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu against an arm64 root folder
# (scripts/test-arm64.sh makes one with mmdebstrap: SDL2, SQLite, GLES, GoogleTest and friends as
# Debian ships them for arm64). The host's own packages are never touched.
# Test executables run through qemu-user with that root as its library prefix.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HIGHRISE_TRIPLET aarch64-linux-gnu)

# The root comes from -DHIGHRISE_ARM64_SYSROOT or the environment; try_compile re-reads this file
# without the cache, so the value travels through the environment too.
if(HIGHRISE_ARM64_SYSROOT)
  set(ENV{HIGHRISE_ARM64_SYSROOT} "${HIGHRISE_ARM64_SYSROOT}")
elseif(DEFINED ENV{HIGHRISE_ARM64_SYSROOT})
  set(HIGHRISE_ARM64_SYSROOT "$ENV{HIGHRISE_ARM64_SYSROOT}")
endif()
if(NOT HIGHRISE_ARM64_SYSROOT OR NOT EXISTS "${HIGHRISE_ARM64_SYSROOT}/usr/include/SDL2")
  message(FATAL_ERROR "aarch64 cross build: HIGHRISE_ARM64_SYSROOT must name an arm64 root with the "
                      "development packages (scripts/test-arm64.sh makes one); got '${HIGHRISE_ARM64_SYSROOT}'")
endif()

set(CMAKE_C_COMPILER ${HIGHRISE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HIGHRISE_TRIPLET}-g++)
set(CMAKE_SYSROOT "${HIGHRISE_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE ${HIGHRISE_TRIPLET})

# Libraries, headers and CMake packages only from the arm64 root; programs from the host.
set(CMAKE_FIND_ROOT_PATH "${HIGHRISE_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files and prefixes their paths with the root.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${HIGHRISE_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${HIGHRISE_ARM64_SYSROOT}/usr/lib/${HIGHRISE_TRIPLET}/pkgconfig:${HIGHRISE_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_EXECUTABLE /usr/bin/pkg-config CACHE FILEPATH "")

# qemu-user runs the test binaries: the loader, libraries, Mesa's drivers and data files are looked
# up in the arm64 root first.
find_program(HIGHRISE_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(HIGHRISE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HIGHRISE_QEMU};-L;${HIGHRISE_ARM64_SYSROOT})
endif()

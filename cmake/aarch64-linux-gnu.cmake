# Cross build for 64-bit ARM Linux (the processor of our phones) with Debian's cross compiler,
# against a sysroot of Debian's arm64 packages (scripts/check-arm64.sh makes one), running what
# the build and the tests execute under qemu's user-mode emulation.
#
#   cmake -S . -B build-arm64/build -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DSHAMBLE_ARM64_SYSROOT=/path/to/sysroot
#
# The sysroot may also come from the environment (SHAMBLE_ARM64_SYSROOT). CMake reads this file
# again for each of its check projects; the variable is passed on to them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(NOT SHAMBLE_ARM64_SYSROOT AND DEFINED ENV{SHAMBLE_ARM64_SYSROOT})
  set(SHAMBLE_ARM64_SYSROOT "$ENV{SHAMBLE_ARM64_SYSROOT}")
endif()
if(NOT SHAMBLE_ARM64_SYSROOT OR NOT EXISTS "${SHAMBLE_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "SHAMBLE_ARM64_SYSROOT must name a sysroot of arm64 packages "
                      "(scripts/check-arm64.sh makes one), not '${SHAMBLE_ARM64_SYSROOT}'")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHAMBLE_ARM64_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${SHAMBLE_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers, libraries and CMake packages from the sysroot only; programs (pkg-config, python) from
# the build machine.
set(CMAKE_FIND_ROOT_PATH "${SHAMBLE_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files only and prefixes the paths they give with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${SHAMBLE_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${SHAMBLE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${SHAMBLE_ARM64_SYSROOT}/usr/lib/pkgconfig:${SHAMBLE_ARM64_SYSROOT}/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# The arm64 programs (the navigation-mesh bake, the tests and their discovery) run under qemu,
# whose -L makes the sysroot their root for the loader, the libraries and any file it has.
find_program(SHAMBLE_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SHAMBLE_QEMU_AARCH64};-L;${SHAMBLE_ARM64_SYSROOT}")
# Mesa's llvmpipe crashes in the code its JIT makes when it runs under qemu-user (Debian 12's qemu
# 7.2 and Mesa 22.3), so by default the emulated programs find no EGL driver: they run without
# graphics, as on a machine with none, and the tests that draw report themselves skipped.
option(SHAMBLE_ARM64_EMULATED_GL "Let the programs run under qemu use the sysroot's software GL" OFF)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHAMBLE_ARM64_EMULATED_GL)
if(NOT SHAMBLE_ARM64_EMULATED_GL)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR "-E" "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/no-egl-vendor.json")
endif()

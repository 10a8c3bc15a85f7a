#!/usr/bin/env bash
# The phone check: the game's code as our phones' toolchains see it, on a Debian 12 machine.
#
#  1. cross: the whole tree (game, tests, benchmarks) built for 64-bit ARM Linux with Debian's
#     cross compiler against a sysroot of Debian's arm64 packages, the levels' navigation meshes
#     baked and `shamble --validate` and every test run under qemu's user-mode emulation.
#  2. libcxx: every source of engine/, game/ and app/ compiled with clang and libc++ (the C++
#     library of the Android NDK and of iOS) with the project's warnings and -Werror. Compile
#     only: linking would need libc++ builds of the libraries we use, which Debian does not ship.
#
# usage: scripts/check-arm64.sh [cross] [libcxx]   (both when none is named)
#
# It installs what it needs with apt-get (through sudo when not root) and keeps the sysroot and
# the builds in build-arm64/ (or $SHAMBLE_ARM64_DIR), so a second run only builds what changed.
# The sysroot is extracted from the packages (mmdebstrap's extract variant): nothing of it runs,
# and the machine's own dpkg architectures are left alone. JOBS (default 4) sets the parallelism.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${SHAMBLE_ARM64_DIR:-$root/build-arm64}
jobs=${JOBS:-4}

steps=("$@")
if [ ${#steps[@]} -eq 0 ]; then steps=(cross libcxx); fi
for s in "${steps[@]}"; do
  case "$s" in
    cross | libcxx) ;;
    *) echo "check-arm64: unknown step '$s' (the steps are: cross, libcxx)" >&2; exit 2 ;;
  esac
done
wants() { [[ " ${steps[*]} " == *" $1 "* ]]; }

say() { echo "check-arm64: $*"; }
timings=()
timed() {  # timed LABEL COMMAND...: runs the command and notes how long it took
  local label=$1 start=$SECONDS
  shift
  "$@"
  timings+=("$(printf '%-28s %5d s' "$label" $((SECONDS - start)))")
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Installs the host packages that are missing; refreshes the package lists only then.
install_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# --- 1. The cross build, tested under qemu ---------------------------------------------------

# The arm64 packages the game builds and its tests run against (Mesa's software GL for the
# offscreen render tests, DejaVu for the fonts), with the C++ library of the cross compiler's
# own version.
sysroot_packages() {
  local gcc_major
  gcc_major=$(aarch64-linux-gnu-gcc -dumpversion | cut -d. -f1)
  echo libc6-dev "libstdc++-${gcc_major}-dev" \
    libsdl2-dev libgles-dev libegl-dev libglm-dev libbullet-dev librecast-dev libopenal-dev \
    nlohmann-json3-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev \
    libgl1-mesa-dri fonts-dejavu-core
}

make_sysroot() {
  local sysroot=$cache/sysroot suite packages want
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?no release name in /etc/os-release}")
  packages=$(sysroot_packages)
  want="$suite: $packages"
  if [ -f "$sysroot/.shamble-packages" ] && [ "$(cat "$sysroot/.shamble-packages")" = "$want" ]; then
    say "sysroot $sysroot is up to date"
    return 0
  fi
  say "extracting an arm64 sysroot of $suite into $sysroot"
  mkdir -p "$cache"
  # Made aside and moved into place whole, so an interrupted run leaves no half sysroot behind.
  "${sudo_cmd[@]}" rm -rf "$sysroot.new" "$sysroot"
  "${sudo_cmd[@]}" mmdebstrap --quiet --mode=root --variant=extract --arch=arm64 \
    --include="${packages// /,}" "$suite" "$sysroot.new"
  if [ ${#sudo_cmd[@]} -ne 0 ]; then "${sudo_cmd[@]}" chown -R "$(id -u):$(id -g)" "$sysroot.new"; fi
  echo "$want" > "$sysroot.new/.shamble-packages"
  mv "$sysroot.new" "$sysroot"
}

cross_build() {
  cmake -S "$root" -B "$cache/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
    -DSHAMBLE_ARM64_SYSROOT="$cache/sysroot" -DSHAMBLE_TEST_TIMEOUT=3000 "${launcher[@]}"
  cmake --build "$cache/build" -j "$jobs"
}

cross_test() {
  local qemu
  qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static)
  "$qemu" -L "$cache/sysroot" "$cache/build/app/shamble" --validate
  # Tests a machine cannot run (no offscreen GL, no OpenAL null driver) skip themselves.
  ctest --test-dir "$cache/build" --output-on-failure -j "$jobs"
  # GoogleTest's skips pass in CTest's eyes unless the tests say otherwise: list them here.
  local skipped
  skipped=$(grep -hE '^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$' "$cache/build/Testing/Temporary/LastTest.log" |
            sed -E 's/^\[  SKIPPED \] ([^ ]+) .*/\1/' | sort -u || true)
  if [ -n "$skipped" ]; then
    say "$(echo "$skipped" | wc -l) GoogleTest cases skipped themselves under qemu:"
    echo "$skipped" | sed 's/^/  /'
  fi
}

if wants cross; then
  install_packages crossbuild-essential-arm64 mmdebstrap cmake pkg-config
  if ! command -v qemu-aarch64 >/dev/null && ! command -v qemu-aarch64-static >/dev/null; then
    install_packages qemu-user
  fi
  timed "sysroot" make_sysroot
  timed "cross build" cross_build
  timed "validate and tests (qemu)" cross_test
fi

# --- 2. clang and libc++, compile only -------------------------------------------------------

libcxx_compile() {
  local dir=$cache/libcxx objects
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-Werror" -DCMAKE_CXX_FLAGS="-stdlib=libc++ -Werror" \
    -DSHAMBLE_BUILD_TESTS=OFF -DSHAMBLE_BUILD_BENCH=OFF "${launcher[@]}"
  # Every object file of the tree (engine, game and the app's main), and nothing linked.
  objects=$(ninja -C "$dir" -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p')
  [ -n "$objects" ] || { say "no object files to compile in $dir"; return 1; }
  # shellcheck disable=SC2086  # one target per word
  ninja -C "$dir" -j "$jobs" $objects
}

if wants libcxx; then
  # The host's own libraries give the headers (the sysroot's are the same versions).
  "$root/scripts/install-deps.sh"
  install_packages clang libc++-dev libc++abi-dev ninja-build cmake
  timed "clang/libc++ compile" libcxx_compile
fi

say "passed (${steps[*]})"
for t in "${timings[@]}"; do echo "  $t"; done

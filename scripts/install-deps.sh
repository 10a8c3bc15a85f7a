#!/usr/bin/env bash
# Installs the Debian packages the game builds against. Safe to run again: it only calls apt-get
# when a package is missing, and only refreshes the package lists in that case.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libsdl2-dev libgles-dev libegl-dev libglm-dev libbullet-dev librecast-dev libopenal-dev
  libgl1-mesa-dri nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

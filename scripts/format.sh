#!/usr/bin/env bash
# Applies .clang-format to our C++ sources (engine game app tests bench); third-party code lives
# outside these folders and is never touched. `scripts/check-format.sh` says which files differ.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
find engine game app tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 -r -n 32 -P "$(nproc 2>/dev/null || echo 2)" "$CLANG_FORMAT" -i --style=file

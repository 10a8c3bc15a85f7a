#!/usr/bin/env bash
# Lists every C++ source of ours that .clang-format would change and exits 1 if there is any;
# `scripts/format.sh` fixes them. Run by `make test` before the build.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" > /dev/null; then
    echo "check-format: $CLANG_FORMAT not found (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
unformatted=()
while IFS= read -r -d '' f; do
    if ! "$CLANG_FORMAT" --style=file --dry-run -Werror "$f" > /dev/null 2>&1; then unformatted+=("$f"); fi
done < <(find engine game app tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "check-format: ${#unformatted[@]} file(s) not formatted as .clang-format says (run scripts/format.sh):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "check-format: all C++ sources formatted"

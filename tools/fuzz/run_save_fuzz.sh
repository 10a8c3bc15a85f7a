#!/usr/bin/env bash
# Builds the save file decoder's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs
# it. Not part of the normal build or CI: run it by hand after changing the decoder.
#
#   tools/fuzz/run_save_fuzz.sh [SECONDS] [extra libFuzzer options...]
#
# Seeds are the fixture save files; the corpus and any crash files go to build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
shift || true

CXX=${CXX:-}
if [ -z "$CXX" ]; then
  for c in clang++ clang++-16 clang++-15 clang++-14; do
    if command -v "$c" >/dev/null; then CXX=$c; break; fi
  done
fi
if [ -z "$CXX" ] || ! echo 'int main(){}' | "$CXX" -x c++ -fsanitize=fuzzer-no-link - -o /dev/null 2>/dev/null; then
  echo "run_save_fuzz: installing clang and its fuzzer runtime" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq clang-14 libclang-rt-14-dev
  CXX=clang++-14
fi

out=build/fuzz
mkdir -p "$out/corpus" "$out/crashes"
cp -n tests/fixtures/save/*.dat "$out/corpus/" 2>/dev/null || true

"$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. tools/fuzz/save_decoder_fuzz.cpp game/state/nrbf_codec.cpp game/state/player_data.cpp \
  -o "$out/save_decoder_fuzz"

"$out/save_decoder_fuzz" "$out/corpus" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=512 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1 "$@"

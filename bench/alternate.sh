#!/usr/bin/env bash
# Compares two builds of one benchmark on a shared machine, where the same binary can vary by half
# from one run to the next: runs them in turn, pinned to one core, and prints the sorted medians of
# each. Usage: bench/alternate.sh OLD_BINARY NEW_BINARY [ROUNDS=5] [FILTER=/100/] [CORE=2]
# For a measure of the work that the machine's load does not move, count the instructions of the
# frame instead: valgrind --tool=callgrind --toggle-collect='engine::Engine::Frame(double)' BINARY
set -euo pipefail
old=$1; new=$2; rounds=${3:-5}; filter=${4:-/100/}; core=${5:-2}
median() { taskset -c "$core" "$1" --benchmark_filter="$filter" 2>&1 | grep -o 'median_ms=[0-9.]*' | head -1 | cut -d= -f2; }
a=(); b=()
for _ in $(seq "$rounds"); do
  a+=("$(median "$old")")
  b+=("$(median "$new")")
done
echo "old: $(printf '%s\n' "${a[@]}" | sort -n | tr '\n' ' ')"
echo "new: $(printf '%s\n' "${b[@]}" | sort -n | tr '\n' ' ')"

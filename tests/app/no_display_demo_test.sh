#!/bin/sh
# A plain run (what `make run` starts) on a machine with no display: one line says so, the bot
# plays arena 1 as a demo, prints its waves and result, keeps a picture, and the run succeeds.
# usage: no_display_demo_test.sh [EMULATOR ARGS...] SHAMBLE  (a cross build runs it under its emulator)
set -u
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$@" --seed 3 --data-dir "$data" 2>/dev/null)
rc=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ "$rc" -eq 0 ] || fail "exit status $rc"
[ "$(echo "$out" | grep -c 'no display')" -eq 1 ] || fail "not one line about the display"
echo "$out" | grep -q '^wave 1 reached' || fail "no wave lines"
echo "$out" | grep -q 'ZOMBIES KILLED$' || fail "no result lines"
# A machine with no offscreen GL at all (a cross build's tests under an emulator) plays the demo
# but cannot draw its picture: that part is skipped (exit 77, which CTest reports as skipped).
if echo "$out" | grep -q 'no picture of the demo (nothing could be drawn offscreen)'; then
  echo "skipped: no offscreen GL here for the demo's picture"
  exit 77
fi
echo "$out" | grep -q 'demo-busiest.png' || fail "no picture named"
[ -s "$data/demo-busiest.png" ] || fail "no picture in the data folder"
echo "ok"

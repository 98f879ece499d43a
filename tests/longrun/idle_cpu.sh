#!/usr/bin/env bash
# How much of one core the idle window uses, with only its clock ticking: the program
# runs on a private Xvfb with its own folders, settles for a few seconds, and then its
# user and system time from /proc/<pid>/stat is read before and after the measured span.
#
#   tests/longrun/idle_cpu.sh [build/calvox] [seconds, default 60]
#
# Prints the share of one core and exits 1 when it is above the limit of 0.5 %.
set -euo pipefail
calvox="$(realpath "${1:-build/calvox}")"
span="${2:-60}"
limit_permille=5  # 0.5 % of one core

work="$(mktemp -d)"
xvfb_pid=""
calvox_pid=""
cleanup() {
  [[ -n "$calvox_pid" ]] && kill "$calvox_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
display=":$(head -n1 "$work/display")"

DISPLAY="$display" HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" \
  QT_QPA_PLATFORM=xcb "$calvox" >"$work/calvox.log" 2>&1 &
calvox_pid=$!
DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --pid "$calvox_pid" >/dev/null
sleep 3  # start-up work, the first paints and the one-shot passes are over

ticks() { awk '{ print $14 + $15 }' "/proc/$calvox_pid/stat"; }  # utime + stime
hz="$(getconf CLK_TCK)"
before="$(ticks)"
started="$(date +%s.%N)"
sleep "$span"
after="$(ticks)"
ended="$(date +%s.%N)"

awk -v used="$((after - before))" -v hz="$hz" -v t0="$started" -v t1="$ended" -v limit="$limit_permille" 'BEGIN {
  seconds = t1 - t0
  share = 100 * used / hz / seconds
  printf "idle calvox: %.3f s of CPU in %.1f s, %.3f %% of one core (limit %.1f %%)\n", used / hz, seconds, share, limit / 10
  exit share > limit / 10 ? 1 : 0
}'

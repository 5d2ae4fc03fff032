#!/usr/bin/env bash
# An idle window: signs the demo headmaster in once (offscreen), then opens the
# app in a virtual X display on the home page with the saved session and,
# after it has settled, counts for a while what the idle app costs: the CPU
# time of the whole process and how often its main thread wakes up (its
# voluntary context switches: each is a sleep that something ended; being
# preempted by other work on a busy machine is not a wake-up). Goals: at most
# 1% of a core and 10 wake-ups a second.
# BUILD=dev measures the sanitizer build instead of the release one.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${BUILD:-release}
settle=${SETTLE:-6}
span=${SPAN:-10}
if [[ $preset == release ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j3 --target quillmere quillmere-standin >/dev/null
fi
app=build/$preset/src/quillmere
standin=build/$preset/tools/standin/quillmere-standin
command -v Xvfb >/dev/null || { echo "idle_window: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }

bench=idle_window
source bench/standin_session.sh

# The session is saved by a sign-in in the same data folder.
QT_QPA_PLATFORM=offscreen "$app" --api-base "http://127.0.0.1:$port" --data-dir "$work/data" \
  --demo-login 13800000001 --screenshot "$work/login.png" --home-screenshot "$work/home.png" >/dev/null 2>&1

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display "$app" --api-base "http://127.0.0.1:$port" --data-dir "$work/data" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { echo "idle_window: the app exited" >&2; cat "$work/app.log" >&2; exit 1; }

hz=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$app_pid/task/$app_pid/status"; }
cpu0=$(cpu); sw0=$(switches); t0=$(date +%s.%N)
sleep "$span"
cpu1=$(cpu); sw1=$(switches); t1=$(date +%s.%N)
awk -v c="$((cpu1 - cpu0))" -v hz="$hz" -v s="$((sw1 - sw0))" -v t0="$t0" -v t1="$t1" -v preset="$preset" 'BEGIN {
  wall = t1 - t0
  printf "idle home page (%s): %.2f%% of a core, %.1f main-thread wake-ups a second over %.1f s (goals: 1%%, 10)\n",
    preset, 100 * c / hz / wall, s / wall, wall
}'

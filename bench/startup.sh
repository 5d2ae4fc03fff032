#!/usr/bin/env bash
# Start-up time: starts the app offscreen until its first page (the login
# page) is painted, ten times, and prints the medians. Goal: 200 ms.
# The time runs from just before the process is started (the shell's clock
# before it forks and executes the app, so the dynamic loader counts) to
# the moment the first frame is painted; writing the picture comes after and
# does not count. The app's CPU time to that frame (all threads, the loader
# included) moves less with the machine's load than the wall time, so it is
# printed too, with the load averages. A warm-up run first passes the
# first-run guide so every measured run opens on the login page. The API
# base points at a closed local port, so nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-10}
cmake --preset release >/dev/null
if ! log=$(cmake --build --preset release -j3 --target quillmere 2>&1); then
  echo "$log" >&2
  echo "startup: the build failed" >&2
  exit 1
fi
app=build/release/src/quillmere
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
flags=(--data-dir "$data" --api-base http://127.0.0.1:9 --screenshot "$data/first-frame.png" --exit-after-first-frame)

QT_QPA_PLATFORM=offscreen "$app" "${flags[@]}" >/dev/null 2>&1
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
rows=()
for _ in $(seq 1 "$runs"); do
  launched=$EPOCHREALTIME
  line=$(QT_QPA_PLATFORM=offscreen "$app" "${flags[@]}" 2>/dev/null | grep 'first frame painted after')
  # "first frame painted after M ms from main, C ms CPU, at S.US"
  rows+=("$(echo "$line" | awk -v launched="$launched" '{ printf "%.1f %s %s\n", ($13 - launched) * 1000, $5, $9 }')")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
median() { sort -n | awk '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f ms (min %.1f, max %.1f)", m, t[1], t[NR] }'; }
echo "startup to the painted login page over $runs runs (goal 200 ms); load average $load_before before, $load_after after"
echo "  from launch: median $(printf '%s\n' "${rows[@]}" | awk '{print $1}' | median)"
echo "  from main:   median $(printf '%s\n' "${rows[@]}" | awk '{print $2}' | median)"
echo "  CPU time:    median $(printf '%s\n' "${rows[@]}" | awk '{print $3}' | median)"

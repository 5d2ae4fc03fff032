#!/usr/bin/env bash
# Start-up time: starts the app offscreen until its first page (the login
# page) is painted, ten times, and prints the medians, beside the floor: a
# minimal Qt program that shows and paints one window (bench/floor), built
# and timed the same way in the same run. Goals: 200 ms from launch on an
# idle core, and at most 1.3x the floor.
# The time runs from just before the process is started (the shell's clock
# before it forks and executes the program, so the dynamic loader counts) to
# the moment the first frame is painted; writing the picture comes after and
# does not count. The CPU time to that frame (all threads, the loader
# included) moves less with the machine's load than the wall time, so it is
# printed too, with the load averages, and so are the shared libraries loaded
# and the page faults taken by then (on a virtual machine a page touched for
# the first time can cost more than the work done on it). The app and the
# floor take turns run by run, so both meet the machine alike. A warm-up run
# of each first (the app's passes the first-run guide, so every measured run
# opens on the login page). The API base points at a closed local port, so
# nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-10}
cmake --preset release >/dev/null
if ! log=$(cmake --build --preset release -j2 --target quillmere startup_floor 2>&1); then
  echo "$log" >&2
  echo "startup: the build failed" >&2
  exit 1
fi
app=build/release/src/quillmere
floor=build/release/bench/startup_floor
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
flags=(--data-dir "$data" --api-base http://127.0.0.1:9 --screenshot "$data/first-frame.png" --exit-after-first-frame)

# One timed start of "$@": launch-to-frame ms, ms from main, CPU ms, libraries,
# page faults. The program prints "first frame painted after M ms from main,
# C ms CPU, at S.US with N libraries loaded and F page faults taken".
timed() {
  local launched line
  launched=$EPOCHREALTIME
  line=$(QT_QPA_PLATFORM=offscreen "$@" 2>/dev/null | grep 'first frame painted after') || true
  if [[ -z $line ]]; then
    echo "startup: $1 painted no frame" >&2
    exit 1
  fi
  echo "$line" | awk -v launched="$launched" '{ printf "%.1f %s %s %s %s\n", ($13 - launched) * 1000, $5, $9, $15, $19 }'
}

timed "$app" "${flags[@]}" >/dev/null
timed "$floor" >/dev/null
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
app_rows=()
floor_rows=()
for _ in $(seq 1 "$runs"); do
  app_rows+=("$(timed "$app" "${flags[@]}")")
  floor_rows+=("$(timed "$floor")")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
median_of() { sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
median() { sort -n | awk '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f ms (min %.1f, max %.1f)", m, t[1], t[NR] }'; }
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }'; }
app_launch=$(column 1 "${app_rows[@]}" | median_of)
floor_launch=$(column 1 "${floor_rows[@]}" | median_of)
app_cpu=$(column 3 "${app_rows[@]}" | median_of)
floor_cpu=$(column 3 "${floor_rows[@]}" | median_of)
echo "startup to the painted login page over $runs runs (goal 200 ms); load average $load_before before, $load_after after"
echo "  from launch: median $(column 1 "${app_rows[@]}" | median)"
echo "  from main:   median $(column 2 "${app_rows[@]}" | median)"
echo "  CPU time:    median $(column 3 "${app_rows[@]}" | median)"
echo "  libraries at the first frame: $(column 4 "${app_rows[@]}" | median_of | cut -d. -f1)"
echo "  page faults by the first frame: $(column 5 "${app_rows[@]}" | median_of | cut -d. -f1)"
echo "startup beside its floor, a minimal Qt program painting one window (goal <= 1.3x)"
echo "  floor from launch: median $(column 1 "${floor_rows[@]}" | median)"
echo "  floor CPU time:    median $(column 3 "${floor_rows[@]}" | median)"
echo "  floor libraries at the first frame: $(column 4 "${floor_rows[@]}" | median_of | cut -d. -f1)"
echo "  floor page faults by the first frame: $(column 5 "${floor_rows[@]}" | median_of | cut -d. -f1)"
awk -v a="$app_launch" -v f="$floor_launch" -v ac="$app_cpu" -v fc="$floor_cpu" \
  'BEGIN { printf "  app / floor: %.2fx from launch (%.1f / %.1f ms), %.2fx CPU time\n", a / f, a, f, ac / fc }'

#!/usr/bin/env bash
# Start-up time as a user meets it: from launch to the frame a user settles
# on, in a window on a real X display (a virtual one, Xvfb, started here),
# for the app (to its login page, the first page after a fresh install's
# guide) and for its floor: a minimal Qt program that shows and paints one
# window of the app's size (bench/floor/StartupFloor.cpp). Goals: at most
# 1.2x the floor, and 200 ms from launch on an idle core.
# The screen is watched by tools/frame_watch/FrameWatch.cpp through the X DAMAGE
# extension: it stamps the launch just before it forks the program, stamps
# every drawing the display reports, reads back what each frame drew to
# tell a frame that changed pixels from one that painted the same ones, and
# calls the window idle when nothing has been drawn for IDLE ms (default
# 1000). The settled frame is the last frame put on the window before that,
# whether it changed pixels or painted the same ones again: a repeated frame
# still costs the program and the display its drawing, and the window is not
# done until it stops. The first frame that changed pixels and the last one
# that did are printed too, with the frames counted.
# Both programs are pinned to one core (CORE, default the last this shell may
# use) and take turns run by run, so both meet the machine alike; the
# display server and the watcher run beside them on the machine's other
# cores, as a desktop's display server does (even when bench/all.sh pins
# this script to one core: on that core they would take turns with the
# program they watch and time their own work as its start-up). A warm-up start of each
# first (the app's passes the first-run guide offscreen, so every measured
# start opens on the login page). The API base points at a closed local
# port, so nothing leaves the machine.
# The old measure follows as a second table: offscreen, until the first
# frame is painted into a picture (--exit-after-first-frame), with the CPU
# time, the libraries loaded and the page faults taken by then.
# APP measures another build of the app (e.g. one built from main, for a
# before and after); SHOTS=DIR keeps each program's settled screen of its
# first run there as a PNG.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-10}
idle=${IDLE:-1000}
cmake --preset release >/dev/null
if ! log=$(cmake --build --preset release -j2 --target quillmere startup_floor frame_watch 2>&1); then
  echo "$log" >&2
  echo "startup: the build failed" >&2
  exit 1
fi
app=${APP:-build/release/src/quillmere}
floor=build/release/bench/startup_floor
watch=build/release/tools/frame_watch/frame_watch
for tool in Xvfb taskset; do
  command -v "$tool" >/dev/null || { echo "startup: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
core=${CORE:-$(taskset -pc $$ | sed 's/.*: //; s/.*[-,]//')}
# Every online core but the measured one, for the display and the watcher
# (none on a one-core machine: then they share it).
beside=$(awk -v c="$core" -F, '{ for (i = 1; i <= NF; i++) { n = split($i, r, "-"); lo = r[1]; hi = (n > 1) ? r[2] : r[1]; for (k = lo; k <= hi; k++) if (k != c) l = l (l == "" ? "" : ",") k } } END { print l }' /sys/devices/system/cpu/online)
off_core=()
[[ -n $beside ]] && off_core=(taskset -c "$beside")
data=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT
flags=(--data-dir "$data/app" --api-base http://127.0.0.1:9)

# The real display.
display=:$((100 + RANDOM % 800))
${off_core[@]+"${off_core[@]}"} Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done
mkdir -m 700 "$data/runtime"

# One watched start of "$@" on the display: the watcher's summary line
# ("frames N changed C first F settled S last L events E"), with the
# settled screen kept as `shot` when one is named.
watched() {
  local shot=$1 out
  shift
  out=$(DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$data/runtime \
    ${off_core[@]+"${off_core[@]}"} "$watch" --idle "$idle" --cpu "$core" ${shot:+--shot "$shot"} -- "$@") || {
    echo "startup: $1 changed nothing on the display" >&2
    exit 1
  }
  head -n 1 <<<"$out"
}

# One timed offscreen start of "$@": launch-to-frame ms, ms from main, CPU
# ms, libraries, page faults. The program prints "first frame painted after
# M ms from main, C ms CPU, at S.US with N libraries loaded and F page
# faults taken".
timed() {
  local launched line
  launched=$EPOCHREALTIME
  line=$(QT_QPA_PLATFORM=offscreen taskset -c "$core" "$@" 2>/dev/null | grep 'first frame painted after') || true
  if [[ -z $line ]]; then
    echo "startup: $1 painted no frame" >&2
    exit 1
  fi
  echo "$line" | awk -v launched="$launched" '{ printf "%.1f %s %s %s %s\n", ($13 - launched) * 1000, $5, $9, $15, $19 }'
}
offscreen=(--screenshot "$data/first-frame.png" --exit-after-first-frame)

# Warm-up: the app passes its guide (and keeps the login page's pictures
# decoded) offscreen; each program starts once on the display.
timed "$app" "${flags[@]}" "${offscreen[@]}" >/dev/null
watched "" "$app" "${flags[@]}" >/dev/null
watched "" "$floor" >/dev/null
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
app_rows=()
floor_rows=()
# One row of the table from a watcher's summary line: the first frame that
# changed pixels, the last that did, the last frame of any kind (settled),
# the frames drawn and how many of them changed pixels.
show_row() {
  read -r _ frames _ changing _ first _ changed _ last _ <<<"$2"
  printf '  %-4s %-6s %8s %8s %8s %7s %7s\n' "$i" "$1" "$first" "$changed" "$last" "$frames" "$changing"
}
echo "startup on a real display (Xvfb), launch to the settled frame, one start each in turn, pinned to core $core (display and watcher on ${beside:-the same core}):"
printf '  %-4s %-6s %8s %8s %8s %7s %7s\n' run who first changed settled frames changing
for i in $(seq 1 "$runs"); do
  shot_app= shot_floor=
  if [[ -n ${SHOTS:-} && $i == 1 ]]; then
    mkdir -p "$SHOTS"
    shot_app=$data/app.ppm shot_floor=$data/floor.ppm
  fi
  row=$(watched "$shot_app" "$app" "${flags[@]}")
  app_rows+=("$row")
  show_row app "$row"
  row=$(watched "$shot_floor" "$floor")
  floor_rows+=("$row")
  show_row floor "$row"
  if [[ -n $shot_app ]]; then
    convert "$shot_app" "$SHOTS/app-settled.png" && convert "$shot_floor" "$SHOTS/floor-settled.png"
  fi
done
median_of() { sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
median() { sort -n | awk '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f ms (min %.1f, max %.1f)", m, t[1], t[NR] }'; }
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }'; }
app_settled=$(column 10 "${app_rows[@]}" | median_of)
floor_settled=$(column 10 "${floor_rows[@]}" | median_of)
app_first=$(column 6 "${app_rows[@]}" | median_of)
floor_first=$(column 6 "${floor_rows[@]}" | median_of)
echo "startup to the settled login page (its last frame put on the window) on a real display over $runs runs, beside its floor (goal <= 1.2x, 200 ms)"
echo "  app settled:   median $(column 10 "${app_rows[@]}" | median), frames drawn $(column 2 "${app_rows[@]}" | median_of | cut -d. -f1), changing $(column 4 "${app_rows[@]}" | median_of | cut -d. -f1)"
echo "  app first:     median $(column 6 "${app_rows[@]}" | median), last changing $(column 8 "${app_rows[@]}" | median_of)"
echo "  floor settled: median $(column 10 "${floor_rows[@]}" | median), frames drawn $(column 2 "${floor_rows[@]}" | median_of | cut -d. -f1), changing $(column 4 "${floor_rows[@]}" | median_of | cut -d. -f1)"
echo "  floor first:   median $(column 6 "${floor_rows[@]}" | median), last changing $(column 8 "${floor_rows[@]}" | median_of)"
awk -v a="$app_settled" -v f="$floor_settled" -v af="$app_first" -v ff="$floor_first" \
  'BEGIN { printf "  app / floor: %.2fx to the settled frame (%.1f / %.1f ms), %.2fx to the first\n", a / f, a, f, af / ff }'

# The offscreen measure, in turn as well.
app_rows=()
floor_rows=()
for _ in $(seq 1 "$runs"); do
  app_rows+=("$(timed "$app" "${flags[@]}" "${offscreen[@]}")")
  floor_rows+=("$(timed "$floor" --exit-after-first-frame)")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
app_launch=$(column 1 "${app_rows[@]}" | median_of)
floor_launch=$(column 1 "${floor_rows[@]}" | median_of)
app_cpu=$(column 3 "${app_rows[@]}" | median_of)
floor_cpu=$(column 3 "${floor_rows[@]}" | median_of)
echo "offscreen, to the first frame painted into a picture, over $runs runs (no window: for the CPU, libraries and faults)"
echo "  from launch: median $(column 1 "${app_rows[@]}" | median), floor $(column 1 "${floor_rows[@]}" | median)"
echo "  CPU time:    median $(column 3 "${app_rows[@]}" | median), floor $(column 3 "${floor_rows[@]}" | median)"
echo "  libraries at the first frame: $(column 4 "${app_rows[@]}" | median_of | cut -d. -f1), floor $(column 4 "${floor_rows[@]}" | median_of | cut -d. -f1)"
echo "  page faults by the first frame: $(column 5 "${app_rows[@]}" | median_of | cut -d. -f1), floor $(column 5 "${floor_rows[@]}" | median_of | cut -d. -f1)"
awk -v a="$app_launch" -v f="$floor_launch" -v ac="$app_cpu" -v fc="$floor_cpu" \
  '{ } END { printf "  app / floor offscreen: %.2fx from launch (%.1f / %.1f ms), %.2fx CPU time\n", a / f, a, f, ac / fc }' </dev/null
echo "load average $load_before before, $load_after after"

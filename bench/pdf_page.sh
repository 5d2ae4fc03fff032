#!/usr/bin/env bash
# Tap to the first page of a one-page courseware PDF, as a user meets it: the
# release app in a window on a virtual X display at scale 2, signed in as the
# demo headmaster, goes 课件 -> 两位数加减法小游戏 -> the document tile
# 加法游戏说明 (/files/courseware-guide.pdf from the stand-in). The tap on the
# tile is made by xdotool under frame_watch, which stamps it and follows the
# screen through X DAMAGE until the web view's box shows the viewer's first
# page: its paper across the box above the viewer's backdrop ("paper"), then
# the text on it ("ink"), in milliseconds from the tap. Each round opens the
# document twice: first in a fresh app (the web engine starts for it), then
# again after the back arrow (the engine running). The reference is a plain
# Qt Quick window holding the engine's view with the app's engine switches
# (bench/floor/WebReference.cpp) on a page that is one link to the same PDF
# at the view's width: the tap on the link to the same pixels, the engine
# running. Goal: the app within 1 s of the tap (the first opening included).
# ROUNDS rounds (default 3; medians printed). Run it pinned to one idle core
# (taskset -c N bench/pdf_page.sh): everything it starts shares that core.
# APP, STANDIN, FRAME_WATCH and REFERENCE name binaries built elsewhere (then
# nothing is built).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-3}
if [[ -z ${APP:-} ]]; then
  cmake --preset release >/dev/null
  if ! log=$(cmake --build --preset release -j "${JOBS:-2}" --target quillmere quillmere-standin quillmere_webengine \
    frame_watch web_reference 2>&1); then
    echo "$log" >&2
    echo "pdf_page: the build failed" >&2
    exit 1
  fi
fi
app=${APP:-build/release/src/quillmere}
standin=${STANDIN:-build/release/tools/standin/quillmere-standin}
watch=${FRAME_WATCH:-build/release/tools/frame_watch/frame_watch}
reference=${REFERENCE:-build/release/bench/web_reference}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "pdf_page: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

bench=pdf_page
source bench/standin_session.sh
service="http://127.0.0.1:$port"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1000x1500x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
scale=2

fail() {
  echo "pdf_page: $*" >&2
  tail -n 20 "$work/app.log" >&2 2>/dev/null || true
  exit 1
}
state() { cat "$work/state.txt" 2>/dev/null || true; }
shown() { state | grep -qx "shown: $1"; }
# Polls `condition` every 0.1 s for at most `seconds`.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "gave up after ${seconds}s waiting for $what"
    sleep 0.1
  done
}
# "x y w h" of the first view line matching the pattern, in points.
frame_of() {
  state | grep -m1 -E -- "$1" | sed -E 's/^ *[A-Za-z]+ \{\{([-0-9.]+), ([-0-9.]+)\}, \{([0-9.]+), ([0-9.]+)\}\}.*/\1 \2 \3 \4/'
}
# The centre of a view in the screen's pixels.
centre_px() { frame_of "$1" | awk -v s="$scale" -v x="$wx" -v y="$wy" '{ printf "%d %d\n", x + ($1 + $3 / 2) * s, y + ($2 + $4 / 2) * s }'; }
tap_view() {
  local cx cy
  read -r cx cy < <(centre_px "$1") || fail "no view matches $1"
  xdotool mousemove --sync "$cx" "$cy" click 1
}
# Taps at (cx, cy) under frame_watch; prints "paper ink" in ms from the tap.
# KEEP=DIR keeps each watch's frames and report there.
measure_tap() {
  local cx=$1 cy=$2 box=$3 frames=() taps
  # Counted in a file: the caller reads the figures through a subshell.
  taps=$(($(cat "$work/taps" 2>/dev/null || echo 0) + 1))
  echo "$taps" >"$work/taps"
  if [[ -n ${KEEP:-} ]]; then
    mkdir -p "$KEEP/tap-$taps"
    frames=(--frames "$KEEP/tap-$taps")
  fi
  xdotool mousemove --sync "$cx" "$cy"
  sleep 0.5
  "$watch" --paper "$box" --idle 15000 --limit 45 "${frames[@]}" -- xdotool click 1 >"$work/watch.txt" || true
  [[ -n ${KEEP:-} ]] && cp "$work/watch.txt" "$KEEP/tap-$taps/watch.txt"
  head -n 1 "$work/watch.txt" | sed -E 's/.* paper ([-0-9.]+) ink ([-0-9.]+).*/\1 \2/'
}

: >"$work/figures"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq 1 "$rounds"); do
  # --- The app: 课件, the courseware, its document tile.
  rm -rf "$work/data" "$work/state.txt"
  "$app" --api-base "$service" --set "web-host=$service" --set "weekly-plan-host=$service" \
    --data-dir "$work/data" --state-file "$work/state.txt" --demo-login 13800000001 \
    --screenshot "$work/login.png" --demo-stay 3600 >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  home() { state | grep -E -q '^(pages|shown): .*IndexViewController'; }
  wait_for 120 "the home page" home
  window_found() {
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
    [[ -n $window ]]
  }
  wait_for 30 "the app's window" window_found
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y
  sleep 2
  tap_view 'Label .* text="课件"$'
  listed() { shown CoursewareViewController && state | grep -q 'text="两位数加减法小游戏"'; }
  wait_for 30 "the courseware list" listed
  sleep 1
  tap_view 'Label .* text="两位数加减法小游戏"'
  tiles() { shown CoursewareDetailViewController && state | grep -q 'FileGridCell '; }
  wait_for 30 "the courseware's page" tiles
  # The document tiles are below the first screen: the wheel brings them up.
  read -r cx cy < <(centre_px 'Label .* text="课件简介"') || fail "no introduction on the courseware's page"
  xdotool mousemove --sync "$cx" "$cy"
  for _ in $(seq 1 20); do
    read -r _ ty _ th < <(frame_of 'FileGridCell ')
    awk -v y="$ty" -v h="$th" 'BEGIN { exit !(y + h < 600 && y > 64) }' && break
    xdotool click 5
    sleep 0.3
  done
  sleep 2
  read -r cx cy < <(centre_px 'FileGridCell ')
  box="$wx,$((wy + 64 * scale)),$((375 * scale)),$((603 * scale))"
  read -r paper ink < <(measure_tap "$cx" "$cy" "$box")
  shown WebpageViewController || fail "the tile did not open the document"
  echo "app_first $paper $ink" >>"$work/figures"
  # Back, and the same tile again.
  xdotool mousemove --sync $((wx + 20 * scale)) $((wy + 42 * scale)) click 1
  back() { shown CoursewareDetailViewController; }
  wait_for 30 "the courseware's page again" back
  sleep 2
  read -r cx cy < <(centre_px 'FileGridCell ')
  read -r paper ink < <(measure_tap "$cx" "$cy" "$box")
  echo "app_again $paper $ink" >>"$work/figures"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true

  # --- The reference: the link to the same document.
  "$reference" "$service/web/test/open-document.html" >"$work/reference.log" 2>&1 &
  ref_pid=$!
  pids+=($ref_pid)
  ref_ready() { grep -q '^title open-document' "$work/reference.log"; }
  wait_for 60 "the reference's page" ref_ready
  ref_window() {
    rwindow=$(xdotool search --onlyvisible --pid "$ref_pid" 2>/dev/null | head -n 1)
    [[ -n $rwindow ]]
  }
  wait_for 30 "the reference's window" ref_window
  eval "$(xdotool getwindowgeometry --shell "$rwindow")"
  sleep 2
  read -r paper ink < <(measure_tap $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) "$X,$Y,$WIDTH,$HEIGHT")
  echo "reference $paper $ink" >>"$work/figures"
  kill "$ref_pid" 2>/dev/null || true
  wait "$ref_pid" 2>/dev/null || true
  echo "round $round: $(tail -n 3 "$work/figures" | tr '\n' ' ')"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Medians of each kind's paper and ink times (ms; -1 never seen).
median() {
  awk -v k="$1" -v c="$2" '$1 == k { v[++n] = $c } END {
    for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (v[b] < v[a]) { t = v[a]; v[a] = v[b]; v[b] = t }
    printf "%.0f", (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }' "$work/figures"
}
first_ink=$(median app_first 3)
verdict=$(awk -v a="$first_ink" -v b="$(median app_again 3)" 'BEGIN { print (a >= 0 && a <= 1000 && b >= 0 && b <= 1000) ? "OK" : "SLOW" }')
echo "pdf page: tap to the first page's text ${first_ink} ms in the app (first opening), $(median app_again 3) ms again, reference $(median reference 3) ms (goal: within 1000 ms) $verdict"
echo "  paper shown: app $(median app_first 2) ms first, $(median app_again 2) ms again, reference $(median reference 2) ms"
echo "  medians of $rounds rounds on core(s) $(taskset -pc $$ | sed 's/.*: //'); load average $load_before before, $load_after after"

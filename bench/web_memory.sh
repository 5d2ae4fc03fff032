#!/usr/bin/env bash
# Memory of a web page: signs the demo headmaster in (offscreen, against the
# stand-in service), opens the user agreement as a web page, closes it, opens
# and closes it once more (--demo-web-page), and reads the resident and the
# proportional set size (/proc/PID/smaps_rollup) of the app's process and of
# the web engine's processes under it: on the home page after logging in,
# with the page loaded, and after the page has closed and the engine has had
# time to let go. Goal: the app's process back under 200 MB after the last
# web page closes. The app runs in a window on a virtual X display (Xvfb).
# RUNS runs (default 3), medians printed; SETTLE seconds
# (default 6) between a step and its reading.
# BUILD=dev measures the sanitizer build instead of the release one.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${BUILD:-release}
runs=${RUNS:-3}
settle=${SETTLE:-6}
if [[ $preset == release ]]; then
  cmake --preset release >/dev/null
  if ! log=$(cmake --build --preset release -j3 --target quillmere quillmere-standin quillmere_webengine 2>&1); then
    echo "$log" >&2
    echo "web_memory: the build failed" >&2
    exit 1
  fi
fi
app=build/$preset/src/quillmere
standin=build/$preset/tools/standin/quillmere-standin

bench=web_memory
source bench/standin_session.sh
service="http://127.0.0.1:$port"

# "RSS PSS" in kB of one process; nothing when it is gone.
rss_pss() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } END { if (r != "") print r, p }' "/proc/$1/smaps_rollup" 2>/dev/null || true
}

# One reading: "appRSS appPSS engineRSS enginePSS engineProcesses" in kB.
reading() {
  local app_pid=$1 er=0 ep=0 n=0 r p child
  read -r r p < <(rss_pss "$app_pid")
  for child in $(descendants "$app_pid"); do
    read -r cr cp < <(rss_pss "$child") || continue
    er=$((er + cr)); ep=$((ep + cp)); n=$((n + 1))
  done
  echo "$r $p $er $ep $n"
}

# Waits for a "demo: TEXT" line of the app's output, at most 180 s.
await() {
  local text=$1 app_pid=$2
  for _ in $(seq 1 1800); do
    grep -qx "demo: $text" "$work/app.log" && return 0
    kill -0 "$app_pid" 2>/dev/null || { echo "web_memory: the app ended before \"$text\"" >&2; tail -n 20 "$work/app.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "web_memory: gave up waiting for \"$text\"" >&2
  exit 1
}

# The app runs in a window on a virtual X display, as a user runs it (the
# engine starts differently offscreen); OFFSCREEN=1 measures it offscreen.
platform=(env QT_QPA_PLATFORM=offscreen)
if [[ ${OFFSCREEN:-0} != 1 ]]; then
  command -v Xvfb >/dev/null || { echo "web_memory: Xvfb is missing (scripts/setup installs it)" >&2; exit 1; }
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  platform=(env DISPLAY="$display" QT_QPA_PLATFORM=xcb)
fi

steps=("logged in" "web page 1 loaded" "web page 1 closed" "web page 2 loaded" "web page 2 closed")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for run in $(seq 1 "$runs"); do
  rm -rf "$work/data" "$work/app.log"
  # The app waits `hold` seconds after each step, enough for a reading.
  "${platform[@]}" "$app" --api-base "$service" --set "web-host=$service" --set "weekly-plan-host=$service" \
    --data-dir "$work/data" --demo-login 13800000001 --screenshot "$work/login.png" \
    --demo-web-page "$service/1/html?htmlType=agreement" --demo-hold $((settle + 3)) >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  for i in "${!steps[@]}"; do
    await "${steps[$i]}" "$app_pid"
    sleep "$settle"
    echo "$run $i $(reading "$app_pid")" >>"$work/readings"
  done
  wait "$app_pid" || { echo "web_memory: the app failed (exit $?)" >&2; tail -n 20 "$work/app.log" >&2; exit 1; }
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The median of column `col` (kB) at step `i`, in MB.
median() {
  awk -v i="$1" -v col="$2" '$2 == i { v[++n] = $(col + 2) } END {
    for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (v[b] < v[a]) { t = v[a]; v[a] = v[b]; v[b] = t }
    m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf (col == 5) ? "%d" : "%.0f", (col == 5) ? m : m / 1024 }' "$work/readings"
}
row() { echo "$(median 0 "$1")/$(median 1 "$1")/$(median 2 "$1")"; }
echo "web page, app process RSS $(row 1) MB after login / with the page / after closing it (goal: under 200 MB after closing); engine processes RSS $(row 3) MB"
echo "  medians of $runs runs ($preset); load average $load_before before, $load_after after"
echo "  app process:      RSS $(row 1) MB, PSS $(row 2) MB"
echo "  engine processes: RSS $(row 3) MB, PSS $(row 4) MB, processes $(row 5)"
echo "  opened again:     app RSS $(median 3 1) MB with the page, $(median 4 1) MB after closing; engine RSS $(median 3 3) MB, $(median 4 3) MB"

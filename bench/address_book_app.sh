#!/usr/bin/env bash
# The phone book page ("通讯录朋友") in the release app itself, in a real
# window on a virtual X display: the app is started against the stand-in
# service with a vCard file as its address book, signed in as the demo
# headmaster and walked to 我的 > 通讯录 > + > 添加好友 > 联系人; then, in turns over
# the books of CARDS (default "0 10000") and ROUNDS rounds (default 5), the
# book's file is put in place and the row 添加手机联系人 is tapped. The tap and
# what follows are watched by tools/frame_watch through X DAMAGE (the press
# sent through XTEST is the start): "rows" is the first frame whose name
# column (the first rows' left part) shows what the last frame shows there,
# "settled" the last frame before nothing is drawn for IDLE ms (default
# 1000), and beside them the first frame after the tap and the longest time
# between frames before the rows show (the loading row's spinner steps every
# 83 ms, so a main loop kept busy shows as a longer gap). The empty book is
# the reference for the first frame: the same page pushed with nothing to
# read. Goals: rows shown and settled within 400 ms, the first frame as soon
# as the empty book's (within a frame). The state file's writer is paused
# while a tap is watched.
# The app is pinned to CORE (default the last this shell may use); the
# display, the watcher and the stand-in run on the other cores, as a
# desktop's display server does. APP and STANDIN name binaries built
# elsewhere (then nothing is built).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-5}
idle=${IDLE:-1000}
read -r -a books <<<"${CARDS:-0 10000}"
for tool in Xvfb xdotool taskset; do
  command -v "$tool" >/dev/null || { echo "address_book_app: $tool is missing (scripts/setup installs it)" >&2; exit 77; }
done
if [[ -z ${APP:-} || -z ${STANDIN:-} ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${JOBS:-2}" --target quillmere quillmere-standin frame_watch >/dev/null
fi
app=${APP:-build/release/src/quillmere}
standin=${STANDIN:-build/release/tools/standin/quillmere-standin}
watch=${WATCH:-build/release/tools/frame_watch/frame_watch}
[[ -x $watch ]] || { echo "address_book_app: no frame_watch (libxcb-damage0-dev)" >&2; exit 77; }
core=${CORE:-$(taskset -pc $$ | sed 's/.*: //; s/.*[-,]//')}
beside=$(awk -v c="$core" -F, '{ for (i = 1; i <= NF; i++) { n = split($i, r, "-"); lo = r[1]; hi = (n > 1) ? r[2] : r[1]; for (k = lo; k <= hi; k++) if (k != c) l = l (l == "" ? "" : ",") k } } END { print l }' /sys/devices/system/cpu/online)
off_core=()
[[ -n $beside ]] && off_core=(taskset -c "$beside")

work=$(mktemp -d)
xvfb_pid="" standin_pid="" app_pid=""
stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  local status=$?
  stop "$app_pid"
  stop "$standin_pid"
  stop "$xvfb_pid"
  if [[ $status -ne 0 ]]; then
    echo "--- app output" >&2
    tail -n 20 "$work/app.log" >&2 2>/dev/null || true
    [[ -f $work/state.txt ]] && cp "$work/state.txt" /tmp/address_book_app-state.txt && echo "--- last view tree: /tmp/address_book_app-state.txt" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
fail() {
  echo "address_book_app: $*" >&2
  exit 1
}
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "gave up after ${seconds}s waiting for $what"
    [[ -z $app_pid ]] || kill -0 "$app_pid" 2>/dev/null || fail "the app quit while waiting for $what"
    sleep 0.2
  done
}
try_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
state() { cat "$work/state.txt" 2>/dev/null || true; }
shown_page() { state | sed -n 's/^shown: //p' | head -n 1; }
shown() { [[ $(shown_page) == "$1" ]]; }
has() { state | grep -qF -- "$1"; }
frame_of() {
  state | grep -m1 -E -- "$1" | sed -E 's/^ *[A-Za-z]+ \{\{([-0-9.]+), ([-0-9.]+)\}, \{([0-9.]+), ([0-9.]+)\}\}.*/\1 \2 \3 \4/'
}
centre() { awk '{ printf "%s %s\n", $1 + $3 / 2, $2 + $4 / 2 }'; }
px() { awk -v p="$1" -v s="$scale" -v o="$2" 'BEGIN { printf "%d", o + p * s }'; }
tap() { xdotool mousemove --sync "$(px "$1" "$origin_x")" "$(px "$2" "$origin_y")" click 1; }
tap_view() {
  local x y
  read -r x y < <(frame_of "$1" | centre) || true
  [[ -n ${x:-} ]] || return 1
  tap "$x" "$y"
}
drag() {
  local y x1 x2 args=()
  y=$(px "$3" "$origin_y")
  x1=$(px "$1" "$origin_x")
  x2=$(px "$2" "$origin_x")
  args=(mousemove --sync "$x1" "$y" mousedown 1)
  for i in 1 2 3 4 5 6 7 8; do
    args+=(sleep 0.02 mousemove "$((x1 + (x2 - x1) * i / 8))" "$y")
  done
  args+=(sleep 0.02 mouseup 1)
  xdotool "${args[@]}"
}

# A book of `count` cards as a phone exports them: Chinese names (some
# surnames read apart from their characters), numbers written as people type
# them; the same book as bench/book/AddressBookPage.cpp's.
make_book() {
  awk -v n="$1" 'BEGIN {
    split("王 李 张 刘 陈 杨 赵 黄 周 吴 单 曾 欧阳 Smith", fam, " "); fam[15] = ""
    split("思雨 子墨 小明 欣怡 浩然 雨桐 俊杰 梓萱 Anna", giv, " ")
    for (i = 0; i < n; i++)
      printf "BEGIN:VCARD\r\nVERSION:3.0\r\nN:%s;%s%d;;;\r\nTEL;TYPE=CELL:+86 138-%d\r\nEND:VCARD\r\n",
        fam[i % 15 + 1], giv[int(i / 15) % 9 + 1], i, 10000000 + i }' >"$2"
}
for cards in "${books[@]}"; do
  make_book "$cards" "$work/book-$cards.vcf"
done
cp "$work/book-${books[0]}.vcf" "$work/contacts.vcf"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); the app on core $core, the display and the service on ${beside:-the same}"
display=:$((100 + RANDOM % 800))
${off_core[@]+"${off_core[@]}"} Xvfb "$display" -screen 0 900x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
wait_for 10 "the display" test -e "/tmp/.X11-unix/X${display#:}"
${off_core[@]+"${off_core[@]}"} "$standin" --port 0 >"$work/standin.log" 2>&1 &
standin_pid=$!
port_known() { [[ $(head -n 1 "$work/standin.log" 2>/dev/null) == "listening on 127.0.0.1:"* ]]; }
wait_for 60 "the stand-in's port" port_known
port=$(head -n 1 "$work/standin.log")
port=${port##*:}
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 taskset -c "$core" "$app" --api-base "http://127.0.0.1:$port" \
  --data-dir "$work/data" --state-file "$work/state.txt" --contacts "$work/contacts.vcf" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 120 "the first-run guide" shown GuideViewController
window_found() {
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
  [[ -n $window ]]
}
wait_for 60 "the app's window" window_found
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$(awk -v w="$WIDTH" 'BEGIN { printf "%.4f", w / 375 }')
origin_x=$X
origin_y=$Y

# --- The guide and the login, as a user passes them.
guide_at() { state | grep -E -q "^ *ScrollView .*tag=10001 .*content=\\{1125, 667\\} offset=\\{$1, 0\\}\$"; }
guide_first() { state | grep -E -q '^ *ScrollView .*tag=10001 .*content=\{1125, 667\}$'; }
wait_for 30 "the guide's first page" guide_first
for page in 2 3; do
  for attempt in 1 2 3; do
    drag 320 40 330
    try_for 10 guide_at "$(((page - 1) * 375))" && break
    [[ $attempt -lt 3 ]] || fail "the swipe to guide page $page did not take"
  done
done
wait_for 10 "the enter button" tap_view '^ *Button \{\{[-0-9.]+, [-0-9.]+\}, \{110, 40\}\}'
wait_for 60 "the login page" shown HomeLoginViewController
type_into() {
  tap_view "^ *TextField .*placeholder=\"$1\"" || fail "no field \"$1\""
  wait_for 20 "the field \"$1\" to take the focus" has "placeholder=\"$1\" editing"
  xdotool type --delay 30 "$2"
  wait_for 20 "\"$1\" to show what was typed" has "text=\"$3\" placeholder=\"$1\""
}
type_into "请输入账户手机号" 13800000001 13800000001
type_into "请输入登录密码" qm123456 "••••••••"
tap_view '^ *Button .*title="登录"' || fail "no 登录 button"
logged_in() { [[ -n $(shown_page) && $(shown_page) != HomeLoginViewController ]] && state | grep -q '^ *BCTabItem '; }
wait_for 90 "the home page" logged_in

# --- 我的 > 通讯录 > + > 添加好友: the contacts page with its one row.
wait_for 20 "the 我的 tab" tap_view '^ *BCTabItem .*"我的"'
wait_for 30 "the mine page" shown NewMineViewController
wait_for 20 "the 通讯录 row" tap_view '^ *Label .*text="通讯录"'
wait_for 30 "the address book page" shown AddressBookViewController
sleep 1
add_button() { frame_of '^ *NavigationBar ' >/dev/null && tap_view '^ *(Button|BarButton)[A-Za-z]* \{\{3[0-9][0-9]\.?[0-9]*, [0-9.]+\}'; }
wait_for 20 "the + button" add_button
wait_for 20 "添加好友" tap_view '^ *[A-Za-z]+ .*(text|title)="添加好友"'
wait_for 30 "the contacts page" shown ContactsViewController
wait_for 20 "its row" has 'text="添加手机联系人"'
sleep 1
read -r rx ry < <(frame_of '^ *Label .*text="添加手机联系人"' | centre)
click="$(px "$rx" "$origin_x"),$(px "$ry" "$origin_y")"
# The name column of the first four rows under the bar (64 points), where a
# name shows once its row does.
region="$(px 10 "$origin_x"),$(px 70 "$origin_y"),$(px 150 0),$(px 170 0)"

back() {
  xdotool key Escape
  if ! try_for 3 shown ContactsViewController; then
    tap 20 42
    wait_for 20 "the contacts page again" shown ContactsViewController
  fi
  sleep 1.5
}

# One tap measured: "rows settled first gap frames" (ms, ms, ms, ms, count):
# the first frame whose name column shows what the last one shows there,
# the last frame, the first frame after the tap, the longest time between
# two frames before the rows show, and the frames put on the window.
measure() {
  local out
  local frames=()
  if [[ -n ${WATCH_LOG:-} ]]; then
    mkdir -p "$WATCH_LOG/frames-$round-$cards"
    frames=(--frames "$WATCH_LOG/frames-$round-$cards")
  fi
  # The state file's writer pauses meanwhile: it looks at the window five
  # times a second, which a user's app does not.
  kill -USR1 "$app_pid"
  local perf_pid=""
  if [[ -n ${PERF_DIR:-} ]]; then
    perf record -F 4000 --call-graph dwarf,16384 -p "$app_pid" -o "$PERF_DIR/round-$round-$cards.data" >/dev/null 2>&1 &
    perf_pid=$!
    sleep 0.5
  fi
  out=$("$watch" --idle "$idle" --limit 30 --click "$click" --region "$region" ${frames[@]+"${frames[@]}"})
  [[ -z $perf_pid ]] || { kill -INT "$perf_pid"; wait "$perf_pid" || true; }
  kill -USR2 "$app_pid"
  [[ -z ${WATCH_LOG:-} ]] || echo "$out" >"$WATCH_LOG/round-$round-$cards.txt"
  # "frame K at T ms, W x H changed|same region HEX"
  awk '
    /^frame [0-9]+ at / { n++; at[n] = $4 + 0; changed[n] = ($9 == "changed"); reg[n] = $11 }
    END {
      last = 0
      for (i = 1; i <= n; i++) if (changed[i]) last = i
      rows = -1
      for (i = 1; i <= last; i++) if (reg[i] == reg[last]) { rows = at[i]; break }
      gap = 0; prev = 0
      for (i = 1; i <= n && at[i] <= rows; i++) { if (at[i] - prev > gap) gap = at[i] - prev; prev = at[i] }
      printf "%.1f %.1f %.1f %.1f %d\n", rows, at[last], (n ? at[1] : -1), gap, n }' <<<"$out"
}

wait_for 30 "the page page to settle" try_for 1 true
declare -A results
for ((round = 1; round <= rounds; round++)); do
  for ((k = 0; k < ${#books[@]}; k++)); do
    cards=${books[$(((k + round) % ${#books[@]}))]}
    cp "$work/book-$cards.vcf" "$work/contacts.next" && mv "$work/contacts.next" "$work/contacts.vcf"
    line=$(measure)
    results[$cards]+="$line"$'\n'
    read -r rows settled first gap frames <<<"$line"
    wait_for 30 "the phone book page" shown ContactFriendsViewController
    echo "round $round, $cards cards: rows shown at $rows ms, settled at $settled ms; first frame at $first ms, longest gap between frames before the rows $gap ms, $frames frames (load $(cut -d' ' -f1 /proc/loadavg))"
    back
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ref_first=""
for cards in "${books[@]}"; do
  col() { awk -v c="$1" 'NF { print $c }' <<<"${results[$cards]}"; }
  rows=$(col 1 | median)
  settled=$(col 2 | median)
  worst=$(col 2 | sort -n | tail -n 1)
  first=$(col 3 | median)
  gap=$(col 4 | median)
  worst_gap=$(col 4 | sort -n | tail -n 1)
  [[ -z $ref_first ]] && ref_first=$first
  verdict=OK
  # One frame (1/60 s) of leeway on the first frame against the reference.
  awk -v r="$rows" -v s="$settled" -v f="$first" -v ref="$ref_first" 'BEGIN { exit !(r > 400 || s > 400 || f > ref + 16.7) }' && verdict=SLOW
  echo "phone book page in the app, $cards cards: rows shown in $rows ms, settled in $settled ms (worst $worst; goal <= 400 both), first frame after the tap in $first ms against $ref_first with ${books[0]} cards, longest gap between frames before the rows $gap ms (worst $worst_gap; the loading spinner steps every 83 ms); medians of $rounds: $verdict"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

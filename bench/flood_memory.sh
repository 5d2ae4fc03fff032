#!/usr/bin/env bash
# The app's resident memory after a flood, as the process holds it (VmRSS of
# /proc/PID/status, not the allocator's count): the release app signed in as
# the demo headmaster in a window on a virtual X display (Xvfb), on its home
# page with its push stream open, against the stand-in. After SETTLE seconds
# (default 15) its RSS is read idle; then three teachers write into every
# chat the headmaster is in, as fast as the service takes them (each sender
# one curl process over one connection, all at once, MESSAGES a chat, default
# 500, the service's cap on one author's messages in one chat: 2,500 in all,
# each a push to the app), every message a few hundred characters of text,
# emoji and CJK; the RSS is sampled every 0.2 s meanwhile for its peak. Once
# the last message is sent it is read again AFTER seconds later (default 10)
# and once more LATER seconds after that (default 20). The same app run with
# no flood over the same times is the reference beside it (what an idle app's
# RSS does by itself). Goal: after the flood, within 10 MB of before.
# ROUNDS turns each (default 1); CORE pins the apps to one core (default
# none); APP and STANDIN name binaries built elsewhere (then nothing is
# built); BUILD=dev measures the sanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${BUILD:-release}
rounds=${ROUNDS:-1}
settle=${SETTLE:-15}
after=${AFTER:-10}
later=${LATER:-20}
messages=${MESSAGES:-500}
if [[ $preset == release && -z ${APP:-} ]]; then
  cmake --preset release >/dev/null
  if ! log=$(cmake --build --preset release -j "${JOBS:-2}" --target quillmere quillmere-standin 2>&1); then
    echo "$log" >&2
    echo "flood_memory: the build failed" >&2
    exit 1
  fi
fi
app=${APP:-build/$preset/src/quillmere}
standin=${STANDIN:-build/$preset/tools/standin/quillmere-standin}
for tool in Xvfb curl python3; do
  command -v "$tool" >/dev/null || { echo "flood_memory: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
pin=()
[[ -n ${CORE:-} ]] && pin=(taskset -c "$CORE")

bench=flood_memory
source bench/standin_session.sh
service="http://127.0.0.1:$port"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1000x1500x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# Signs a teacher in; prints "USERID TOKEN".
sign_in() {
  curl -s -X POST "$service/1/user/login.do?productname=quillmere&version=100" \
    --data-urlencode "phone=$1" --data-urlencode "password=qm123456" |
    python3 -c 'import json, sys; d = json.load(sys.stdin)["detailinfo"]; print(d["userId"], d["userToken"])'
}

# The chats the headmaster (10001) is in, with a member who writes into each.
senders=("13800000002 9101" "13800000002 9201" "13800000003 9102" "13800000003 9201" "13800000004 9202")
text="洪水 flood 消息 😀👍🎨 𠀀 é — the class reads picture books, asks and retells them; 学生们读绘本、提问、复述。"
text="$text $text $text"

# Every sender's messages as one curl configuration (one connection each).
flood_configs() {
  local line phone chat id token n
  for line in "${senders[@]}"; do
    read -r phone chat <<<"$line"
    read -r id token < <(sign_in "$phone")
    [[ -n $token ]] || { echo "flood_memory: $phone could not sign in" >&2; exit 1; }
    for n in $(seq 1 "$messages"); do
      echo "url = \"$service/1/sns/sendMsg.do?productname=quillmere&version=100\""
      echo "data-urlencode = \"userId=$id\""
      echo "data-urlencode = \"userToken=$token\""
      echo "data-urlencode = \"groupId=$chat\""
      echo "data-urlencode = \"contentType=1\""
      echo "data-urlencode = \"content=$n $text\""
      echo "output = /dev/null"
      if ((n < messages)); then echo "next"; fi
    done >"$work/flood-$phone-$chat.cfg"
  done
}

# One run: "before peak after later" RSS in kB into $work/result; flooded when $1 is 1.
run() {
  local flood=$1 pid t0 peak=0 r before after_kb later_kb senders_pids=()
  rm -rf "$work/data" "$work/state.txt"
  "${pin[@]}" "$app" --api-base "$service" --set "web-host=$service" --set "weekly-plan-host=$service" \
    --data-dir "$work/data" --state-file "$work/state.txt" --demo-login 13800000001 \
    --screenshot "$work/login.png" --demo-stay 3600 >"$work/app.log" 2>&1 &
  pid=$!
  pids+=($pid)
  for _ in $(seq 1 900); do
    grep -E -q '^(pages|shown): .*IndexViewController' "$work/state.txt" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { echo "flood_memory: the app ended" >&2; tail -n 20 "$work/app.log" >&2; exit 1; }
    sleep 0.2
  done
  sleep "$settle"
  before=$(rss_kb "$pid")
  if [[ $flood == 1 ]]; then
    flood_configs
    for cfg in "$work"/flood-*.cfg; do
      curl -s -K "$cfg" &
      senders_pids+=($!)
    done
  fi
  t0=$SECONDS
  # The flood's span (or as long as the last flood took, for the idle run).
  while :; do
    r=$(rss_kb "$pid")
    ((r > peak)) && peak=$r
    if [[ $flood == 1 ]]; then
      local alive=0 s
      for s in "${senders_pids[@]}"; do kill -0 "$s" 2>/dev/null && alive=1; done
      ((alive)) || break
    elif ((SECONDS - t0 >= ${flood_span:-10})); then
      break
    fi
    sleep 0.2
  done
  [[ $flood == 1 ]] && flood_span=$((SECONDS - t0))
  sleep "$after"
  after_kb=$(rss_kb "$pid")
  sleep "$later"
  later_kb=$(rss_kb "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$before $peak $after_kb $later_kb" >"$work/result"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
flood_span=""
results=()
for round in $(seq 1 "$rounds"); do
  run 1
  read -r fb fp fa fl <"$work/result"
  run 0
  read -r ib ip ia il <"$work/result"
  results+=("$fb $fp $fa $fl $ib $ip $ia $il")
  echo "round $round: flooded $(mb "$fb") -> peak $(mb "$fp") -> $(mb "$fa") -> $(mb "$fl") MB; idle $(mb "$ib") -> $(mb "$ip") -> $(mb "$ia") -> $(mb "$il") MB (flood $flood_span s)"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
printf '%s\n' "${results[@]}" | awk -v load1="$load_before" -v load2="$load_after" -v preset="$preset" \
  -v n="$((5 * messages))" -v after="$after" -v later="$later" '
  { for (i = 1; i <= 8; i++) v[i, NR] = $i }
  END {
    for (i = 1; i <= 8; i++) {
      for (a = 1; a <= NR; a++) s[a] = v[i, a]
      for (a = 1; a <= NR; a++) for (b = a + 1; b <= NR; b++) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
      m[i] = ((NR % 2) ? s[(NR + 1) / 2] : (s[NR / 2] + s[NR / 2 + 1]) / 2) / 1024
    }
    growth = m[4] - m[1]
    printf "flood memory (%s): app RSS %.1f MB idle before, %.1f MB at the peak of %d messages, %.1f MB %d s after, %.1f MB %d s later: %+.1f MB (goal: within 10 MB) %s\n",
      preset, m[1], m[2], n, m[3], after, m[4], after + later, growth, (growth <= 10 ? "OK" : "OVER")
    printf "  idle app beside it (no flood, same times): %.1f -> %.1f -> %.1f -> %.1f MB (%+.1f MB)\n", m[5], m[6], m[7], m[8], m[8] - m[5]
    printf "  medians of %d rounds; load average %s before, %s after\n", NR, load1, load2
  }'

#!/usr/bin/env bash
# Start-up time: starts the app offscreen until its first page (the login
# page) is painted, ten times, and prints the median. Goal: 200 ms.
# The app reports the time from the start of main to the painted frame; a
# warm-up run first passes the first-run guide so every measured run opens
# on the login page. The API base points at a closed local port, so nothing
# leaves the machine.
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
times=()
for _ in $(seq 1 "$runs"); do
  line=$(QT_QPA_PLATFORM=offscreen "$app" "${flags[@]}" 2>/dev/null | grep 'first frame painted after')
  times+=("$(echo "$line" | awk '{print $5}')")
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
  { t[NR] = $1 }
  END {
    median = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "startup to the login page: median %.1f ms over %d runs (min %.1f, max %.1f; goal 200 ms)\n", median, runs, t[1], t[NR]
  }'

#!/usr/bin/env bash
# Every page idle: the window tour (tests/app/window_tour, every tab and every
# tile of the home grid of every demo account, in a real X window) leaves
# each page it visits alone, first for SETTLE seconds (10 unless told: what a
# page does once, after it opens, such as a carousel's first turns and a late
# reply, is over by then, as it is for a user who stays), then for SPAN
# seconds (10 unless told) in which it counts what the idle app costs there:
# the CPU time of the whole process and how often its main thread wakes up. Prints one row a page, worst first (by the larger
# of the two figures over its goal), and the worst page as the headline.
# Goals: at most 1% of a core and 10 wake-ups a second on every page; a
# playing video or a running countdown is exempt, a paused one is not.
# PHONES="13800000001 ..." tours only those accounts; BUILD=dev measures the
# sanitizer build instead of the release one; APP and STANDIN name binaries
# built elsewhere (then nothing is built).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${BUILD:-release}
span=${SPAN:-10}
settle=${SETTLE:-10}
if [[ $preset == release && -z ${APP:-} ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${JOBS:-3}" --target quillmere quillmere-standin >/dev/null
fi
app=${APP:-build/$preset/src/quillmere}
standin=${STANDIN:-build/$preset/tools/standin/quillmere-standin}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
read -r -a phones <<<"${PHONES:-}"

status=0
WINDOW_TOUR_IDLE_SETTLE=$settle WINDOW_TOUR_IDLE_SPAN=$span tests/app/window_tour "$app" "$standin" "$out" "${phones[@]}" >"$out/tour.log" 2>&1 || status=$?
if [[ $status -eq 77 ]]; then
  echo "idle_pages: $(tail -n 1 "$out/tour.log")" >&2
  exit 77
fi
if [[ ! -s $out/idle.txt ]]; then
  echo "idle_pages: the tour measured no page (exit $status)" >&2
  tail -n 20 "$out/tour.log" >&2
  exit 1
fi
# A tour that found faults on pages still measured them (exit 3).
[[ $status -eq 0 || $status -eq 3 ]] || { echo "idle_pages: the tour stopped early (exit $status)" >&2; tail -n 5 "$out/tour.log" >&2; }

awk -F '\t' -v preset="$preset" -v span="$span" -v settle="$settle" '
  { n++; name[n] = $1; page[n] = $2; cpu[n] = $3; wake[n] = $4
    score[n] = (cpu[n] / 1.0 > wake[n] / 10.0) ? cpu[n] / 1.0 : wake[n] / 10.0
    if (cpu[n] > 1.0 || wake[n] > 10) over++ }
  END {
    for (i = 1; i <= n; i++) order[i] = i
    for (i = 2; i <= n; i++) for (j = i; j > 1 && score[order[j]] > score[order[j - 1]]; j--) {
      t = order[j]; order[j] = order[j - 1]; order[j - 1] = t }
    w = order[1]
    printf "idle pages (%s, %d pages, %d over a goal, %g s each after %g s to settle): worst %s, %.2f%% of a core, %.1f wake-ups a second (goals: 1%%, 10)\n",
      preset, n, over, span, settle, name[w], cpu[w], wake[w]
    for (k = 1; k <= n; k++) { i = order[k]
      printf "  %6.2f%%  %7.1f/s  %s (%s)%s\n", cpu[i], wake[i], name[i], page[i], (cpu[i] > 1.0 || wake[i] > 10) ? "  over" : "" }
  }' "$out/idle.txt"

#!/usr/bin/env bash
# What CI pays for one run: a fresh clone into a temporary folder, no compiler
# cache, two cores, `time scripts/test`. Prints user, system and wall time,
# the CI budget line of scripts/test, the compile steps from the ninja log
# (count, summed duration, the twenty slowest) and the slowest CTest entries.
#
#   bench/ci_measure.sh [REF] [REPORT]
#
# REF is the commit to measure (default: HEAD of this checkout); REPORT, if
# given, receives a copy of the summary. The clone is removed afterwards
# unless KEEP=1. CORES overrides the cores (default "0,1").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
ref=${1:-HEAD}
report=${2:-}
cores=${CORES:-0,1}
commit=$(git -C "$here" rev-parse --verify "$ref^{commit}")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qm-ci-measure.XXXXXX")
if [ "${KEEP:-0}" != 1 ]; then
  trap 'rm -rf "$tmp"' EXIT
fi
git clone --quiet --no-checkout "$here" "$tmp/src"
git -C "$tmp/src" checkout --quiet "$commit"

log="$tmp/test.log"
timing="$tmp/time.txt"
load_before=$(uptime)
status=0
(
  cd "$tmp/src"
  CCACHE_DISABLE=1 taskset -c "$cores" /usr/bin/time -f '%U %S %e' -o "$timing" scripts/test
) >"$log" 2>&1 || status=$?
load_after=$(uptime)

# GNU time puts "Command exited with non-zero status N" first when the run fails.
read -r user sys wall < <(tail -n 1 "$timing") || { user=0; sys=0; wall=0; }
ninja_log="$tmp/src/build/dev/.ninja_log"

summary() {
  echo "ci-measure: commit $commit ($(git -C "$here" log -1 --format=%s "$commit" | cut -c1-70))"
  echo "cores: $cores (nproc inside: $(taskset -c "$cores" nproc)), CCACHE_DISABLE=1, $(date -u '+%F %T') UTC"
  echo "load before: ${load_before#*load average: }; after: ${load_after#*load average: }"
  echo "scripts/test exit status: $status"
  awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
    printf "time: user %.1f min, system %.1f min, CPU %.1f min, wall %.1f min\n", u/60, s/60, (u+s)/60, w/60 }'
  grep -E '^(CI budget|gtest:|[0-9]+% tests passed)' "$log" || true
  if [ -f "$ninja_log" ]; then
    # .ninja_log v5: start end mtime output hash, times in milliseconds. A
    # step with two outputs (a custom command's output is also named by its
    # absolute path) has a line for each, with the same times and hash: it
    # counts once.
    steps() { awk '!/^#/ && !seen[$1 " " $2 " " $5]++' "$ninja_log"; }
    steps | awk '{ d = $2 - $1; n++; all += d
                   if ($4 ~ /\.o$/) { c++; comp += d } }
         END { printf "ninja: %d steps, %d compile steps; compile %.1f min, all steps %.1f min (summed durations)\n",
                      n, c, comp/60000, all/60000 }'
    echo "twenty slowest steps (seconds, output):"
    # awk, not head, takes the first lines: it reads sort's output to the
    # end, so sort is never cut off (SIGPIPE) and the run ends with it.
    steps | awk '{ printf "%8.1f  %s\n", ($2 - $1)/1000, $4 }' | sort -rn | awk 'NR <= 20'
  fi
  echo "slowest CTest entries:"
  grep -E 'Test +#[0-9]+:' "$log" | sed -E 's/^ *[0-9]+\/[0-9]+ +//' |
    awk '{ for (i = NF; i > 0; i--) if ($i == "sec") { print $(i-1), $3; break } }' |
    sort -rn | awk 'NR <= 10 { printf "%8.1f  %s\n", $1, $2 }'
  if [ "$status" -ne 0 ]; then
    echo "--- last lines of the run ---"
    tail -40 "$log"
  fi
}

summary | tee ${report:+"$report"}
exit "$status"

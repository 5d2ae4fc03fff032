#!/usr/bin/env bash
# A newcomer's first run: a fresh clone into a temporary folder, no compiler
# cache, two cores, `scripts/run` until the app has painted its first page.
# Prints the wall time to the first painted frame, the build's share of it
# and the compile steps from the ninja log (count, summed duration, the ten
# slowest).
#
#   bench/first_run.sh [REF] [REPORT]
#
# REF is the commit to measure (default: HEAD of this checkout); REPORT, if
# given, receives a copy of the summary. The clone is removed afterwards
# unless KEEP=1. CORES overrides the cores (default "0,1"); LIMIT (minutes)
# stops a run that takes longer and reports how far the build got.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
ref=${1:-HEAD}
report=${2:-}
cores=${CORES:-0,1}
limit=${LIMIT:-0}
commit=$(git -C "$here" rev-parse --verify "$ref^{commit}")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qm-first-run.XXXXXX")
run_pid=""
# The run has a process group of its own (setsid): stopping it stops the
# build under it too (ninja stops its compilers when told to).
stop_run() {
  [[ -n $run_pid ]] || return 0
  kill -TERM -- "-$run_pid" 2>/dev/null || true
  wait "$run_pid" 2>/dev/null || true
  run_pid=""
}
cleanup() {
  stop_run
  [[ ${KEEP:-0} == 1 ]] || rm -rf "$tmp"
}
trap cleanup EXIT
git clone --quiet --no-checkout "$here" "$tmp/src"
git -C "$tmp/src" checkout --quiet "$commit"

log="$tmp/run.log"
load_before=$(uptime)
started=$(date +%s%3N)
# No display: scripts/run starts the app offscreen with the arguments given;
# the app quits once its first page is painted.
(
  cd "$tmp/src"
  unset DISPLAY WAYLAND_DISPLAY
  export CCACHE_DISABLE=1
  exec setsid taskset -c "$cores" scripts/run --exit-after-first-frame --screenshot "$tmp/first-frame.png"
) >"$log" 2>&1 &
run_pid=$!

status=0
timed_out=0
while kill -0 "$run_pid" 2>/dev/null; do
  if ((limit > 0 && $(date +%s%3N) - started > limit * 60000)); then
    timed_out=1
    break
  fi
  sleep 1
done
if ((timed_out)); then
  stop_run
  status=124
else
  wait "$run_pid" || status=$?
  run_pid=""
fi
ended=$(date +%s%3N)
# The CPU time (user + system) of everything the run started, reaped by now:
# on a loaded machine the wall time grows with the load, this much less.
cpu_ms=$(awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d", ($14 + $15) * 1000 / hz }' /proc/$$/stat)
load_after=$(uptime)
ninja_log="$tmp/src/build/release/.ninja_log"

summary() {
  echo "first-run: commit $commit ($(git -C "$here" log -1 --format=%s "$commit" | cut -c1-70))"
  echo "cores: $cores (nproc inside: $(taskset -c "$cores" nproc)), CCACHE_DISABLE=1, $(date -u '+%F %T') UTC"
  echo "load before: ${load_before#*load average: }; after: ${load_after#*load average: }"
  if ((timed_out)); then
    echo "scripts/run stopped after the limit of $limit min"
  else
    echo "scripts/run exit status: $status"
  fi
  grep -E 'first frame painted after' "$log" || true
  awk -v ms="$((ended - started))" -v cpu="$cpu_ms" 'BEGIN {
    printf "wall to the first painted frame: %.1f min; CPU (user + system) %.1f min\n", ms / 60000, cpu / 60000 }'
  if [[ -f $ninja_log ]]; then
    # .ninja_log v5: start end mtime output hash, times in milliseconds.
    awk '!/^#/ { d = $2 - $1; n++; if ($2 > last) last = $2
                 if ($4 ~ /\.o$/) { c++; comp += d } }
         END { printf "build: %.1f min wall; ninja %d steps, %d compile steps, compile %.1f min summed\n",
                      last / 60000, n, c, comp / 60000 }' "$ninja_log"
    # How far a stopped build got: the last "[done/total]" line.
    grep -oE '^\[[0-9]+/[0-9]+\]' "$log" | tail -n 1 | sed 's/^/build progress: /' || true
    echo "ten slowest steps (seconds, output):"
    awk '!/^#/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$ninja_log" | sort -rn | head -10
  fi
}
summary | tee ${report:+"$report"}
if ((status != 0 && !timed_out)); then
  echo "--- last lines of scripts/run" >&2
  tail -n 30 "$log" >&2
fi
exit "$status"

#!/usr/bin/env bash
# Runs every benchmark of bench/ (release preset) and prints one table: each
# figure with its goal, as the benchmarks print them, and beside each
# benchmark the machine's load average (one minute) as it started and as it
# ended, since every figure moves with the load; the load before and after
# the whole run closes the table.
# ONE_CORE=1 pins every benchmark to one core (taskset), the shell ones and
# every process they start included, as the goals assume; CORE=N names which
# (unless told, the first core this shell may run on). A script that picks
# its own cores (CORES) is handed that one core instead, so nothing it starts
# runs beside it.
# KEEP=1 also writes the table to bench/results/<day>-<commit>.md, where the
# table of each stop is kept beside the last one's.
# FIRST_RUN=1 also runs bench/first_run.sh (a fresh clone built without the
# compiler cache: half an hour on its two cores, longer on one), left out
# otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the benchmarks run is built: the benchmarks, the app with its
# modules, the stand-in service and the start-up floor (not the tests).
targets=(quillmere quillmere-standin startup_floor web_reference address_book_page frame_watch)
for src in bench/*.cpp; do
  name=${src##*/}
  targets+=("bench_${name%.cpp}")
done
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null
pin=()
pinned="not pinned"
if [[ ${ONE_CORE:-0} == 1 ]]; then
  command -v taskset >/dev/null || { echo "all.sh: ONE_CORE=1 needs taskset (util-linux)" >&2; exit 1; }
  core=${CORE:-$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')}
  pin=(taskset -c "$core")
  export CORES=$core
  pinned="every benchmark pinned to core $core"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
load1() { cut -d' ' -f1 /proc/loadavg; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# One benchmark: its output in $out/NAME.txt, the load as it started and
# ended in $out/NAME.load.
run() {
  local name=$1
  shift
  echo "bench: $name" >&2
  local started
  started=$(load1)
  "${pin[@]}" "$@" >"$out/$name.txt" 2>&1 || echo "FAILED (exit $?)" >>"$out/$name.txt"
  echo "$started $(load1)" >"$out/$name.load"
}
for bin in build/release/bench/bench_*; do
  run "${bin##*/bench_}" "$bin" --benchmark_min_time=0.05
done
scripts=(startup idle_window idle_pages web_memory web_pages address_book_page address_book_app)
[[ ${FIRST_RUN:-0} == 1 ]] && scripts+=(first_run)
for script in "${scripts[@]}"; do
  run "$script" "bench/$script.sh"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

table() {
  printf '\n%-18s %-11s %s\n' "benchmark" "load" "figure (goal)"
  printf '%-18s %-11s %s\n' "---------" "----" "-------------"
  for f in "$out"/*.txt; do
    name=$(basename "$f" .txt)
    read -r started ended <"$out/$name.load"
    # A figure line names its goal; the indented rows right after it (a
    # table's rows, or the parts of one figure) belong to it. first_run's
    # figures name no goal: its wall and build lines are taken.
    awk -v name="$name" -v load="$started-$ended" '
      !/^[ \t]/ && (/goal/ || /SLOW|FAILED/ || (name == "first_run" && /^(wall|build):/)) { print_row($0); intable = 1; next }
      intable && /^[ \t]+[^ \t]/ { print_row("  " $0); next }
      { intable = 0 }
      function print_row(line) {
        sub(/^[ \t]+/, "", line); if (line ~ /^[^ ]/ && substr($0, 1, 1) ~ /[ \t]/) line = "  " line
        printf "%-18s %-11s %s\n", name, load, line; name = ""; load = "" }
  ' "$f"
  done
}
table
if ((${#pin[@]})); then
  pinned="$pinned (nproc inside: $("${pin[@]}" nproc))"
fi
printf '\nload average: %s before, %s after (%d cores, %d of them usable here; %s)\n' "$load_before" "$load_after" \
  "$(getconf _NPROCESSORS_ONLN)" "$(nproc)" "$pinned"
if [[ ${KEEP:-0} == 1 ]]; then
  # The table of this stop, kept beside the earlier ones (bench/results):
  # named by the day and the commit measured.
  kept=bench/results/$(date -u +%F)-$(git rev-parse --short=7 HEAD).md
  mkdir -p bench/results
  {
    echo "# bench/all.sh at $(git rev-parse --short=7 HEAD)$(git diff --quiet HEAD -- src bench || echo ' (with changes not committed)')"
    echo
    echo '```'
    table
    printf '\nload average: %s before, %s after (%d cores, %d of them usable here; %s)\n' "$load_before" "$load_after" \
      "$(getconf _NPROCESSORS_ONLN)" "$(nproc)" "$pinned"
    echo '```'
  } >"$kept"
  echo "kept in $kept"
fi

#!/usr/bin/env bash
# Runs every benchmark of bench/ (release preset) and prints one table: each
# figure with its goal, as the benchmarks print them, and the machine's load
# averages before and after, since every figure moves with the load.
# ONE_CORE=1 pins every benchmark to one core (taskset), the shell ones and
# every process they start included, as the goals assume; CORE=N names which
# (0 unless told).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" >/dev/null
pin=()
if [[ ${ONE_CORE:-0} == 1 ]] && command -v taskset >/dev/null; then
  pin=(taskset -c "${CORE:-0}")
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for bin in build/release/bench/bench_*; do
  name=${bin##*/bench_}
  echo "bench: $name" >&2
  "${pin[@]}" "$bin" --benchmark_min_time=0.05 >"$out/$name.txt" 2>&1 || echo "FAILED (exit $?)" >>"$out/$name.txt"
done
for script in startup idle_window idle_pages web_memory; do
  echo "bench: $script" >&2
  "${pin[@]}" bench/$script.sh >"$out/$script.txt" 2>&1 || echo "FAILED (exit $?)" >>"$out/$script.txt"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

printf '\n%-18s %s\n' "benchmark" "figure (goal)"
printf '%-18s %s\n' "---------" "-------------"
for f in "$out"/*.txt; do
  name=$(basename "$f" .txt)
  # A figure line names its goal; the indented rows right after it (a
  # table's rows, or the parts of one figure) belong to it.
  awk -v name="$name" '
    !/^[ \t]/ && (/goal/ || /SLOW|FAILED/) { print_row($0); intable = 1; next }
    intable && /^[ \t]+[^ \t]/ { print_row("  " $0); next }
    { intable = 0 }
    function print_row(line) { sub(/^[ \t]+/, "", line); if (line ~ /^[^ ]/ && substr($0, 1, 1) ~ /[ \t]/) line = "  " line; printf "%-18s %s\n", name, line; name = "" }
' "$f"
done
pinned="not pinned"
[[ ${#pin[@]} -gt 0 ]] && pinned="pinned to core ${CORE:-0}"
printf '\nload average: %s before, %s after (%d cores; %s)\n' "$load_before" "$load_after" "$(nproc)" "$pinned"

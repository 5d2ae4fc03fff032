# Sourced by the window benchmarks: a work folder and the processes started
# into `pids`, both cleaned up at exit, and the stand-in service on a free
# port of 127.0.0.1 (`port`). Expects `standin` (its binary) and `bench` (the
# script's name, for messages). `descendants PID` lists the processes under one.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$standin" --port 0 >"$work/standin.log" &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  line=$(head -n 1 "$work/standin.log" 2>/dev/null || true)
  if [[ $line == "listening on 127.0.0.1:"* ]]; then port=${line##*:}; break; fi
  sleep 0.1
done
[[ -n $port ]] || { echo "$bench: the stand-in did not start" >&2; exit 1; }

# Every process under `pid`, children first found through /proc.
descendants() {
  local pid=$1 child
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}

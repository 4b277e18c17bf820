#!/usr/bin/env bash
# Measures crcsmth against its goals: instructions per run (callgrind, which
# counts the same on every run of the same binary), peak memory (GNU time),
# and wall time side by side (hyperfine, when it is installed).
# Usage: bench/run.sh [build-directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCRCSMTH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel >/dev/null
program=$build/crcsmth
example=$build/example/summer.cel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instruction_goal=300000
memory_goal_kib=1536

# The working directory of every run: the bundled 64,800-byte picture, the
# same picture stretched to a sparse 1 GiB file, and a track list.
cp "$example" "$work/small.cel"
cp "$example" "$work/big.cel"
truncate -s 1G "$work/big.cel"
list=$'SUMMER\r\nWINTER\r\nSPRING\r\n\r\n\r\n'

# instructions ARGS...: the instructions of one run.
instructions() {
  local log
  log=$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$program" "$@" 2>&1 >/dev/null || true)
  sed -n 's/.*refs: *//p' <<<"$log" | tr -d ,
}

# peak_kib ARGS...: the largest resident size of one run, in KiB.
peak_kib() {
  local log
  log=$(cd "$work" && /usr/bin/time -f %M "$program" "$@" 2>&1 >/dev/null || true)
  tail -n 1 <<<"$log"
}

failed=0
declare -A counts
printf '%-22s %-18s %12s %8s %9s %6s\n' case command instructions goal \
  "peak KiB" goal
# measure NAME ARGS...: one case; the list is put back before each run.
measure() {
  local name=$1
  shift
  printf '%s' "$list" >"$work/tracks.lst"
  local count
  count=$(instructions "$@")
  printf '%s' "$list" >"$work/tracks.lst"
  local peak
  peak=$(peak_kib "$@")
  local verdict=ok
  if ((count > instruction_goal || peak > memory_goal_kib)); then
    verdict=OVER
    failed=1
  fi
  counts[$name]=$count
  printf '%-22s %-18s %12s %8s %9s %6s %s\n' "$name" "$*" "$count" \
    "$instruction_goal" "$peak" "$memory_goal_kib" "$verdict"
}

measure usage
measure usage_unknown_option -x summer
measure convert_64800_bytes -c small
measure convert_1_gib -c big
measure add -a autumn
measure remove -r winter

ratio=$(awk -v big="${counts[convert_1_gib]}" -v small="${counts[convert_64800_bytes]}" \
  'BEGIN { printf "%.3f", big / small }')
echo "1 GiB against 64,800-byte conversion, instructions: ${ratio}x (goal 1.1x)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.1) }' || failed=1

if command -v hyperfine >/dev/null; then
  (cd "$work" && hyperfine -N --warmup 20 --runs 500 \
    "$program -c small" "$program -c big" "cp small.cel copy.cel")
else
  echo "hyperfine is not installed: no wall times (apt-get install hyperfine)"
fi

exit $failed

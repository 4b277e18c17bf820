#!/usr/bin/env bash
# Measures crcsmth against its goals: instructions per run (callgrind, which
# counts the same on every run), peak memory, and wall time (hyperfine, when
# it is installed). Usage: bench/run.sh [build-directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCRCSMTH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel >/dev/null
program=$build/crcsmth
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instruction_goal=300000
memory_goal_kib=1536

# instructions DIR ARGS...: the instructions of one run in DIR.
instructions() {
  local dir=$1
  shift
  local log
  log=$(cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$program" "$@" 2>&1 >/dev/null || true)
  sed -n 's/.*refs: *//p' <<<"$log" | tr -d ,
}

# peak_kib DIR ARGS...: the largest resident size of one run, in KiB.
peak_kib() {
  local dir=$1
  shift
  local log
  log=$(cd "$dir" && /usr/bin/time -f %M "$program" "$@" 2>&1 >/dev/null || true)
  tail -n 1 <<<"$log"
}

# setup_NAME DIR: prepares DIR before each measured run of case NAME.
setup_usage() { :; }

printf '%-24s %14s %8s %12s %8s\n' case instructions goal "peak KiB" goal
failed=0
# case NAME ARGS...: one measured case.
measure() {
  local name=$1
  shift
  local dir=$work/$name
  mkdir -p "$dir"
  "setup_$name" "$dir"
  local count
  count=$(instructions "$dir" "$@")
  "setup_$name" "$dir"
  local peak
  peak=$(peak_kib "$dir" "$@")
  local verdict=ok
  if ((count > instruction_goal || peak > memory_goal_kib)); then
    verdict=OVER
    failed=1
  fi
  printf '%-24s %14s %8s %12s %8s %s\n' "$name" "$count" "$instruction_goal" \
    "$peak" "$memory_goal_kib" "$verdict"
}

measure usage
setup_usage_unknown_option() { :; }
measure usage_unknown_option -x summer

exit $failed

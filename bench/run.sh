#!/usr/bin/env bash
# Measures crcsmth and trkpng against their goals: instructions per run
# (callgrind, which counts the same on every run of the same binary), peak
# memory (GNU time), and wall time side by side (hyperfine, when it is
# installed).
# Usage: bench/run.sh [build-directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCRCSMTH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel >/dev/null
program=$build/crcsmth
trkpng=$build/trkpng
example=$build/example/summer.cel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# crcsmth's goals, then trkpng's.
instruction_goal=300000
memory_goal_kib=1536
trkpng_instruction_goal=5000000
trkpng_memory_goal_kib=4096

# The working directory of every run: the bundled 64,800-byte picture, the
# same picture stretched to a sparse 1 GiB file, and a track list.
cp "$example" "$work/small.cel"
cp "$example" "$work/big.cel"
truncate -s 1G "$work/big.cel"
list=$'SUMMER\r\nWINTER\r\nSPRING\r\n\r\n\r\n'

# instructions PROGRAM ARGS...: the instructions of one run.
instructions() {
  local log
  log=$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$@" 2>&1 >/dev/null || true)
  sed -n 's/.*refs: *//p' <<<"$log" | tr -d ,
}

# peak_kib PROGRAM ARGS...: the largest resident size of one run, in KiB.
peak_kib() {
  local log
  log=$(cd "$work" && /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true)
  tail -n 1 <<<"$log"
}

failed=0
declare -A counts
printf '%-22s %-26s %12s %8s %9s %6s\n' case command instructions goal \
  "peak KiB" goal
# measure_with GOAL MEMORY_GOAL NAME PROGRAM ARGS...: one case; the list is
# put back before each run.
measure_with() {
  local goal=$1 memory_goal=$2 name=$3
  shift 3
  printf '%s' "$list" >"$work/tracks.lst"
  local count
  count=$(instructions "$@")
  printf '%s' "$list" >"$work/tracks.lst"
  local peak
  peak=$(peak_kib "$@")
  local verdict=ok
  if ((count > goal || peak > memory_goal)); then
    verdict=OVER
    failed=1
  fi
  counts[$name]=$count
  printf '%-22s %-26s %12s %8s %9s %6s %s\n' "$name" \
    "$(basename "$1") ${*:2}" "$count" "$goal" "$peak" "$memory_goal" "$verdict"
}
measure() { measure_with "$instruction_goal" "$memory_goal_kib" "$1" "$program" "${@:2}"; }
measure_trkpng() {
  measure_with "$trkpng_instruction_goal" "$trkpng_memory_goal_kib" "$1" \
    "$trkpng" "${@:2}"
}

measure usage
measure usage_unknown_option -x summer
measure convert_64800_bytes -c small
measure convert_1_gib -c big
measure add -a autumn
measure remove -r winter
if [[ -x "$trkpng" ]]; then
  measure_trkpng trkpng_preview SMALL.trk preview.png
  measure_trkpng trkpng_import preview.png IMPORT.trk
fi

ratio=$(awk -v big="${counts[convert_1_gib]}" -v small="${counts[convert_64800_bytes]}" \
  'BEGIN { printf "%.3f", big / small }')
echo "1 GiB against 64,800-byte conversion, instructions: ${ratio}x (goal 1.1x)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.1) }' || failed=1

# The page: its ready time and imports timed inside it, where it was built
# (emscripten) and node, chromium and playwright-core (npm ci in
# tests/page) are there.
chromium=${CRCSMTH_CHROMIUM:-/usr/bin/chromium}
if [[ -f "$build/page/track-workshop.html" && -x "$chromium" &&
      -d "$root/tests/page/node_modules/playwright-core" ]] &&
   command -v node >/dev/null; then
  CRCSMTH_CHROMIUM=$chromium node "$root/bench/page.mjs" "$build" || failed=1
else
  echo "the page was not measured: it needs emscripten to be built, and" \
    "node, chromium and playwright-core (npm ci in tests/page)"
fi

if command -v hyperfine >/dev/null; then
  (cd "$work" && hyperfine -N --warmup 20 --runs 500 \
    "$program -c small" "$program -c big" "cp small.cel copy.cel" \
    "$trkpng SMALL.trk preview.png" "$trkpng preview.png IMPORT.trk")
else
  echo "hyperfine is not installed: no wall times (apt-get install hyperfine)"
fi

exit $failed

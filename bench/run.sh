#!/usr/bin/env bash
# Measures crcsmth and trkpng against their goals: instructions per run
# (callgrind, which counts the same on every run of the same binary), peak
# memory (GNU time), and wall time side by side (hyperfine, when it is
# installed); trkpng's import beside its peers (side_by_side.sh); and the
# page (page.mjs), its imports beside the native core's (page_imports.mjs).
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

# crcsmth's goals, then trkpng's: for the bundled example, then for a
# photo-like picture, then for a preview at eight times the size.
instruction_goal=300000
memory_goal_kib=1536
trkpng_instruction_goal=10000000
trkpng_memory_goal_kib=4096
photo_instruction_goal=30000000
ordered_instruction_goal=180000000
large_memory_goal_kib=8192
# A preview at 8 x read within twice what decoding its rows alone costs.
large_decode_ratio_goal=2
# A plain import of the example no more than a tenth above 2.6 million.
plain_import_goal=2860000

# The working directory of every run: the bundled 64,800-byte picture, the
# same picture stretched to a sparse 1 GiB file, and a track list.
cp "$example" "$work/small.cel"
cp "$example" "$work/big.cel"
truncate -s 1G "$work/big.cel"
list=$'SUMMER\r\nWINTER\r\nSPRING\r\n\r\n\r\n'

# The outputs of the runs below, removed before each run, so that every run
# writes its file anew (a track image that holds the bytes already is left
# as it is, which would measure less).
outputs="IMPORT.trk DITHER.trk DIFF.trk diff.png PHOTO.trk ORDERED.trk LARGE.trk out.png"

# instructions PROGRAM ARGS...: the instructions of one run.
instructions() {
  local log
  (cd "$work" && rm -f $outputs)
  log=$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$@" 2>&1 >/dev/null || true)
  sed -n 's/.*refs: *//p' <<<"$log" | tr -d ,
}

# peak_kib PROGRAM ARGS...: the largest resident size of one run, in KiB.
peak_kib() {
  local log
  (cd "$work" && rm -f $outputs)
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
# A list of 100 MB of short lines: a removal streams it, within 8 MiB.
long_list_goal_kib=8192
awk 'BEGIN { for (i = 0; i < 25000000; ++i) printf "AB\r\n";
  printf "WINTER\r\n\r\n\r\n" }' >"$work/long.lst"
(cd "$work" && cp long.lst tracks.lst)
started=$(date +%s%N)
long_peak=$(peak_kib "$program" -r winter)
long_ms=$((($(date +%s%N) - started) / 1000000))
long_verdict=ok
if ((long_peak > long_list_goal_kib)); then
  long_verdict=OVER
  failed=1
fi
printf '%-22s %-26s %9s ms %9s %6s %s\n' remove_100mb_list   "crcsmth -r winter" "$long_ms" "$long_peak" "$long_list_goal_kib"   "$long_verdict"
rm -f "$work/long.lst"

if [[ -x "$trkpng" ]]; then
  "$build/tools/draw_bench_pictures" "$work" "$example"
  (cd "$work" && "$trkpng" SMALL.trk -o preview.png &&
    "$trkpng" --scale 8 SMALL.trk -o preview8.png)
  measure_trkpng trkpng_preview SMALL.trk -o out.png
  measure_with "$plain_import_goal" "$trkpng_memory_goal_kib" trkpng_import \
    "$trkpng" preview.png -o IMPORT.trk
  measure_trkpng trkpng_import_dither --dither preview.png -o DITHER.trk
  measure_trkpng trkpng_import_diff preview.png -o DIFF.trk --diff diff.png
  # The photo has goals of instructions and time only; the large preview
  # one of memory only.
  measure_with "$photo_instruction_goal" "$large_memory_goal_kib" \
    photo_import "$trkpng" -q photo.png -o PHOTO.trk
  measure_with "$photo_instruction_goal" "$large_memory_goal_kib" \
    photo_import_dither "$trkpng" -q --dither photo.png -o PHOTO.trk
  measure_with "$ordered_instruction_goal" "$large_memory_goal_kib" \
    photo_import_ordered "$trkpng" -q --dither=ordered photo.png -o ORDERED.trk
  measure_with 1000000000 "$large_memory_goal_kib" \
    preview8_import "$trkpng" preview8.png -o LARGE.trk
  measure_with 1000000000 "$large_memory_goal_kib" \
    preview8_decode "$build/tools/decode_rows" preview8.png
  large=$(awk -v a="${counts[preview8_import]}" -v b="${counts[preview8_decode]}" \
    'BEGIN { printf "%.2f", a / b }')
  echo "8 x preview's import against decoding its rows alone, instructions:" \
    "${large}x (goal ${large_decode_ratio_goal}x)"
  awk -v r="$large" -v g="$large_decode_ratio_goal" 'BEGIN { exit !(r <= g) }' ||
    failed=1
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
  if [[ -x "$trkpng" ]]; then
    CRCSMTH_CHROMIUM=$chromium node "$root/bench/page_imports.mjs" "$build" \
      "$work" || failed=1
  fi
else
  echo "the page was not measured: it needs emscripten to be built, and" \
    "node, chromium and playwright-core (npm ci in tests/page)"
fi

# mean_of FILE NAME: the mean seconds of the run NAME in hyperfine's JSON.
mean_of() {
  python3 -c 'import json, sys
runs = json.load(open(sys.argv[1]))["results"]
print(next(r["mean"] for r in runs if r["command"] == sys.argv[2]))' "$1" "$2"
}

# ratio_within NAME A B GOAL: whether run A took at most GOAL times run B.
ratio_within() {
  local a b verdict=ok
  a=$(mean_of "$work/times.json" "$2")
  b=$(mean_of "$work/times.json" "$3")
  local ratio
  ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
  awk -v r="$ratio" -v g="$4" 'BEGIN { exit !(r <= g) }' || {
    verdict=OVER
    failed=1
  }
  printf '%-44s %6sx (goal %sx) %s\n' "$1" "$ratio" "$4" "$verdict"
}

if command -v hyperfine >/dev/null && command -v python3 >/dev/null; then
  runs=("$program -c small" "$program -c big" "cp small.cel copy.cel")
  if [[ -x "$trkpng" ]]; then
    runs+=("$trkpng SMALL.trk -o out.png"
      "$trkpng preview.png -o IMPORT.trk"
      "$trkpng --dither preview.png -o DITHER.trk"
      "$trkpng preview.png -o DIFF.trk --diff diff.png"
      "$trkpng -q photo.png -o PHOTO.trk"
      "$trkpng -q --dither photo.png -o PHOTO.trk")
  fi
  magick=()
  if convert -version 2>/dev/null | grep -q ImageMagick && [[ -x "$trkpng" ]]; then
    # The same pictures, remapped to the same palette by ImageMagick.
    cp "$root/palettes/snailrun.png" "$work/palette.png"
    magick=("convert photo.png -dither None -remap palette.png magick.png"
      "convert photo.png -dither FloydSteinberg -remap palette.png magick.png")
    runs+=("${magick[@]}")
  else
    echo "ImageMagick is not installed: no comparison with it"
  fi
  (cd "$work" && hyperfine -N --warmup 20 --runs 200 --prepare "rm -f $outputs" \
    --export-json "$work/times.json" "${runs[@]}")
  if [[ -x "$trkpng" ]]; then
    convert_run="$program -c small"
    for run in "$trkpng preview.png -o IMPORT.trk" \
      "$trkpng --dither preview.png -o DITHER.trk" \
      "$trkpng preview.png -o DIFF.trk --diff diff.png"; do
      ratio_within "${run#"$build"/} against crcsmth -c" "$run" "$convert_run" 3
    done
    for run in "$trkpng -q photo.png -o PHOTO.trk" \
      "$trkpng -q --dither photo.png -o PHOTO.trk"; do
      ratio_within "${run#"$build"/} against crcsmth -c" "$run" "$convert_run" 5
    done
    if ((${#magick[@]})); then
      ratio_within "photo, plain, against ImageMagick" \
        "$trkpng -q photo.png -o PHOTO.trk" "${magick[0]}" 0.2
      ratio_within "photo, dithered, against ImageMagick" \
        "$trkpng -q --dither photo.png -o PHOTO.trk" "${magick[1]}" 0.2
    fi
  fi
else
  echo "hyperfine or python3 is not installed: no wall times (apt-get install hyperfine)"
fi

if [[ -x "$trkpng" ]]; then
  echo
  "$root/bench/side_by_side.sh" "$build" "$work" || failed=1
fi

exit $failed

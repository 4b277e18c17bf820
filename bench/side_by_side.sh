#!/usr/bin/env bash
# trkpng's import side by side with its peers, where they are installed:
# ImageMagick's -remap, pngquant's --map (libimagequant) and PIL's
# quantize, each plain and dithered, on the benchmark's pictures (the
# bundled example as RGB, a photo-like picture, an antialiased drawing in a
# paint program's own colours, the same drawing with alpha, and flat areas
# near and between entries). For each: the wall time (hyperfine), the
# instructions (callgrind), the peak memory, and how well the result
# stands for the source (tools/measure_import): the mean CIE76 distance,
# the same after a 4 x 4 blur, and the dots in flat areas within 2.3 of an
# entry, and in other flat areas. The peers get the drawing with alpha
# blended over black, as trkpng blends it, since they would keep the alpha.
# Goals: trkpng's plain error the lowest of all, and its dithered blurred
# error too but on the flat areas, where it takes each colour within 2.3
# of an entry as that entry rather than mix it nearer; and there no dot
# where a flat area lies within 2.3 of an entry.
# Usage: bench/side_by_side.sh BUILD-DIRECTORY FOLDER (with the pictures
# of tools/draw_bench_pictures)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
trkpng=$build/trkpng
measure=$build/tools/measure_import
cp "$root/palettes/snailrun.png" "$work/palette.png"

# The peers that are here.
magick=""
for candidate in magick convert; do
  if command -v "$candidate" >/dev/null &&
     "$candidate" -version 2>/dev/null | grep -q ImageMagick; then
    magick=$(command -v "$candidate")
    break
  fi
done
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null &&
     "$candidate" -c 'import PIL' 2>/dev/null; then
    python=$(command -v "$candidate")
    break
  fi
done
pngquant=$(command -v pngquant || true)
[[ -n $magick ]] || echo "ImageMagick is not installed: left out (apt-get install imagemagick)"
[[ -n $pngquant ]] || echo "pngquant is not installed: left out (apt-get install pngquant)"
[[ -n $python ]] || echo "PIL is not installed: left out (apt-get install python3-pil)"
timed=0
if command -v hyperfine >/dev/null && command -v python3 >/dev/null; then
  timed=1
else
  echo "hyperfine is not installed: no wall times (apt-get install hyperfine)"
fi

# The runs: a name, then the command, @IN@ and @OUT@ standing for the
# source and the result (a .trk for trkpng, a .png for the others).
runs=("trkpng|$trkpng -q @IN@ -o @OUT@"
  "trkpng --dither|$trkpng -q --dither @IN@ -o @OUT@"
  "trkpng --dither=ordered|$trkpng -q --dither=ordered @IN@ -o @OUT@")
if [[ -n $magick ]]; then
  runs+=("ImageMagick|$magick @IN@ -dither None -remap palette.png @OUT@"
    "ImageMagick FS|$magick @IN@ -dither FloydSteinberg -remap palette.png @OUT@")
fi
if [[ -n $pngquant ]]; then
  runs+=("pngquant|$pngquant --map palette.png --nofs --force --output @OUT@ @IN@"
    "pngquant FS|$pngquant --map palette.png --force --output @OUT@ @IN@")
fi
if [[ -n $python ]]; then
  runs+=("PIL|$python $root/bench/pil_remap.py @IN@ palette.png @OUT@ none"
    "PIL FS|$python $root/bench/pil_remap.py @IN@ palette.png @OUT@ fs")
fi

failed=0
printf '%-14s %-24s %8s %12s %8s %7s %8s %13s %13s\n' picture tool "wall ms" \
  instructions "peak KiB" "mean E" "blurred" "near dots" "other dots"
number=0
for picture in example photo drawing drawing_alpha flat; do
  number=$((number + 1))
  best_plain=1000
  best_dithered=1000
  declare -A plain_error=() blurred=()
  for index in "${!runs[@]}"; do
    run=${runs[$index]}
    name=${run%%|*}
    command=${run#*|}
    input=$picture.png
    if [[ $name != trkpng* && $picture == drawing_alpha ]]; then
      input=drawing_black.png
    fi
    # Each picture's and tool's track a name of its own, which only the
    # same run writes again, with the same bytes.
    output=out.png
    [[ $name == trkpng* ]] && output=T${number}${index}.trk
    command=${command//@IN@/$input}
    command=${command//@OUT@/$output}
    (cd "$work" && $command >/dev/null 2>&1)
    result=$work/out.png
    if [[ $name == trkpng* ]]; then
      (cd "$work" && "$trkpng" -q --force "$output" -o out.png)
    fi
    read -r mean blur near near_of other other_of < <(
      "$measure" "$work/$picture.png" "$result")
    # Every process the run starts, as a shell's stand-in starts the tool.
    count=$(cd "$work" && valgrind --tool=callgrind --trace-children=yes \
      --callgrind-out-file=/dev/null $command 2>&1 >/dev/null |
      sed -n 's/.*refs: *//p' | tr -d , | awk '{ sum += $1 } END { print sum }')
    peak=$(cd "$work" && /usr/bin/time -f %M $command 2>&1 >/dev/null |
      tail -n 1)
    wall=-
    if ((timed)); then
      (cd "$work" && hyperfine -N --warmup 3 --runs 20 \
        --export-json "$work/side.json" "$command" >/dev/null 2>&1)
      wall=$(python3 -c 'import json, sys
print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000))' \
        "$work/side.json")
    fi
    printf '%-14s %-24s %8s %12s %8s %7s %8s %13s %13s\n' "$picture" "$name" \
      "$wall" "$count" "$peak" "$mean" "$blur" "$near/$near_of" \
      "$other/$other_of"
    plain_error[$name]=$mean
    blurred[$name]=$blur
    if [[ $name != trkpng* ]]; then
      if [[ $name == *FS ]]; then
        best_dithered=$(awk -v a="$best_dithered" -v b="$blur" \
          'BEGIN { print (b < a ? b : a) }')
      else
        best_plain=$(awk -v a="$best_plain" -v b="$mean" \
          'BEGIN { print (b < a ? b : a) }')
      fi
    fi
    if [[ $name == "trkpng --dither"* ]] && ((near > 0)); then
      echo "  OVER: $name leaves $near dots in flat areas near an entry"
      failed=1
    fi
  done
  awk -v t="${plain_error[trkpng]}" -v p="$best_plain" \
    -v d="${blurred[trkpng --dither]}" -v q="$best_dithered" \
    -v flat="$([[ $picture == flat ]] && echo 1 || echo 0)" 'BEGIN {
    blurred_ok = flat || d <= q
    printf "  %s: plain error %s against the peers %s (%s), dithered blurred %s against %s (%s)\n",
      "'"$picture"'", t, p, (t <= p ? "ok" : "OVER"), d, q,
      (flat ? "no goal here" : blurred_ok ? "ok" : "OVER")
    exit !(t <= p && blurred_ok) }' || failed=1
done
exit $failed

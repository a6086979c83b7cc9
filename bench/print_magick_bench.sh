#!/bin/sh
# ImageMagick doing the picture work of the same print: each of the first COUNT pictures of
# FOLDER turned upright and cut to the photo's shape (what the print embeds), written as JPEG
# at the quality of the PDF's image streams, one picture at a time. The time per page of four
# as "JXBENCH seconds_per_page=...".
#   print_magick_bench.sh FOLDER COUNT OUTDIR GEOMETRY
set -eu
folder=$1
count=$2
out=$3
geometry=$4
mkdir -p "$out"
rm -f "$out"/*.jpg
files=$(ls "$folder"/*.jpg | head -n "$count")
start=$(date +%s.%N)
# shellcheck disable=SC2086
mogrify -path "$out" -rotate 90 -gravity center -crop "$geometry+0+0" +repage -quality 94 $files
end=$(date +%s.%N)
written=$(ls "$out"/*.jpg | wc -l)
echo "pictures=$written"
awk -v s="$start" -v e="$end" -v n="$count" \
  'BEGIN { printf "JXBENCH seconds=%.6f\nJXBENCH seconds_per_page=%.6f\n", e - s, (e - s) / int((n + 3) / 4) }'

#!/bin/sh
# ImageMagick's own timing of "read FILE, -resize GEOMETRY": its best time per iteration over
# the thread counts -bench tries, as "JXBENCH seconds=...", and the resulting size.
#   picture_magick_bench.sh FILE GEOMETRY
set -eu
file=$1
geometry=$2
convert "$file" -resize "$geometry" -format 'size=%wx%h\n' info:-
convert -bench 3 "$file" -resize "$geometry" null: 2>&1 |
  awk '/Performance/ { for (i = 1; i <= NF; i++) if ($i ~ /ips$/) { v = $i + 0; if (v > best) best = v } }
       END { if (best > 0) printf "JXBENCH seconds=%.6f\n", 1 / best; else exit 1 }'

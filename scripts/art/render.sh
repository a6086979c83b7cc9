#!/usr/bin/env bash
# Regenerates the artwork of res/: the SVG pictures, then the PNGs rendered from their sources
# at the size their names give (32 where the name gives none). Run once; the output is checked in.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
res="$here/../../res"
python3 "$here/make_svgs.py"
tool=$(mktemp -d)/render_png
g++ -std=c++17 -fPIC -O1 "$here/render_png.cpp" -o "$tool" $(pkg-config --cflags --libs Qt5Gui Qt5Svg)
render() { mkdir -p "$(dirname "$res/$2")"; "$tool" "$here/png-src/$1" "$res/$2" "$3" "$4"; }
render Icon/Veltrabox64.svg Icon/Veltrabox64.png 64 64
render Icon/GlimmoraShows32.svg Icon/GlimmoraShows32.png 32 32
render Icon/GlimmoraTools32.svg Icon/GlimmoraTools32.png 32 32
render Icon/MultiLanguage64.svg Icon/MultiLanguage64.png 64 64
render Icon/Default.svg Icon/Default.png 32 32
render Icon/English.svg Icon/English.png 32 32
render Icon/FolderLang.svg Icon/FolderLang.png 32 32
render Icon/OK.svg Icon/OK.png 32 32
render Icon/Cfg128.svg Icon/Cfg128.png 128 128
render Icon/DLArrow64.svg Icon/DLArrow64.png 64 64
render Icon/Download32.svg Icon/Download32.png 32 32
render Icon/JXLogo.svg Icon/JXLogo.png 64 64
render Icon/Folder32.svg Icon/Folder32.png 32 32
render Icon/FolderOpen32.svg Icon/FolderOpen32.png 32 32
render GUI/Info96.svg GUI/Info96.png 96 96
for src in "$here"/png-src/GUI/*.svg; do
  name=$(basename "$src" .svg)
  [ "$name" = Info96 ] || render "GUI/$name.svg" "GUI/$name.png" 32 32
done
for src in "$here"/png-src/Format/*.svg; do
  name=$(basename "$src" .svg)
  render "Format/$name.svg" "Format/$name.png" 128 128
done
render LoadImageList.svg LoadImageList.png 128 128
render PNG/VX32.svg PNG/VX32.png 32 32
render PNG/128/VX.svg PNG/128/VX.png 128 128
render PNG/128/Modules.svg PNG/128/Modules.png 128 128
render PNG/128/VX.svg Splash/VX.png 480 480
render UpdateLeft.svg UpdateLeft.png 241 501
# The loading animation: the first frame turned by a twelfth of a turn each step (ImageMagick).
frames=$(dirname "$tool")/frames
mkdir -p "$frames"
"$tool" "$here/png-src/Loading.svg" "$frames/base.png" 48 48
for i in $(seq 0 11); do
  convert "$frames/base.png" -background none -virtual-pixel transparent -distort SRT $((i * 30)) \
    "$frames/f$(printf %02d "$i").png"
done
convert -delay 8 -loop 0 -dispose background "$frames"/f*.png "$res/Loading.gif"
rm -rf "$(dirname "$tool")"

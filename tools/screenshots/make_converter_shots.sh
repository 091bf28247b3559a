#!/usr/bin/env bash
# Makes docs/images/converter-page.png: the page the converter writes for a picture of ours, rendered by headless
# Chromium. Needs a built tree (build/), xvfb-run, ImageMagick, chromium.
#   tools/screenshots/make_converter_shots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$top/docs/images"

# A small picture of our own: a sunset of gradients and shapes.
convert -size 120x72 gradient:'#ff9a3c'-'#3b1c6e' \
    -fill '#ffe066' -draw 'circle 60,44 60,26' \
    -fill '#1d2b53' -draw 'rectangle 0,52 119,71' \
    -fill '#2e8b57' -draw 'polygon 0,52 22,38 44,52' -draw 'polygon 70,52 96,34 119,52' \
    -type TrueColor "BMP3:$work/sunset.bmp"

flags=$(pkg-config --cflags Qt6Widgets)
libs="$(pkg-config --libs Qt6Widgets Qt6Sql libpng) -ljpeg -ldeflate -lz"
g++ -std=c++20 -fPIC -O1 -I"$top/src" $flags "$top/tools/screenshots/converter_driver.cpp" \
    "$build/src/libmarquetrix_forms.a" "$build/src/libmarquetrix_widgets.a" "$build/src/libmarquetrix_core.a" \
    $libs -o "$work/driver"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    QT_QPA_PLATFORM=xcb '$work/driver' '$work/sunset.bmp' '$work/page.htm' 6 &
    sleep 4
    import -window root '$work/screen.png'
    wait"
convert "$work/screen.png" -crop 529x401+0+0 +repage "$work/panel.png"

chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1400,700 \
    --screenshot="$top/docs/images/converter-page.png" "file://$work/page.htm" 2>/dev/null
echo "wrote docs/images/converter-page.png"

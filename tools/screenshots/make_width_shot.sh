#!/usr/bin/env bash
# Makes docs/images/converter-width.png: the converter panel after converting a 1200 x 720 picture of ours at a width
# of 60 cells, so that the size text shows the page's size in cells. Needs a built tree (build/), xvfb-run and
# ImageMagick.
#   tools/screenshots/make_width_shot.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$top/docs/images"

convert -size 1200x720 gradient:'#ff9a3c'-'#3b1c6e' \
    -fill '#ffe066' -draw 'circle 600,440 600,260' \
    -fill '#1d2b53' -draw 'rectangle 0,520 1199,719' \
    -fill '#2e8b57' -draw 'polygon 0,520 220,380 440,520' -draw 'polygon 700,520 960,340 1199,520' \
    -type TrueColor "$work/sunset.png"

flags=$(pkg-config --cflags Qt6Widgets)
libs="$(pkg-config --libs Qt6Widgets Qt6Sql libpng) -ljpeg -ldeflate -lz"
g++ -std=c++20 -fPIC -O1 -I"$top/src" $flags "$top/tools/screenshots/converter_driver.cpp" \
    "$build/src/libmarquetrix_forms.a" "$build/src/libmarquetrix_widgets.a" "$build/src/libmarquetrix_core.a" \
    $libs -lpng -ljpeg -o "$work/driver"

unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 '$work/driver' '$work/sunset.png' '$work/page.htm' 5 60 &
    sleep 4
    import -window root '$work/screen.png'
    wait"
convert "$work/screen.png" -crop 529x401+0+0 +repage "$top/docs/images/converter-width.png"
echo "wrote docs/images/converter-width.png"

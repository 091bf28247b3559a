#!/usr/bin/env bash
# Makes docs/images/shot-art.png and data/help/images/art.png: the window with the text-art panel in front, showing a
# photograph-like landscape of our own (make_lake_photo.py) in full colour with all symbols, under Xvfb with the real
# X11 platform. Needs a build with -DMARQUETRIX_SCREENSHOTS=ON (target marquetrix-art-shot), Xvfb and python3 with
# numpy and PIL.
#   tools/screenshots/make_art_panel_shot.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$top/docs/images" "$top/data/help/images"

/usr/bin/python3 "$top/tools/screenshots/make_lake_photo.py" "$work/lake.png"
# The program's own look, whatever the desktop of the machine that takes the picture.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$build/tools/screenshots/marquetrix-art-shot" --width 80 --symbols 3 --colors 3 "$work/lake.png" \
    "$top/docs/images/shot-art.png"
cp "$top/docs/images/shot-art.png" "$top/data/help/images/art.png"
echo "wrote docs/images/shot-art.png and data/help/images/art.png"

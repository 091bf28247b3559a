#!/usr/bin/env bash
# Takes the screenshots of the README and the help document: builds the screenshot driver, runs it on a virtual X
# display with the real X11 platform, and writes docs/images/shot-*.png, docs/images/gallery-menu.png,
# docs/images/gallery-large-*.png and data/help/images/*.png.
#   tools/screenshots/take.sh            (BUILD_DIR=... to use another build folder, JOBS=... for the build)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}
jobs=${JOBS:-2}

cmake -S "$top" -B "$build" -G Ninja -DMARQUETRIX_SCREENSHOTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target marquetrix-screenshots marquetrix_data

mkdir -p "$top/docs/images" "$top/data/help/images"
# The program's own look, whatever the desktop of the machine that takes the pictures.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$build/tools/screenshots/marquetrix-screenshots" \
    --app-dir "$build/app" --docs "$top/docs/images" --help "$top/data/help/images"

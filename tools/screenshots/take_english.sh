#!/usr/bin/env bash
# The main window in English for the README: starts the built program on a virtual X display with
# MARQUETRIX_LANG=en, waits until the splash has faded, and grabs the main window into docs/images/shot-main-en.png.
#   tools/screenshots/take_english.sh      (BUILD_DIR=... to use another build folder)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}
out=$top/docs/images/shot-main-en.png

unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -eu
    MARQUETRIX_LANG=en QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$1" &
    program=$!
    trap "kill $program 2>/dev/null || true" EXIT
    sleep 5
    # The main window is the program window of its size; the splash is gone by now.
    for id in $(xdotool search --onlyvisible --pid "$program"); do
        if xwininfo -id "$id" | grep -q "Width: 705"; then
            import -window "$id" "$2"
            exit 0
        fi
    done
    echo "no main window found" >&2
    exit 1' take_english "$build/app/Marquetrix" "$out"
echo "wrote $out"

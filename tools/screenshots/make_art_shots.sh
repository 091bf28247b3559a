#!/usr/bin/env bash
# Makes the text-art pictures of the README: one photograph-like picture of our own (make_lake_photo.py) as the
# converter's terminal page, as monochrome ASCII art and as colour block art, each run in a tmux pane 80 characters
# wide, captured with its colours (capture-pane -e) and drawn into docs/images/art-*.png; and the window with the
# text-art panel under Xvfb (docs/images/shot-art.png, data/help/images/art.png). Needs a build with
# -DMARQUETRIX_SCREENSHOTS=ON, tmux, Xvfb and python3 with numpy and PIL.
#   tools/screenshots/make_art_shots.sh [BUILD_DIR]
# RENDER names the program that draws a capture (default render_ansi.py beside this script; a renderer that draws
# block elements as exact cell fractions gives truer blocks).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
render=${RENDER:-$top/tools/screenshots/render_ansi.py}
work=$(mktemp -d)
socket="mqx-art-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$top/docs/images" "$top/data/help/images"

/usr/bin/python3 "$top/tools/screenshots/make_lake_photo.py" "$work/lake.png"
cp "$work/lake.png" "$top/docs/images/art-photo.png"
tool="$build/app/marquetrix-tool"

capture() { # NAME COMMAND...
    local name=$1
    shift
    tmux -L "$socket" new-session -d -x 80 -y 27 -s "$name" "$(printf '%q ' "$@"); sleep 30"
    sleep 2
    tmux -L "$socket" capture-pane -t "$name" -e -p >"$work/$name.txt"
    tmux -L "$socket" kill-session -t "$name"
    /usr/bin/python3 "$render" "$work/$name.txt" "$top/docs/images/art-$name.png"
    echo "wrote docs/images/art-$name.png"
}

# 40 cells of two characters each: the same 80 columns as the art.
capture page "$tool" html "$work/lake.png" - --format ansi --columns 40
capture ascii "$tool" art "$work/lake.png" --width 80 --colors none --symbols ascii
capture blocks "$tool" art "$work/lake.png" --width 80 --colors full --symbols blocks

unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$build/tools/screenshots/marquetrix-art-shot" --width 80 --symbols 3 --colors 3 "$work/lake.png" \
    "$top/docs/images/shot-art.png"
cp "$top/docs/images/shot-art.png" "$top/data/help/images/art.png"
echo "wrote docs/images/shot-art.png and data/help/images/art.png"

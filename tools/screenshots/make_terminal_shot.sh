#!/usr/bin/env bash
# Makes docs/images/terminal-ansi.png: `marquetrix-tool html PICTURE - --format ansi` run in a tmux pane, the pane
# captured with its colours (capture-pane -e) and drawn by render_ansi.py. Needs a built tool, tmux and ImageMagick.
#   tools/screenshots/make_terminal_shot.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
socket="mqx-shot-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$top/docs/images"

# The sunset of the converter's screenshots, drawn here, with a transparent corner to show the background blend.
convert -size 240x144 gradient:'#ff9a3c'-'#3b1c6e' \
    -fill '#ffe066' -draw 'circle 120,88 120,52' \
    -fill '#1d2b53' -draw 'rectangle 0,104 239,143' \
    -fill '#2e8b57' -draw 'polygon 0,104 44,76 88,104' -draw 'polygon 140,104 192,68 239,104' \
    -alpha set -region 60x40+0+0 -alpha transparent +region "PNG32:$work/sunset.png"

# A 124 x 40 terminal: 62 cells across by default (half its width).
tmux -L "$socket" new-session -d -x 124 -y 40 -s shot \
    "'$build/app/marquetrix-tool' html '$work/sunset.png' - --format ansi --back-color 202020; sleep 30"
sleep 2
tmux -L "$socket" capture-pane -t shot -e -p >"$work/capture.txt"
python3 "$top/tools/screenshots/render_ansi.py" "$work/capture.txt" "$top/docs/images/terminal-ansi.png"
echo "wrote docs/images/terminal-ansi.png"

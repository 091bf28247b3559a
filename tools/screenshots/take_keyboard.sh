#!/usr/bin/env bash
# Screenshots of the window by keyboard, taken from the real program on a virtual X display with a window manager:
# the focus after Tab on the converter, the group bar with the keyboard's frame, a TOIlet banner, and the Chinese
# open dialog. Keys and clicks go in through xdotool; the pictures come from `import`.
#   tools/screenshots/take_keyboard.sh          (BUILD_DIR=... for another build folder, OUT=... for another folder)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$top/build}
out=${OUT:-$top/docs/images}
display=${SHOT_DISPLAY:-:57}

for tool in Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "take_keyboard.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$build/app/Marquetrix" ] || { echo "take_keyboard.sh: build Marquetrix first" >&2; exit 1; }
mkdir -p "$out"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
QT_QPA_PLATFORM=xcb MARQUETRIX_LANG=zh LANG=zh_CN.UTF-8 "$build/app/Marquetrix" >/dev/null 2>&1 &
pids+=($!)
# The splash fades within three seconds of the main window.
sleep 5
window=$(xdotool search --sync --onlyvisible --name '^Marquetrix$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
read -r left top < <(xdotool getwindowgeometry "$window" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')

click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; sleep 0.4; }
keys() { xdotool key --delay 120 "$@"; sleep 0.4; }
shot() { import -window root -crop "705x465+${left}+${top}" +repage "$out/$1"; }

# The converter by its group-bar item, then Tab from the picture's path box: the focus stays on the converter.
click 70 302
click 300 75
keys Tab Tab
shot shot-tab-focus.png

# Shift+Tab from the converter's first control reaches the group bar, on the item last clicked (图像到HTML); Down moves
# its frame to 艺术字符.
click 300 75
keys shift+Tab
keys Down
shot shot-groupbar-focus.png

# Enter chooses the banner maker; Tab reaches its text box, then the font list, where typing picks smblock.
keys Return Tab
xdotool type --delay 80 "Marquetrix"
keys Tab
xdotool type --delay 80 "smblock"
keys Tab space
xdotool mousemove $((left + 700)) $((top + 460))
shot shot-banner-toilet.png

# The converter's open dialog, in Chinese.
click 70 302
click 442 75
sleep 1.5
import -window root "$out/shot-file-dialog-zh.png"
xdotool key Escape

#!/usr/bin/env bash
# Makes docs/images/art-page.png, art-ascii.png and art-blocks.png: one picture drawn by this script as the
# converter's letters (`html --format ansi`), as monochrome ASCII art and as colour block art, each 72 characters
# wide, drawn by render_ansi.py as a terminal shows it; art-16.png, the same picture in 16 colours; art-fitted.png,
# the evening photo fitted to a 100 x 30 terminal; art-frames.png, the frames of a small animation side by side.
# Needs a built tool, ImageMagick and python3 with PIL and numpy.
#   tools/screenshots/make_art_shots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
tool="$build/app/marquetrix-tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$top/docs/images"

# A photo-like scene: a sunset sky, a sun, hills and a lake, softened so that it has the gradients of a photograph.
convert -size 480x320 gradient:'#ffb35c'-'#2a1650' \
    -fill '#fff1a8' -draw 'circle 300,170 300,128' \
    -fill '#1f4d3a' -draw 'polygon 0,220 90,150 170,200 260,140 360,210 480,160 480,320 0,320' \
    -fill '#10243d' -draw 'rectangle 0,250 479,319' \
    -fill '#f0a050' -draw 'rectangle 270,256 330,262' -draw 'rectangle 282,270 318,275' \
    -blur 0x1.5 -attenuate 0.3 +noise Gaussian "PNG24:$work/scene.png"

"$tool" html "$work/scene.png" - --format ansi --columns 36 >"$work/page.txt"
"$tool" art "$work/scene.png" --width 72 --symbols ascii >"$work/ascii.txt"
"$tool" art "$work/scene.png" --width 72 --symbols blocks+braille+ascii --colors full >"$work/blocks.txt"
"$tool" art "$work/scene.png" --width 72 --colors 16 >"$work/16.txt"

# What a 100 x 30 terminal shows of a photograph: the picture's shape kept within its columns and rows but one.
python3 "$top/tools/screenshots/make_lake_photo.py" "$work/lake.png" 1600 1000
"$tool" art "$work/lake.png" --size 100x29 --colors full >"$work/fitted.txt"

for shot in page ascii blocks 16 fitted; do
    python3 "$top/tools/screenshots/render_ansi.py" "$work/$shot.txt" "$top/docs/images/art-$shot.png"
done

# A ball bouncing over a meadow, four frames; the tool writes every frame with --frames, a blank line between.
python3 - "$work/ball.gif" <<'PY'
import sys
from PIL import Image, ImageDraw
frames = []
for i, y in enumerate([10, 30, 48, 30]):
    frame = Image.new("RGB", (160, 80), (30, 40, 90))
    draw = ImageDraw.Draw(frame)
    draw.rectangle((0, 64, 160, 80), fill=(40, 140, 60))
    draw.ellipse((20 + i * 35, y, 38 + i * 35, y + 18), fill=(250, 200, 40))
    frames.append(frame)
frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], duration=120, loop=0)
PY
"$tool" art "$work/ball.gif" --frames --width 30 --colors full >"$work/animation.txt"
awk -v dir="$work" 'BEGIN { n = 0 } /^$/ { n++; next } { print > (dir "/frame" n ".txt") }' "$work/animation.txt"
shots=()
for part in "$work"/frame*.txt; do
    python3 "$top/tools/screenshots/render_ansi.py" "$part" "${part%.txt}.png"
    shots+=("${part%.txt}.png")
done
convert "${shots[@]}" -bordercolor '#808080' -border 2 +append "$top/docs/images/art-frames.png"
echo "wrote docs/images/art-page.png, art-ascii.png, art-blocks.png, art-16.png, art-fitted.png, art-frames.png"

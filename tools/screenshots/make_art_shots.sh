#!/usr/bin/env bash
# Makes docs/images/art-page.png, art-ascii.png and art-blocks.png: one picture drawn by this script as the
# converter's letters (`html --format ansi`), as monochrome ASCII art and as colour block art, each 72 characters
# wide, drawn by render_ansi.py as a terminal shows it. Needs a built tool and ImageMagick.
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
"$tool" art "$work/scene.png" --width 72 --symbols all --colors full >"$work/blocks.txt"
for shot in page ascii blocks; do
    python3 "$top/tools/screenshots/render_ansi.py" "$work/$shot.txt" "$top/docs/images/art-$shot.png"
done
echo "wrote docs/images/art-page.png, art-ascii.png, art-blocks.png"

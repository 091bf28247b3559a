#!/usr/bin/env bash
# The window's resident memory while its converter turns a photo-like 4000 x 3000 picture into a page, at its own
# size and at 200 cells across: the peak of each step over the idle panel, for the PNG, the JPEG and the bitmap.
# Target: every conversion at most 64 MB over idle.
#
#   bench/html/window_memory.sh [BUILD_DIR]     (needs ImageMagick's convert for the pictures)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
program="$build/bench/converter_memory"
work="$build/bench-html"
mkdir -p "$work/window-out"
[ -x "$program" ] || { echo "build converter_memory first (MARQUETRIX_BENCH=ON): $program" >&2; exit 1; }
command -v convert >/dev/null || { echo "needs ImageMagick's convert" >&2; exit 1; }

photo="$work/photo-4000x3000"
"$here/../photo.sh" "$photo" 4000x3000

limit_kb=$((64 * 1024))
status=0
printf '| picture | idle MB | preview MB over idle | own size MB over idle | 200 cells MB over idle |\n'
printf '|---|---|---|---|---|\n'
for kind in png jpg bmp; do
    result=$(QT_QPA_PLATFORM=offscreen "$program" "$photo.$kind" "$work/window-out")
    value() { echo "$result" | awk -v k="$1" '$1 == k { print $2 }'; }
    mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
    printf '| %s | %s | %s | %s | %s |\n' "$kind" "$(mb "$(value idle_kb)")" \
        "$(mb "$(value preview_peak_over_idle_kb)")" "$(mb "$(value convert_0_peak_over_idle_kb)")" \
        "$(mb "$(value convert_200_peak_over_idle_kb)")"
    for step in convert_0_peak_over_idle_kb convert_200_peak_over_idle_kb; do
        [ "$(value "$step")" -le "$limit_kb" ] || { echo "$kind: $step above 64 MB" >&2; status=1; }
    done
done
rm -f "$work"/window-out/page-*.htm
exit $status

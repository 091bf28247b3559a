#!/usr/bin/env bash
# Times `marquetrix-tool html --columns 200` on a photo-like 4000 x 3000 picture saved as PNG and as JPEG (quality 90)
# against jp2a and img2txt making HTML of the same width from the same files. Whole processes, output to stdout,
# interleaved round by round with the order turning, medians of wall-clock time. Then the peak memory of the tool
# (/usr/bin/time -v) on the same picture as a plain 24-bit bitmap, and on the PNG and the JPEG.
#
#   bench/html/columns_bench.sh [BUILD_DIR]
#   ROUNDS=11      rounds per file
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
tool="$build/app/marquetrix-tool"
rounds=${ROUNDS:-11}
work="$build/bench-html-columns"
mkdir -p "$work"
[ -x "$tool" ] || { echo "build marquetrix-tool first: $tool" >&2; exit 1; }
for program in jp2a img2txt convert bc; do
    command -v "$program" >/dev/null || { echo "needs $program (jp2a, caca-utils, imagemagick, bc)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

photo="$work/photo"
"$here/../photo.sh" "$photo" 4000x3000

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timed() {
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo "$end - $start" | bc -l
}

echo "$rounds rounds; medians of wall-clock seconds, output to stdout (thrown away)"
echo
echo "| file | tool | jp2a | img2txt | tool/jp2a | tool/img2txt |"
echo "|---|---|---|---|---|---|"
for ext in png jpg; do
    file="$photo.$ext"
    names=(tool jp2a img2txt)
    for name in "${names[@]}"; do : >"$work/times-$name"; done
    for ((round = 0; round < rounds; ++round)); do
        for ((i = 0; i < 3; ++i)); do
            name=${names[$(((i + round) % 3))]}
            case $name in
            tool) timed "$tool" html "$file" - --columns 200 >>"$work/times-tool" ;;
            jp2a) timed jp2a --width=200 --html --colors "$file" >>"$work/times-jp2a" ;;
            img2txt) timed img2txt -W 200 -f html "$file" >>"$work/times-img2txt" ;;
            esac
        done
    done
    t=$(median <"$work/times-tool")
    j=$(median <"$work/times-jp2a")
    c=$(median <"$work/times-img2txt")
    printf '| %s | %.3f | %.3f | %.3f | %.2f | %.2f |\n' "$ext" "$t" "$j" "$c" "$(echo "$t / $j" | bc -l)" \
        "$(echo "$t / $c" | bc -l)"
done

echo
echo "| file | tool peak MB at 200 columns |"
echo "|---|---|"
for ext in bmp png jpg; do
    peak=0
    for ((i = 0; i < 3; ++i)); do
        kb=$(/usr/bin/time -v "$tool" html "$photo.$ext" - --columns 200 2>&1 >/dev/null |
            awk -F': ' '/Maximum resident/ { print $2 }')
        [ "$kb" -gt "$peak" ] && peak=$kb
    done
    printf '| %s | %.1f |\n' "$ext" "$(echo "$peak / 1024" | bc -l)"
done

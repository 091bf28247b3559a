#!/usr/bin/env bash
# Times `marquetrix-tool art --width 160 --colors full --symbols all` on a photo-like 4000 x 3000 picture saved as PNG
# and as JPEG (quality 90) against `chafa --colors full -s 160x` on the same files. Whole processes, output to stdout,
# interleaved round by round with the order turning, medians of wall-clock time; then the peak memory of both
# (/usr/bin/time -v, the largest of three runs).
#
#   bench/art/speed.sh [BUILD_DIR]
#   ROUNDS=7      rounds per file
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
tool="$build/app/marquetrix-tool"
rounds=${ROUNDS:-7}
work="$build/bench-art-speed"
mkdir -p "$work"
[ -x "$tool" ] || { echo "build marquetrix-tool first: $tool" >&2; exit 1; }
for program in chafa convert bc; do
    command -v "$program" >/dev/null || { echo "needs $program (chafa, imagemagick, bc)" >&2; exit 1; }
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
ours() { "$tool" art "$1" --width 160 --colors full --symbols all; }
peer() { chafa --colors full -s 160x "$1"; }

echo "$rounds rounds; medians of wall-clock seconds, output to stdout (thrown away)"
echo
echo "| file | tool s | chafa s | tool/chafa | tool peak MB | chafa peak MB |"
echo "|---|---|---|---|---|---|"
for ext in png jpg; do
    file="$photo.$ext"
    : >"$work/times-tool"
    : >"$work/times-chafa"
    for ((round = 0; round < rounds; ++round)); do
        if ((round % 2 == 0)); then
            timed ours "$file" >>"$work/times-tool"
            timed peer "$file" >>"$work/times-chafa"
        else
            timed peer "$file" >>"$work/times-chafa"
            timed ours "$file" >>"$work/times-tool"
        fi
    done
    t=$(median <"$work/times-tool")
    c=$(median <"$work/times-chafa")
    peaks=()
    for run in ours peer; do
        peak=0
        for ((i = 0; i < 3; ++i)); do
            kb=$( { /usr/bin/time -v bash -c "$(declare -f ours peer); tool='$tool'; $run '$file'" >/dev/null; } 2>&1 |
                awk -F': ' '/Maximum resident/ { print $2 }')
            [ "$kb" -gt "$peak" ] && peak=$kb
        done
        peaks+=("$peak")
    done
    printf '| %s | %.3f | %.3f | %.2f | %.1f | %.1f |\n' "$ext" "$t" "$c" "$(echo "$t / $c" | bc -l)" \
        "$(echo "${peaks[0]} / 1024" | bc -l)" "$(echo "${peaks[1]} / 1024" | bc -l)"
done

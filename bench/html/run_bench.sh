#!/usr/bin/env bash
# Times `marquetrix-tool html` on photo-like pictures against writing the same number of bytes with dd, and against
# jp2a and img2txt making HTML of the same picture. Whole processes, interleaved round by round, medians.
# Also the peak memory of the tool (/usr/bin/time -v).
#
#   bench/html/run_bench.sh [BUILD_DIR]
#   ROUNDS=11      rounds per picture size
#   OUT_DIR=...    where the pages are written (default: the work folder on disk; try a tmpfs such as /dev/shm)
#   SIZES="1920x1080 4000x3000"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
tool="$build/app/marquetrix-tool"
rounds=${ROUNDS:-11}
sizes=${SIZES:-"1920x1080 4000x3000"}
work="$build/bench-html"
out=${OUT_DIR:-$work/out}
mkdir -p "$work" "$out"

[ -x "$tool" ] || { echo "build marquetrix-tool first: $tool" >&2; exit 1; }

# The programs we compare with, from Debian.
missing=()
command -v jp2a >/dev/null || missing+=(jp2a)
command -v img2txt >/dev/null || missing+=(caca-utils)
[ -x /usr/bin/time ] || missing+=(time)
command -v convert >/dev/null || missing+=(imagemagick)
command -v bc >/dev/null || missing+=(bc)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One timed run of a command line in seconds (wall clock of the whole process).
timed() {
    local start end
    start=$EPOCHREALTIME
    bash -c "$1" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo "$end - $start" | bc -l
}

echo "Pages written to: $out ($(df --output=fstype "$out" | tail -1)); $rounds rounds; medians in seconds"
echo
echo "| picture | page bytes | tool | dd | dd+fdatasync | jp2a | img2txt | tool/dd | tool/(dd+fdatasync) | tool/jp2a | tool/img2txt | tool peak MB | decoded MB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for size in $sizes; do
    w=${size%x*}
    h=${size#*x}
    bmp="$work/photo-$size.bmp"
    png="$work/photo-$size.png"
    "$here/../photo.sh" "$work/photo-$size" "$size"
    rm -f "$out/tool.htm"
    "$tool" html "$bmp" "$out/tool.htm"
    bytes=$(stat -c %s "$out/tool.htm")

    declare -A cmd=(
        [tool]="'$tool' html '$bmp' '$out/tool.htm'"
        [dd]="dd if=/dev/zero of='$out/dd.htm' bs=4M iflag=count_bytes count=$bytes status=none"
        [ddsync]="dd if=/dev/zero of='$out/ddsync.htm' bs=4M iflag=count_bytes count=$bytes conv=fdatasync status=none"
        [jp2a]="jp2a --size=${w}x${h} --html --colors --output='$out/jp2a.htm' '$png'"
    )
    names=(tool dd ddsync jp2a)
    # The targets compare with img2txt on the HD picture only.
    if [ "$size" == "1920x1080" ]; then
        cmd[img2txt]="img2txt -W $w -H $h -d none -f html '$bmp' > '$out/img2txt.htm'"
        names+=(img2txt)
    fi
    for name in "${names[@]}"; do : >"$work/times-$name"; done
    for ((round = 0; round < rounds; ++round)); do
        # Interleaved, and the order turns each round so no program always runs after the same one.
        for ((i = 0; i < ${#names[@]}; ++i)); do
            name=${names[$(((i + round) % ${#names[@]}))]}
            rm -f "$out/$name.htm"
            timed "${cmd[$name]}" >>"$work/times-$name"
        done
    done
    declare -A med=()
    for name in "${names[@]}"; do med[$name]=$(median <"$work/times-$name"); done
    peak=0
    for ((i = 0; i < 3; ++i)); do
        rm -f "$out/tool.htm"
        kb=$(/usr/bin/time -v "$tool" html "$bmp" "$out/tool.htm" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')
        [ "$kb" -gt "$peak" ] && peak=$kb
    done
    num() { [ -n "${med[$1]:-}" ] && printf '%.3f' "${med[$1]}" || echo "-"; }
    ratio() { [ -n "${med[$1]:-}" ] && printf '%.2f' "$(echo "${med[tool]} / ${med[$1]}" | bc -l)" || echo "-"; }
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %.1f | %.1f |\n' "$size" "$bytes" "$(num tool)" \
        "$(num dd)" "$(num ddsync)" "$(num jp2a)" "$(num img2txt)" "$(ratio dd)" "$(ratio ddsync)" "$(ratio jp2a)" \
        "$(ratio img2txt)" "$(echo "$peak / 1024" | bc -l)" "$(echo "$w * $h * 4 / 1048576" | bc -l)"
    unset cmd med
done
rm -f "$out"/*.htm

#!/usr/bin/env bash
# marquetrix-tool banner against figlet on the same 10,000-character text, in a FIGlet font and in TOIlet fonts:
# whole processes (start-up, font reading, layout, output), the two run in turn, median wall time of each, and the
# ratio ours / figlet (below 1: ours is faster).
#   bench/banner/figlet_fonts.sh [APP_DIR] [RUNS]      (default build/app, 7 runs)
set -euo pipefail
tmp_ours=$(mktemp)
tmp_figlet=$(mktemp)
app=${1:-build/app}
runs=${2:-7}
tool="$app/marquetrix-tool"
command -v figlet >/dev/null || { echo "figlet is not installed: nothing to compare with"; exit 0; }
folder=$(figlet -I2)
# Words of varied length, so lines wrap as real text does.
text=$(head -c 10000 < <(yes "Banner text in big letters, 2027: wrap me now and then! " | tr -d '\n'))

seconds() { # command...: wall seconds of one run, output thrown away
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.6f\n", $2 - $1 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-16s %12s %12s %8s\n' font "ours (s)" "figlet (s)" ratio
for font in standard.flf smblock.tlf mono12.tlf; do
    [ -f "$folder/$font" ] || continue
    cmp -s <("$tool" banner "$text" --font-file "$folder/$font") <(figlet -f "$folder/$font" -- "$text") ||
        echo "warning: $font: the outputs differ" >&2
    : >"$tmp_ours"
    : >"$tmp_figlet"
    for _ in $(seq "$runs"); do
        seconds "$tool" banner "$text" --font-file "$folder/$font" >>"$tmp_ours"
        seconds figlet -f "$folder/$font" -- "$text" >>"$tmp_figlet"
    done
    ours=$(median <"$tmp_ours")
    theirs=$(median <"$tmp_figlet")
    printf '%-16s %12.4f %12.4f %8.2f\n' "$font" "$ours" "$theirs" "$(echo "$ours $theirs" | awk '{ print $1 / $2 }')"
done
rm -f "$tmp_ours" "$tmp_figlet"

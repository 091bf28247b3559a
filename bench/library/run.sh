#!/usr/bin/env bash
# Reading speed of a category file: `marquetrix-tool picture FILE 100000 --raw` (reads to the last picture) against
# `grep -c -F SEPARATOR FILE` on the same generated 50 MB file, whole processes, runs interleaved, medians.
# Usage: bench/library/run.sh [path/to/marquetrix-tool] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=${1:-$here/../../build/app/marquetrix-tool}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/1.txt
sep='/**********/**********/**********/'

python3 "$here/make_category.py" "$file" 100000 50
echo "file: $(du -m "$file" | cut -f1) MB, $(grep -c -F "$sep" "$file") pictures"
[ -n "$("$tool" picture "$file" 100000 --raw)" ] || { echo "picture 100000 is empty" >&2; exit 1; }

tool_cmd=("$tool" picture "$file" 100000 --raw)
# Decoded, picture 1: the rest of the file is read too, so that the whole file decides its encoding.
decoded_cmd=("$tool" picture "$file" 1)
grep_cmd=(grep -c -F "$sep" "$file")

# Bash's own microsecond clock around each process; the two commands take turns, so both see the same load.
elapsed_us() {
    local start=$EPOCHREALTIME
    "$@" >"$work/out" # a real file: GNU grep stops at the first match when its output is /dev/null
    local end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./})))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

for _ in 1 2 3; do "${grep_cmd[@]}" >/dev/null; "${tool_cmd[@]}" >/dev/null; "${decoded_cmd[@]}" >/dev/null; done
: >"$work/grep"
: >"$work/tool"
: >"$work/decoded"
for _ in $(seq "$runs"); do
    elapsed_us "${grep_cmd[@]}" >>"$work/grep"
    elapsed_us "${tool_cmd[@]}" >>"$work/tool"
    elapsed_us "${decoded_cmd[@]}" >>"$work/decoded"
done
g=$(median <"$work/grep")
t=$(median <"$work/tool")
d=$(median <"$work/decoded")
echo
echo "| Command | Median (ms) | Runs |"
echo "|---|---|---|"
printf '| `grep -c -F %s FILE` | %.1f | %d |\n' "$sep" "$(echo "$g / 1000" | bc -l)" "$runs"
printf '| `marquetrix-tool picture FILE 100000 --raw` | %.1f | %d |\n' "$(echo "$t / 1000" | bc -l)" "$runs"
printf '| `marquetrix-tool picture FILE 1` (decoded, whole file checked) | %.1f | %d |\n' "$(echo "$d / 1000" | bc -l)" "$runs"
printf '\nratio marquetrix-tool / grep: %.2f (target <= 1.3)\n' "$(echo "$t / $g" | bc -l)"
printf 'ratio decoded / grep: %.2f\n' "$(echo "$d / $g" | bc -l)"

if command -v hyperfine >/dev/null; then
    # For reference: hyperfine runs each command in its own series (not interleaved); medians from its JSON.
    hyperfine --warmup 3 --runs "$runs" -N --output=pipe "${grep_cmd[*]}" "${tool_cmd[*]}" \
        --export-json "$work/hyperfine.json" >/dev/null
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"]; print("hyperfine medians: grep %.1f ms, tool %.1f ms, ratio %.2f" % (r[0]["median"]*1e3, r[1]["median"]*1e3, r[1]["median"]/r[0]["median"]))' "$work/hyperfine.json"
fi

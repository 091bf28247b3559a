#!/usr/bin/env bash
# marquetrix-tool banner against figlet itself: for every FIGlet and TOIlet font figlet has, and a table of texts
# and options, the tool must print exactly the bytes figlet prints.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

if ! command -v figlet >/dev/null; then
    echo "figlet is not installed: the comparison with figlet is skipped"
    exit 0
fi
folder=$(figlet -I2)
shopt -s nullglob
fonts=("$folder"/*.flf "$folder"/*.tlf)
[ "${#fonts[@]}" -gt 0 ] || fail "no fonts in $folder"

# The texts, one per line of a single argument: each line is drawn on its own unless it wraps, and starts as a
# text of its own does.
texts=(
    "Hello, World 2027!"
    "abcdefghijklmnopqrstuvwxyz"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "0123456789"
    '!"#$%&'"'"'()*+,-./:;<=>?@[\]^_`{|}~'
    "  two blanks before, three after   "
    "The quick brown fox jumps over the lazy dog, then naps; the dog does not mind at all."
    "Pneumonoultramicroscopicsilicovolcanoconiosis is long"
    "a  b   c    d"
    "|/\\[]{}()<>_ ][ }{ )( /\\ \\/ >< <> __ ||"
    "x"
    " "
    "W"
    " i"
    "i "
    $'tab\there, carriage\rreturn'
    ""
    "."
)
all=$(printf '%s\n' "${texts[@]}")

# Options as figlet takes them and as the tool takes them, pair by pair.
figlet_options=("" "-w 40" "-w 25" "-W" "-k" "-c" "-r" "-c -w 30" "-r -W -w 60" "-l" "-w 1" "-w 2" "-w 0")
tool_options=("" "--width 40" "--width 25" "--layout full" "--layout fit" "--align center" "--align right"
    "--align center --width 30" "--align right --layout full --width 60" "--align left" "--width 1" "--width 2"
    "--width 0")

mkdir -p "$work/figlet" "$work/ours"
n=0
for font in "${fonts[@]}"; do
    for i in "${!figlet_options[@]}"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        figlet -f "$font" ${figlet_options[$i]} -- "$all" >"$work/figlet/$n" 2>&1
        # shellcheck disable=SC2086
        "$tool" banner "$all" --font-file "$font" ${tool_options[$i]} >"$work/ours/$n" 2>&1
        echo "$(basename "$font") [${figlet_options[$i]}] table of texts" >"$work/name.$n"
    done
done
for ((i = 1; i <= n; i++)); do
    cmp -s "$work/figlet/$i" "$work/ours/$i" || fail "differs from figlet: $(cat "$work/name.$i")"
done

finish "figlet fonts"

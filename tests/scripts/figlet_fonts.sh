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

# Text beyond ASCII: each character is looked up by its Unicode code, as figlet does when it reads UTF-8 (-C utf8),
# and characters a font lacks draw nothing. A FIGlet font whose glyphs hold bytes beyond ASCII (term, bubble,
# digital: their Latin-1 letters) is left out here: figlet reads those bytes in the locale's encoding and cuts the
# glyph's row at them, where we draw them as the Latin-1 letters they are.
unicode_texts=(
    "Käse"
    "Hi 中文"
    "Grüße, ÄÖÜ äöü ß"
    "€ © ½ ñ Ω Ж ÿ"
    "x😀y"
    "naïve café à la crème"
)
all_unicode=$(printf '%s\n' "${unicode_texts[@]}")
for font in "${fonts[@]}"; do
    if [[ $font == *.flf ]] && LC_ALL=C grep -q '[^ -~[:space:]]' "$font"; then
        continue
    fi
    for i in 0 1 5; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        figlet -C utf8 -f "$font" ${figlet_options[$i]} -- "$all_unicode" >"$work/figlet/$n" 2>&1
        # shellcheck disable=SC2086
        "$tool" banner "$all_unicode" --font-file "$font" ${tool_options[$i]} >"$work/ours/$n" 2>&1
        echo "$(basename "$font") [-C utf8 ${figlet_options[$i]}] text beyond ASCII" >"$work/name.$n"
    done
done
for ((i = 1; i <= n; i++)); do
    cmp -s "$work/figlet/$i" "$work/ours/$i" || fail "differs from figlet: $(cat "$work/name.$i")"
done

# The Latin-1 letters of a FIGlet font's own glyphs come out as the letters they are, in UTF-8.
if [ -f "$folder/term.flf" ]; then
    drawn=$("$tool" banner "Käse ÿ" --font term)
    [ "$drawn" = "Käse ÿ" ] || fail "term draws Käse ÿ as $(printf %s "$drawn" | od -c)"
fi

finish "figlet fonts"

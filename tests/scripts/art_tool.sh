#!/usr/bin/env bash
# marquetrix-tool art as scripts use it: the formats and their widths, the options' errors and exit codes, pictures
# that cannot be read, and no GUI library for the pictures the tool reads itself.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
picture="$data/good/html/example.png"

# run EXPECTED_CODE ARGS...: stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    timeout 60 "$tool" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "art $* exited $got, expected $code ($(head -c 300 "$work/err"))"
}

# Every line of a file is exactly N characters (UTF-8), colour escapes aside.
widths_are() {
    local n=$1 file=$2
    local bad
    bad=$(sed 's/\x1b\[[0-9;]*m//g' "$file" | python3 -c '
import sys
n = int(sys.argv[1])
for i, line in enumerate(sys.stdin.buffer.read().decode("utf-8").split("\n")[:-1], 1):
    if len(line) != n:
        print(i, len(line))
        break' "$n")
    [ -z "$bad" ] || fail "$file: a line is not $n characters wide (line, width: $bad)"
}

# Text: the default without colours, every line the width asked for, blanks kept, LF line ends.
for symbols in ascii blocks braille all; do
    run 0 art "$picture" --width 37 --symbols "$symbols"
    widths_are 37 "$work/out"
    ! grep -q $'\r' "$work/out" || fail "$symbols: CR in the text"
    ! grep -q $'\e' "$work/out" || fail "$symbols: escapes in plain text"
done
# Without --width and without a terminal: 80 characters.
run 0 art "$picture"
widths_are 80 "$work/out"
[ "$(wc -l <"$work/out")" -ge 1 ] || fail "no rows"

# ANSI is the default with colours: escapes per run of colours, ESC[0m at every line's end.
for colors in 16 256 full; do
    run 0 art "$picture" --width 20 --colors "$colors" --symbols all
    widths_are 20 "$work/out"
    [ "$(grep -c $'\e\\[0m$' "$work/out")" -eq "$(wc -l <"$work/out")" ] || fail "$colors: a line does not end in ESC[0m"
done
run 0 art "$picture" --width 20 --colors full
grep -q $'\e\\[38;2;' "$work/out" || fail "full colour without 24-bit escapes"
run 0 art "$picture" --width 20 --colors 256
grep -q $'\e\\[38;5;' "$work/out" || fail "256 colours without 256-colour escapes"
! grep -q $'\e\\[38;2;' "$work/out" || fail "256 colours with 24-bit escapes"
# --format text with colours gives the characters alone, chosen as without colours (not those chosen for colours
# that never show).
for symbols in ascii all; do
    run 0 art "$picture" --width 20 --colors full --format text --symbols "$symbols"
    ! grep -q $'\e' "$work/out" || fail "--format text kept escapes"
    widths_are 20 "$work/out"
    cp "$work/out" "$work/full-text.txt"
    run 0 art "$picture" --width 20 --symbols "$symbols"
    cmp -s "$work/full-text.txt" "$work/out" || fail "$symbols: --colors full --format text differs from no colours"
done
# Without --symbols, colour art draws with blocks (letters among coloured cells read as noise), text art with ASCII,
# also when colours are asked for but written as text.
for colors in 16 256 full; do
    run 0 art "$picture" --width 20 --colors "$colors"
    ! sed 's/\x1b\[[0-9;]*m//g' "$work/out" | grep -q '[[:alnum:]]' || fail "--colors $colors: letters in colour art"
    run 0 art "$picture" --width 20 --colors "$colors" --format text
    cp "$work/out" "$work/colour-text.txt"
    run 0 art "$picture" --width 20
    cmp -s "$work/colour-text.txt" "$work/out" || fail "--colors $colors --format text differs from no colours"
done
# In 16 and 256 colours nothing is diffused unless asked for: a palette's colours side by side draw specks.
for colors in 16 256; do
    run 0 art "$picture" --width 30 --colors "$colors"
    cp "$work/out" "$work/default-dither.txt"
    run 0 art "$picture" --width 30 --colors "$colors" --dither none
    cmp -s "$work/default-dither.txt" "$work/out" || fail "--colors $colors diffuses by default"
done

# Lists of classes: a class, then + to add and - to take away; the help names every class.
run 0 art "$picture" --width 30 --symbols blocks+braille-ascii
widths_are 30 "$work/out"
! LC_ALL=C grep -q '[!-~]' "$work/out" || fail "blocks+braille-ascii drew ASCII: $(head -3 "$work/out")"
LC_ALL=C grep -q $'\xe2[\xa0-\xa3]' "$work/out" || fail "blocks+braille-ascii drew no braille"
run 0 art --help
for class in ascii half quarter eighth shade sextant wedge box braille stripe blocks all; do
    grep -q " $class (" "$work/out" || fail "the help does not name the class $class"
done

# HTML: one page in UTF-8 with one <pre>; the file of -o holds what standard output gets.
run 0 art "$picture" --width 20 --colors full --format html
grep -qi '<meta charset="utf-8">' "$work/out" || fail "the page does not say UTF-8"
[ "$(grep -c '<pre>' "$work/out")" -eq 1 ] || fail "the page has not one <pre>"
grep -q '<span style="color:#' "$work/out" || fail "the coloured page has no spans"
cp "$work/out" "$work/stdout.htm"
run 0 art "$picture" -o "$work/art.htm" --width 20 --colors full --format html
cmp -s "$work/art.htm" "$work/stdout.htm" || fail "the page in a file differs from standard output"
run 0 art "$picture" -o - --width 20
cp "$work/out" "$work/dash.txt"
run 0 art "$picture" --width 20
cmp -s "$work/dash.txt" "$work/out" || fail "-o - is not standard output"

# Dither, invert and a family by another spelling all draw.
for dither in none ordered diffusion; do
    run 0 art "$picture" --width 16 --dither "$dither" --invert
    widths_are 16 "$work/out"
done
run 0 art "$picture" --width 16 --font-family "dejavu sans mono"

# The ground in colour: a picture half transparent (red, then a clear pixel) shows the ground on its right half:
# the chosen --bg, white with --invert, black by default; --fg-only sets no background at all.
clear="$data/good/html/png/rgba.png"
while read -r colors args expected; do
    # shellcheck disable=SC2086
    run 0 art "$clear" --width 8 --colors "$colors" $args
    sed 's/\x1b\[/\n/g' "$work/out" | grep -q "^${expected}m" ||
        fail "art --colors $colors $args: no ground $expected ($(cat -v "$work/out" | head -c 300))"
done <<'EOF_GROUNDS'
full --bg=#336699 48;2;51;102;153
full --bg=white 48;2;255;255;255
full --invert 48;2;255;255;255
256 --invert 48;5;15
16 --invert 107
16 --dither=diffusion 40
256 --bg=#5f87af 48;5;67
EOF_GROUNDS
for colors in 16 256 full; do
    run 0 art "$picture" --width 30 --colors "$colors" --fg-only --symbols blocks
    widths_are 30 "$work/out"
    # No SGR list sets a background (40-48, 100-107), the values of 38;5;N and 38;2;R;G;B aside.
    python3 - "$work/out" <<'EOF_SGR' || fail "--fg-only --colors $colors wrote a background colour"
import re, sys
for params in re.findall(r"\x1b\[([0-9;]*)m", open(sys.argv[1], encoding="utf-8").read()):
    p = [int(v) for v in params.split(";") if v]
    i = 0
    while i < len(p):
        if p[i] == 38:
            i += 3 if p[i + 1] == 5 else 5
            continue
        if 40 <= p[i] <= 48 or 100 <= p[i] <= 107:
            sys.exit("background " + params)
        i += 1
EOF_SGR
    [ "$(grep -c $'\e\\[0m$' "$work/out")" -eq "$(wc -l <"$work/out")" ] || fail "--fg-only: a line does not end in ESC[0m"
done

# Usage errors: exit 2.
for args in "--width 0" "--width -3" "--width abc" "--width 4001" "--width" "--symbols latin" "--colors 8" \
    "--colors" "--dither floyd" "--format pdf" "--symbols blocks+" "--symbols +blocks" "--symbols ascii-ascii" \
    "--symbols blocks--half" "--symbols Blocks" "--symbols" "--bg" "--bg red" "--bg #12345" "--bg #12345g" \
    "--bg #1234567"; do
    # shellcheck disable=SC2086
    run 2 art "$picture" $args
done
run 2 art "$picture" --symbols "blocks+latin"
grep -q "sextant" "$work/err" || fail "the symbols' error does not list the classes: $(cat "$work/err")"
run 2 art
run 2 art "$picture" --output

# A family fontconfig does not know: exit 1 naming it.
run 1 art "$picture" --font-family "No Such Family 4711"
grep -q "No Such Family 4711" "$work/err" || fail "the unknown family is not named: $(cat "$work/err")"

# Pictures that cannot be read: exit 1, the file named, nothing on standard output, no -o file left behind.
mkfifo "$work/pipe"
for bad in "$work/missing.png" "$work" "$work/pipe" "$data/bad/html/truncated_png_rows.png" \
    "$data/bad/html/not_an_image.bmp" "$data/bad/html/truncated_pixel_rows.bmp" "$data/bad/html/empty_file.bmp"; do
    run 1 art "$bad" --width 20
    grep -qF "$bad" "$work/err" || fail "$bad: the message does not name the file: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$bad: something on standard output"
    run 1 art "$bad" -o "$work/bad.txt" --width 20
    [ ! -e "$work/bad.txt" ] || fail "$bad: the -o file was left behind"
done
run 1 art "$picture" -o "$picture"
[ -s "$picture" ] || fail "the picture was overwritten"

# Pictures cut short are an error naming them, never art of half a picture; so is damaged data.
for whole in "$data/good/html/jpeg/colour_420.jpg" "$data/good/html/gif/interlaced.gif"; do
    size=$(stat -c %s "$whole")
    for length in 3 $((size / 3)) $((size / 2)) $((size - 6)); do
        head -c "$length" "$whole" >"$work/cut.${whole##*.}"
        run 1 art "$work/cut.${whole##*.}" --width 20
        grep -qF "$work/cut.${whole##*.}" "$work/err" || fail "$whole cut after $length bytes: $(cat "$work/err")"
        [ ! -s "$work/out" ] || fail "$whole cut after $length bytes: art on standard output"
    done
done
run 1 art "$data/bad/html/gif_code_beyond_table.gif" --width 20
# An Exif block whose offset lies near 2^32 is ignored.
run 0 art "$data/bad/html/exif_ifd_offset_near_4g.jpg" --width 20
widths_are 20 "$work/out"

# A -o file that holds a picture the tool reads is never replaced by art: exit 1, the picture untouched.
for kind in png gif jpg bmp webp; do
    case $kind in
    png) source="$data/good/html/example.png" ;;
    gif) source="$data/good/html/gif/plain.gif" ;;
    jpg) source="$data/good/html/jpeg/grey_blocks.jpg" ;;
    bmp) source="$data/good/html/bmp/rle8.bmp" ;;
    webp) source="$data/bad/html/webp_riff_size_past_end.webp" ;;
    esac
    cp "$source" "$work/b.$kind"
    run 1 art "$picture" -o "$work/b.$kind" --width 10
    grep -qF "\"$work/b.$kind\" holds a" "$work/err" || fail "-o b.$kind: $(cat "$work/err")"
    cmp -s "$work/b.$kind" "$source" || fail "-o b.$kind: the picture was changed"
done
printf 'old art\n' >"$work/old.txt"
run 0 art "$picture" -o "$work/old.txt" --width 10
widths_are 10 "$work/old.txt"

# Wide art goes out a band at a time: the page in a file is standard output's, and the text is whole.
run 0 art "$data/good/html/gif/long_runs.gif" --width 300 --colors 256 --symbols all --format html
cp "$work/out" "$work/wide-stdout.htm"
run 0 art "$data/good/html/gif/long_runs.gif" -o "$work/wide.htm" --width 300 --colors 256 --symbols all --format html
cmp -s "$work/wide.htm" "$work/wide-stdout.htm" || fail "wide art in a file differs from standard output"
[ "$(grep -c '</html>' "$work/wide.htm")" -eq 1 ] || fail "wide art: not one page"

# Odd but readable pictures: a long strip, a tall strip, a GIF through the image reader.
run 0 art "$data/good/html/png/strip_100000x1.png" --width 50
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "a 100000 x 1 strip is not one row"
run 0 art "$data/good/html/png/strip_1x100000.png" --width 8
widths_are 8 "$work/out"
run 0 art "$data/good/html/animated.gif" --width 10 --colors full
widths_are 10 "$work/out"

# PNG, JPEG and plain bitmaps are read without the GUI library.
LD_DEBUG=libs "$tool" art "$picture" --width 10 >/dev/null 2>"$work/libs"
! grep -q 'libQt6Gui' "$work/libs" || fail "art of a PNG loads libQt6Gui"

finish "art tool"

#!/usr/bin/env bash
# Pictures in bounded memory, checked under an address-space cap (ulimit -v) of 256 MiB: small files of huge pictures
# (GIFs plain and interlaced, an interlaced PNG, an RGBA PNG that deflate packs a thousand to one, a baseline JPEG)
# are read by rows; what a decoder could only hold whole beyond what a picture may take (a progressive JPEG's
# coefficients, the image reader's run-length bitmap) is refused from its header with a message naming the file; and
# art of a tiny picture enlarged to thousands of cells holds its rows, not an enlarged copy. The pictures are written
# by tools/make_picture_fixtures.py. Each case failed with "out of memory" (or worse) when a reader held the picture
# whole.
set -uo pipefail
source "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"

if ldd "$tool" | grep -e libasan -e libtsan >/dev/null; then
    echo "picture_memory: skipped (a sanitizer reserves address space of its own)"
    exit 0
fi

cap=256
large="$work/large"
python3 "$MARQUETRIX_SOURCE_DIR/tools/make_picture_fixtures.py" --large "$large" || fail "the pictures were not made"

expect() { # label, expected exit code, text on standard error (empty: anything), command...
    local label=$1 want=$2 text=$3
    shift 3
    (
        ulimit -v $((cap * 1024))
        "$@"
    ) >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$want" ] || fail "$label: exit $got, not $want ($(head -c 300 "$work/err"))"
    [ -z "$text" ] || grep -q -F -- "$text" "$work/err" || fail "$label: stderr lacks [$text]: $(head -c 300 "$work/err")"
}

# Read by rows: art and a page of 100 cells across.
for picture in gif_16000x16000.gif gif_16000x16000_interlaced.gif png_15000x15000_rgba.png \
    png_10000x10000_interlaced.png jpeg_16000x16000.jpg; do
    expect "art of $picture" 0 "" "$tool" art "$large/$picture" --width 80
    [ "$(wc -l <"$work/out")" -eq 40 ] || fail "art of $picture: $(wc -l <"$work/out") rows, not 40"
    expect "page of $picture" 0 "" "$tool" html "$large/$picture" "$work/page.htm" --columns 100
    [ -s "$work/page.htm" ] || fail "page of $picture: no page"
done
# The interlaced GIF's rows come out as the plain one's: bands of four colours.
"$tool" html "$large/gif_16000x16000.gif" - --format ansi --columns 40 >"$work/plain.ans"
"$tool" html "$large/gif_16000x16000_interlaced.gif" - --format ansi --columns 40 >"$work/interlaced.ans"
cmp -s "$work/plain.ans" "$work/interlaced.ans" || fail "the interlaced GIF differs from the plain one"

# Refused before anything is decoded, naming the file and saying why.
for command in art html; do
    out=()
    [ "$command" = html ] && out=("$work/page.htm" --columns 100)
    expect "$command of a progressive JPEG" 1 "jpeg_16000x16000_progressive.jpg: The picture is too large to read: a progressive JPEG of 16000*16000 pixels needs 733 MB at once" \
        "$tool" "$command" "$large/jpeg_16000x16000_progressive.jpg" "${out[@]}"
    expect "$command of a run-length bitmap" 1 "bmp_rle8_12000x12000.bmp\": The picture is too large to read: a BMP picture of 12000*12000 pixels, read whole, needs 138 MB at once" \
        "$tool" "$command" "$large/bmp_rle8_12000x12000.bmp" "${out[@]}"
    expect "$command of a 37-byte bitmap" 1 "bmp_core_header_14000x14000.bmp\": The bitmap file is truncated" \
        "$tool" "$command" "$large/bmp_core_header_14000x14000.bmp" "${out[@]}"
done

# Art of one pixel 4000 characters wide, and of a column of 100000 pixels: their rows, not an enlarged picture.
expect "art of one pixel, 4000 wide" 0 "" "$tool" art "$large/one_pixel.png" --width 4000
[ "$(wc -l <"$work/out")" -eq 2000 ] || fail "art of one pixel: $(wc -l <"$work/out") rows, not 2000"
[ "$(head -1 "$work/out" | wc -c)" -eq 4001 ] || fail "art of one pixel: a row of $(head -1 "$work/out" | wc -c) bytes"
expect "art of a column of 100000 pixels" 0 "" "$tool" art "$large/column_1x100000.png" --width 1000
[ "$(wc -l <"$work/out")" -eq 4000 ] || fail "art of a column: $(wc -l <"$work/out") rows, not 4000"

finish picture_memory

#!/usr/bin/env bash
# The html command of marquetrix-tool as scripts use it: defaults, options, encodings and failures.
set -u
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# Runs the tool; sets rc, and err to its stderr.
run() {
    "$tool" html "$@" 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
}

expect_line() { # file, line number, exact text (without CR LF)
    local got
    got=$(sed -n "${2}p" "$1" | tr -d '\r')
    [ "$got" == "$3" ] || fail "line $2 of $(basename "$1"): '$got', wanted '$3'"
}

# Defaults: the panel's title, font size, black background and user text; every line ends with CR LF.
run "$data/good/html/example.bmp" "$work/default.htm"
[ "$rc" -eq 0 ] || fail "default run exited $rc: $err"
[ -z "$err" ] || fail "stderr is not a terminal, yet the tool printed: $err"
printf '%s\r\n' '<html><head>' '<meta name="Generator" content="Microsoft FrontPage 4.0" >' \
    '<title>ASCII Art - By Marquetrix</title>' '<style type="text/css">' 'BODY {FONT-SIZE:6pt;}' \
    '</style></head>' '<body bgcolor="#000000"><center><pre><font face="Arial">' '<font color=#FC0000>ABRI' \
    'GH</font><font color=#0080FC>TM' '</font>' '</font></pre></center>' '</body>' '</html>' >"$work/expected.htm"
cmp -s "$work/default.htm" "$work/expected.htm" || fail "default page differs from the worked example"

# Pictures that are not plain bitmaps go through the image reader module: the same page.
for other in example.png; do
    run "$data/good/html/$other" "$work/other.htm"
    [ "$rc" -eq 0 ] || fail "$other: exit $rc: $err"
    cmp -s "$work/other.htm" "$work/expected.htm" || fail "$other: page differs from the worked example"
done
run "$data/good/html/bmp/rgb24.bmp" "$work/plain.htm"
for layout in pal4 rle8 bitfields32; do
    run "$data/good/html/bmp/$layout.bmp" "$work/$layout.htm"
    cmp -s "$work/$layout.htm" "$work/plain.htm" || fail "$layout: page differs from the 24-bit one"
done

# On a terminal the tool draws a progress bar on stderr, and stdout stays clean.
if command -v script >/dev/null; then
    script -qec "'$tool' html '$data/good/html/bmp/rgb24.bmp' '$work/tty.htm' 2>&1 >/dev/null" /dev/null >"$work/tty.txt"
    grep -q '100%' "$work/tty.txt" || fail "no progress bar on a terminal: $(cat "$work/tty.txt")"
fi

# Options; T arguments arrive as UTF-8 and are written as GB18030 bytes.
run "$data/good/html/example.bmp" "$work/opts.htm" --title '标题 <b>' --font-size 12 --back-color a0B1c2 --text '<&>'
[ "$rc" -eq 0 ] || fail "options run exited $rc: $err"
expect_line "$work/opts.htm" 3 "$(printf '<title>\xb1\xea\xcc\xe2 <b></title>')"
expect_line "$work/opts.htm" 5 'BODY {FONT-SIZE:12pt;}'
expect_line "$work/opts.htm" 7 '<body bgcolor="#A0B1C2"><center><pre><font face="Arial">'
expect_line "$work/opts.htm" 8 '<font color=#FC0000>&lt;&amp;&gt;&lt;'
run "$data/good/html/example.bmp" "$work/gb.htm" --text '中'
expect_line "$work/gb.htm" 8 "$(printf '<font color=#FC0000>\xd6\xd0\xd6\xd0')"

# Every process starts its random source afresh.
for round in 1 2; do
    run "$data/good/html/example.bmp" "$work/letters.htm" --mode letters
    expect_line "$work/letters.htm" 8 '<font color=#FC0000>AIPA'
    expect_line "$work/letters.htm" 9 'SS</font><font color=#0080FC>EQ'
done
run "$data/good/html/example.bmp" "$work/digits.htm" --mode digits
expect_line "$work/digits.htm" 8 '<font color=#FC0000>0832'
expect_line "$work/digits.htm" 9 '04</font><font color=#0080FC>22'

# Failures: a message, exit 1, and no OUT left behind; an earlier OUT stays as it was.
for bad in not_an_image truncated_pixel_rows absurd_dimensions; do
    run "$data/bad/html/$bad.bmp" "$work/bad.htm"
    [ "$rc" -eq 1 ] || fail "$bad: exit $rc, wanted 1"
    [ -n "$err" ] || fail "$bad: no message"
    [ ! -e "$work/bad.htm" ] || fail "$bad: OUT was left behind"
done
run "$data/good/html/example.bmp" "$work/missing/page.htm"
[ "$rc" -eq 1 ] || fail "unwritable OUT: exit $rc, wanted 1"
[[ "$err" == *missing/page.htm* ]] || fail "unwritable OUT: message does not name the file: $err"
echo "earlier" >"$work/keep.htm"
run "$data/bad/html/not_an_image.bmp" "$work/keep.htm"
[ "$(cat "$work/keep.htm")" == "earlier" ] || fail "a failed run changed an earlier OUT"
[ "$(ls "$work" | grep -c '^keep')" -eq 1 ] || fail "a failed run left a temporary file"

# A width in cells: 5 x 3 pixels into 2 x 1 cells, each cell the average of the 2.5 x 3 pixels it covers, the pixel
# in the middle column counting half for each side (worked out by hand from bmp/rgb24.txt).
for picture in bmp/rgb24.bmp bmp/pal4.bmp; do
    run "$data/good/html/$picture" "$work/cells.htm" --columns 2
    [ "$rc" -eq 0 ] || fail "$picture --columns 2: exit $rc: $err"
    expect_line "$work/cells.htm" 8 '<font color=#A88874>AB</font><font color=#A86454>RI'
    expect_line "$work/cells.htm" 9 '</font>'
done
# No width, or one the picture does not exceed, gives the page of the whole picture byte for byte.
for columns in 5 4000; do
    run "$data/good/html/bmp/rgb24.bmp" "$work/wide.htm" --columns "$columns"
    cmp -s "$work/wide.htm" "$work/plain.htm" || fail "--columns $columns changed the page of a 5 pixel wide picture"
done

# Transparency: blended over the chosen background; a hidden colour behind alpha 0 never shows.
run "$data/good/html/png/rgba.png" "$work/alpha.htm" --back-color FFFFFF
expect_line "$work/alpha.htm" 8 '<font color=#FC0000>AB</font><font color=#FCFCFC>RI'
run "$data/good/html/png/palette_transparent_index.png" "$work/palette.htm" --back-color 000000
expect_line "$work/palette.htm" 8 '<font color=#FC0000>AB</font><font color=#008000>RI</font><font color=#000000>GH'
expect_line "$work/palette.htm" 9 'TMOS</font><font color=#FC0000>AI'

# Terminal formats on stdout: the same characters and runs, LF line ends, nothing on stderr.
"$tool" html "$data/good/html/example.bmp" - --format ansi >"$work/ansi.txt" 2>"$work/err"
printf '\e[48;2;0;0;0m\e[38;2;252;0;0mABRI\e[0m\n\e[48;2;0;0;0m\e[38;2;252;0;0mGH\e[38;2;0;128;252mTM\e[0m\n' \
    >"$work/ansi.expected"
cmp -s "$work/ansi.txt" "$work/ansi.expected" || fail "ansi output: $(cat -v "$work/ansi.txt")"
[ ! -s "$work/err" ] || fail "ansi output wrote to stderr: $(cat "$work/err")"
# Letters without their colours carry no picture: the plain text format is gone, and the message points to art.
"$tool" html "$data/good/html/example.bmp" - --format text >"$work/text.txt" 2>"$work/err" && rc=0 || rc=$?
[ "$rc" -eq 2 ] || fail "--format text: exit $rc, wanted the usage error 2"
grep -q 'art' "$work/err" || fail "--format text does not point to the art command: $(cat "$work/err")"
"$tool" html "$data/good/html/example.bmp" - >"$work/stdout.htm"
cmp -s "$work/stdout.htm" "$work/expected.htm" || fail "the page on stdout differs from the page in a file"
run "$data/good/html/example.bmp" "$work/ansi-file.txt" --format ansi
cmp -s "$work/ansi-file.txt" "$work/ansi.expected" || fail "ansi output in a file differs from stdout"
# Without --columns a terminal format takes 80 cells when stdout is no terminal, half the terminal's width on one.
"$tool" html "$data/good/html/png/strip_100000x1.png" - --format ansi | sed 's/\x1b\[[0-9;]*m//g' >"$work/strip.txt"
[ "$(wc -L <"$work/strip.txt")" -eq 160 ] || fail "text of a long strip is not 80 cells wide: $(wc -L <"$work/strip.txt")"
if command -v script >/dev/null; then
    COLUMNS=100 LINES=30 script -qec "stty cols 100; '$tool' html '$data/good/html/png/strip_100000x1.png' - --format ansi" \
        /dev/null | tr -d '\r' | sed 's/\x1b\[[0-9;]*m//g' >"$work/tty-strip.txt"
    [ "$(wc -L <"$work/tty-strip.txt")" -eq 100 ] || fail "on a 100 column terminal the text is not 50 cells wide"
fi

# Pictures that are odd but readable: strips, a 16-bit PNG, the first frame of an animation.
run "$data/good/html/png/strip_100000x1.png" "$work/long.htm" --columns 200
[ "$rc" -eq 0 ] || fail "100000 x 1 strip: exit $rc: $err"
[ "$(wc -l <"$work/long.htm")" -eq 12 ] || fail "100000 x 1 strip at 200 columns is not one row"
run "$data/good/html/png/strip_1x100000.png" "$work/tall.htm" --columns 200
[ "$rc" -eq 0 ] || fail "1 x 100000 strip: exit $rc: $err"
[ "$(wc -l <"$work/tall.htm")" -eq 100011 ] || fail "1 x 100000 strip does not keep its 100000 rows"
run "$data/good/html/png/sixteen_bit.png" "$work/16.htm"
expect_line "$work/16.htm" 8 '<font color=#107CFC>AB</font><font color=#00FC00>RI'
run "$data/good/html/animated.gif" "$work/gif.htm"
expect_line "$work/gif.htm" 8 '<font color=#FC0000>ABRIGHTM'
expect_line "$work/gif.htm" 9 'OSAICABR'

# Damaged pictures: exit 1, a message naming the file, no OUT and nothing half-written on stdout.
for bad in huge_dimensions_short_file.png truncated_png_rows.png; do
    for format in html ansi; do
        run "$data/bad/html/$bad" "$work/bad.htm" --format "$format" --columns 200
        [ "$rc" -eq 1 ] || fail "$bad ($format): exit $rc, wanted 1"
        [[ "$err" == *"$bad"* ]] || fail "$bad ($format): the message does not name the file: $err"
        [ ! -e "$work/bad.htm" ] || fail "$bad ($format): OUT was left behind"
        "$tool" html "$data/bad/html/$bad" - --format "$format" >"$work/bad.out" 2>/dev/null
        [ ! -s "$work/bad.out" ] || fail "$bad ($format): half an output on stdout"
    done
done

# Pictures cut short at every length: exit 1 and a message naming the file, never a page of half a picture filled
# out with grey; a cut after the last coded pixel (the end marks lost) may give the whole picture's page.
for picture in jpeg/grey_blocks.jpg jpeg/grey_blocks_progressive.jpg jpeg/colour_420.jpg gif/plain.gif \
    gif/interlaced.gif; do
    whole="$data/good/html/$picture"
    cut="$work/cut.${picture##*.}"
    "$tool" html "$whole" "$work/whole.htm" --columns 3 || fail "$picture: the whole picture cannot be read"
    size=$(stat -c %s "$whole")
    for ((length = 1; length < size; length++)); do
        head -c "$length" "$whole" >"$cut"
        rm -f "$work/cut.htm"
        run "$cut" "$work/cut.htm" --columns 3
        if [ "$rc" -eq 0 ]; then
            cmp -s "$work/cut.htm" "$work/whole.htm" || fail "$picture cut after $length bytes: a page of part of it"
            [ $((length + 4)) -ge "$size" ] || fail "$picture cut after $length bytes: a page"
        else
            [ "$rc" -eq 1 ] || fail "$picture cut after $length bytes: exit $rc"
            [[ "$err" == *"$cut"* ]] || fail "$picture cut after $length bytes: the message does not name it: $err"
            [ ! -e "$work/cut.htm" ] || fail "$picture cut after $length bytes: OUT was left behind"
        fi
    done
done

# Exif blocks that lie (an offset near 2^32 once crashed the reader) are ignored: the picture as it is stored.
"$tool" html "$data/good/html/jpeg/grey_blocks.jpg" "$work/stored.htm" --columns 3
for bad in exif_ifd_offset_near_4g exif_ifd_offset_past_segment exif_entry_count_past_segment \
    exif_unknown_byte_order exif_not_42 exif_orientation_nine exif_segment_too_short; do
    run "$data/bad/html/$bad.jpg" "$work/exif.htm" --columns 3
    [ "$rc" -eq 0 ] || fail "$bad: exit $rc: $err"
    cmp -s "$work/exif.htm" "$work/stored.htm" || fail "$bad: not the picture as stored"
done

# Headers that lie say what is wrong and name the file, where the image reader said "Unable to read image data".
lies=(
    "bmp_header_size_41.bmp:a header of 41 bytes is no bitmap's"
    "bmp_seven_bits_per_pixel.bmp:7 bits a pixel is no bitmap's layout"
    "bmp_palette_of_100000_colours.bmp:its palette claims 100000 colours"
    "bmp_core_header_claims_14000x14000.bmp:it ends before its last pixel row"
    "gif_without_picture.gif:the GIF holds no picture"
    "gif_code_beyond_table.gif:a code beyond the table of strings"
    "gif_ends_inside_picture.gif:the file ends inside the picture's data"
    "webp_riff_size_past_end.webp:the WebP file is cut short"
    "webp_canvas_without_picture.webp:the WebP file holds no picture"
)
for entry in "${lies[@]}"; do
    bad=${entry%%:*}
    run "$data/bad/html/$bad" "$work/lie.htm"
    [ "$rc" -eq 1 ] || fail "$bad: exit $rc, wanted 1"
    [[ "$err" == *"$bad"*"${entry#*:}"* ]] || fail "$bad: $err"
done

# A picture that cannot be opened is an I/O error naming it (root reads every file: a loop of links stands in).
ln -s "$work/looped.png" "$work/looped.png"
run "$work/looped.png" "$work/looped.htm"
[ "$rc" -eq 1 ] || fail "a loop of links: exit $rc"
[[ "$err" == *"Cannot open \"$work/looped.png\""* ]] || fail "a loop of links: $err"
if [ "$(id -u)" -ne 0 ]; then
    cp "$data/good/html/gif/plain.gif" "$work/locked.gif"
    chmod 000 "$work/locked.gif"
    run "$work/locked.gif" "$work/locked.htm"
    [[ "$rc" -eq 1 && "$err" == *"Cannot open \"$work/locked.gif\": Permission denied"* ]] ||
        fail "a picture without read permission: exit $rc: $err"
fi

# An OUT that holds a picture the tool reads is never replaced: exit 1, the picture untouched. Other files are.
for picture in example.png gif/plain.gif jpeg/grey_blocks.jpg bmp/pal4.bmp; do
    cp "$data/good/html/$picture" "$work/kept.${picture##*.}"
    run "$data/good/html/example.bmp" "$work/kept.${picture##*.}"
    [ "$rc" -eq 1 ] || fail "OUT the picture $picture: exit $rc"
    [[ "$err" == *"kept.${picture##*.}\" holds a"*"picture"* ]] || fail "OUT the picture $picture: $err"
    cmp -s "$work/kept.${picture##*.}" "$data/good/html/$picture" || fail "OUT the picture $picture was changed"
done
printf 'an old page\n' >"$work/old-page.png"
run "$data/good/html/example.bmp" "$work/old-page.png"
[ "$rc" -eq 0 ] || fail "OUT a text named .png: exit $rc: $err"

# Headers that claim far more pixels than their 1 to 3 KB hold: refused from the header and the file's size, with
# 600 MB of address space (the readers would otherwise fill a gigabyte), exit 1, the file named, no OUT.
hostile=(
    "topdown_bitfield16_huge_rows.bmp:truncated"
    "topdown_bitfield32_huge_rows.bmp:truncated"
    "topdown_v5_bitfield_huge_rows.bmp:truncated"
    "rle8_claims_16000x16000.bmp:more than its 1082 bytes can hold"
    "jpeg_claims_16000x16000.jpg:more than its 1890 bytes can hold"
    "gif_claims_16000x16000.gif:more than its 34 bytes can hold"
)
for entry in "${hostile[@]}"; do
    bad=${entry%%:*}
    for columns in 0 200; do
        options=()
        [ "$columns" -eq 0 ] || options=(--columns "$columns")
        (
            grep -q __asan_init "$tool" || ulimit -v 600000
            "$tool" html "$data/bad/html/$bad" "$work/hostile.htm" "${options[@]}" 2>"$work/err"
            echo $? >"$work/rc"
        )
        err=$(cat "$work/err")
        [ "$(cat "$work/rc")" -eq 1 ] || fail "$bad (columns $columns): exit $(cat "$work/rc"), wanted 1"
        [[ "$err" == *"$bad"*"${entry#*:}"* ]] || fail "$bad (columns $columns): $err"
        [ ! -e "$work/hostile.htm" ] || fail "$bad (columns $columns): OUT was written"
    done
done

# OUT that is a device or a named pipe is written into, never replaced by a file; a folder is refused by name.
if [ "$(id -u)" -eq 0 ]; then
    run "$data/good/html/example.bmp" /dev/null
    [ "$rc" -eq 0 ] || fail "OUT /dev/null: exit $rc: $err"
    [ -c /dev/null ] || fail "OUT /dev/null: the device was replaced"
fi
mkfifo "$work/page-pipe"
cat "$work/page-pipe" >"$work/from-pipe.htm" &
reader=$!
timeout 20 "$tool" html "$data/good/html/example.bmp" "$work/page-pipe" 2>"$work/err"
rc=$?
wait "$reader"
[ "$rc" -eq 0 ] || fail "OUT a named pipe: exit $rc: $(cat "$work/err")"
[ -p "$work/page-pipe" ] || fail "OUT a named pipe: the pipe was replaced"
cmp -s "$work/from-pipe.htm" "$work/expected.htm" || fail "OUT a named pipe: the page read from it differs"
mkdir "$work/page-folder"
run "$data/good/html/example.bmp" "$work/page-folder"
[ "$rc" -eq 1 ] || fail "OUT a folder: exit $rc, wanted 1"
[[ "$err" == *page-folder*"a folder"* ]] || fail "OUT a folder: $err"

# OUT that is the picture itself (its own path, another spelling, a symbolic or a hard link): refused, the picture
# kept byte for byte.
cp "$data/good/html/example.bmp" "$work/self.bmp"
ln -s self.bmp "$work/self-link.htm"
ln "$work/self.bmp" "$work/self-hard.htm"
for out in "$work/self.bmp" "$work/./self.bmp" "$work/self-link.htm" "$work/self-hard.htm"; do
    run "$work/self.bmp" "$out"
    [ "$rc" -eq 1 ] || fail "OUT $out is the picture: exit $rc, wanted 1"
    [[ "$err" == *"is the picture"* ]] || fail "OUT $out is the picture: unclear message: $err"
    cmp -s "$work/self.bmp" "$data/good/html/example.bmp" || fail "OUT $out replaced the picture"
done

# Pictures that are no regular files are refused by name before they are opened: a pipe would block for ever.
mkfifo "$work/pipe.bmp"
mkdir "$work/folder.bmp"
for image in "$work/folder.bmp:a folder" "$work/pipe.bmp:a named pipe" "/dev/zero:a device"; do
    path=${image%%:*}
    timeout 20 "$tool" html "$path" "$work/odd.htm" 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
    [ "$rc" -eq 1 ] || fail "$path as IMAGE: exit $rc, wanted 1"
    [[ "$err" == *"$path"*"${image#*:}"* ]] || fail "$path as IMAGE: the message does not say what it is: $err"
    [ ! -e "$work/odd.htm" ] || fail "$path as IMAGE: OUT was written"
done

# A truncated bit-field bitmap is refused from its header, before a gigabyte of rows is decoded: with 600 MB of
# address space the refusal must still say why. (Sanitizer builds reserve far more address space than that.)
if ! grep -q __asan_init "$tool"; then
    (
        ulimit -v 600000
        "$tool" html "$data/bad/html/truncated_bitfield_rows.bmp" "$work/bitfield.htm" 2>"$work/err"
        echo $? >"$work/rc"
    )
    err=$(cat "$work/err")
    [ "$(cat "$work/rc")" -eq 1 ] || fail "truncated bit fields: exit $(cat "$work/rc"), wanted 1"
    [[ "$err" == *truncated_bitfield_rows.bmp*truncated* ]] || fail "truncated bit fields: $err"
fi

# A full disk: the system's reason and the file's name, exit 1, nothing left behind. Needs the right to mount.
mkdir "$work/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
    run "$data/good/html/png/strip_1x100000.png" "$work/full/page.htm" --columns 200
    left=$(ls -A "$work/full")
    umount "$work/full"
    [ "$rc" -eq 1 ] || fail "full disk: exit $rc, wanted 1"
    [ "$err" == "marquetrix-tool html: Cannot write \"$work/full/page.htm\": No space left on device" ] ||
        fail "full disk: $err"
    [ -z "$left" ] || fail "full disk: left $left behind"
else
    echo "full disk: skipped (cannot mount a small file system)"
fi

# A writable page in a folder that takes no new files can only be replaced in place; a new page there is refused.
# Root writes anywhere, so it runs without the right to override file permissions.
mkdir "$work/locked"
echo "old page" >"$work/locked/page.htm"
chmod 555 "$work/locked"
limited=()
[ "$(id -u)" -ne 0 ] || limited=(setpriv --bounding-set=-dac_override,-dac_read_search --)
if "${limited[@]}" true 2>/dev/null; then
    "${limited[@]}" "$tool" html "$data/good/html/example.bmp" "$work/locked/page.htm" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 0 ] || fail "page in a read-only folder: exit $rc: $(cat "$work/err")"
    cmp -s "$work/locked/page.htm" "$work/expected.htm" || fail "page in a read-only folder was not replaced"
    # A damaged picture is found before the page is opened: written in place, a half page would replace the old.
    echo "old page" >"$work/locked/page.htm"
    for bad in truncated_png_rows.png truncated_pixel_rows.bmp; do
        "${limited[@]}" "$tool" html "$data/bad/html/$bad" "$work/locked/page.htm" 2>"$work/err"
        rc=$?
        [ "$rc" -eq 1 ] || fail "damaged $bad in a read-only folder: exit $rc, wanted 1"
        [ "$(cat "$work/locked/page.htm")" == "old page" ] || fail "damaged $bad in a read-only folder: page changed"
    done
    "${limited[@]}" "$tool" html "$data/good/html/example.bmp" "$work/locked/new.htm" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "new page in a read-only folder: exit $rc, wanted 1"
    grep -q 'Permission denied' "$work/err" || fail "new page in a read-only folder: $(cat "$work/err")"
    [ "$(ls "$work/locked")" == "page.htm" ] || fail "read-only folder: left $(ls "$work/locked")"
else
    echo "read-only folder: skipped (cannot give up the right to override permissions)"
fi
chmod 755 "$work/locked"

# A very wide picture's row goes out in pieces: 20,000,000 x 1 pixels (a 2.5 MB one-bit bitmap) make a row of 40 MB
# of text, and room for the row's longest text (37 bytes a pixel) would not fit in 700 MB of address space.
if ! grep -q __asan_init "$tool"; then
    python3 -c '
import struct, sys
w = 20000000
row = (w + 31) // 32 * 4
sys.stdout.buffer.write(b"BM" + struct.pack("<IHHI", 62 + row, 0, 0, 62)
    + struct.pack("<IiiHHIIiiII", 40, w, 1, 1, 1, 0, row, 2835, 2835, 2, 0)
    + bytes([0, 0, 252, 0, 252, 252, 252, 0]) + bytes(row))' >"$work/wide.bmp"
    (
        ulimit -v 700000
        "$tool" html "$work/wide.bmp" "$work/wide.htm" 2>"$work/err"
        echo $? >"$work/rc"
    )
    [ "$(cat "$work/rc")" -eq 0 ] || fail "20000000 x 1 picture: exit $(cat "$work/rc"): $(cat "$work/err")"
    [ "$(wc -l <"$work/wide.htm")" -eq 12 ] || fail "20000000 x 1 picture is not one row"
    [ "$(sed -n 8p "$work/wide.htm" | head -c 46)" == '<font color=#FC0000>ABRIGHTMOSAICABRIGHTMOSAIC' ] ||
        fail "20000000 x 1 picture: the row starts wrong"
    # The tag, two characters per pixel and CR LF: no piece lost or doubled.
    [ "$(sed -n 8p "$work/wide.htm" | wc -c)" -eq 40000022 ] || fail "20000000 x 1 picture: the row has a wrong length"
    rm -f "$work/wide.bmp" "$work/wide.htm"
fi

# Library warnings never reach the user: a 16-bit PNG (read by the image reader) with damaged colour chunks gives
# the page of the plain one and a silent stderr.
run "$data/good/html/png/sixteen_bit_damaged_colour_chunks.png" "$work/quiet.htm"
[ "$rc" -eq 0 ] || fail "damaged colour chunks: exit $rc: $err"
[ -z "$err" ] || fail "damaged colour chunks: the libraries spoke on stderr: $err"
expect_line "$work/quiet.htm" 8 '<font color=#107CFC>AB</font><font color=#00FC00>RI'

# Wrong arguments are usage errors.
for args in "" "$data/good/html/example.bmp" "a b c" "a b --mode pictures" "a b --font-size 0" \
    "a b --font-size 17" "a b --back-color 12345" "a b --back-color 12345G" "a b --title" "a b --colour 1"     "a b --columns 0" "a b --columns -5" "a b --columns abc" "a b --columns 4001" "a b --columns 012"     "a b --columns" "a b --format pdf" "a b --format"; do
    # shellcheck disable=SC2086
    run $args
    [ "$rc" -eq 2 ] || fail "arguments '$args': exit $rc, wanted 2"
done

finish "html tool"

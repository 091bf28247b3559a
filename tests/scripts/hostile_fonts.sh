#!/usr/bin/env bash
# banner with hostile fonts and texts: each ends in time with its message and exit code, never a hang, never
# std::bad_alloc, and characters a font lacks draw nothing.
set -u
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

mkfifo "$work/pipe.flf" "$work/pipe.txt"
printf 'Marquetrix\r\nfontheight=0\r\nfont=none\r\n[~a]\r\n' >"$work/zero.txt"
# A zip archive whose one entry unpacks to 40 MiB of zeros.
python3 - "$work/bomb.flf" <<'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("bomb.flf", b"flf2a$ 1 1 2 0 0\n" + bytes(40 << 20))
EOF
# Glyphs of 1000 rows, 10,000 columns across (the blank and "!"; the file ends there).
python3 - "$work/tall.flf" "$work/wide.txt" <<'EOF'
import sys
row = "#" * 10000 + "@"
with open(sys.argv[1], "w") as f:
    f.write("flf2a$ 1000 1000 10002 0 0\n")
    for c in range(32, 34):
        f.write("\n".join([row] * 999 + [row + "@"]) + "\n")
with open(sys.argv[2], "w") as f:
    f.write("Marquetrix\r\nfontheight=15\r\nfont=none\r\n[~W]\r\n" + ("#" * (1 << 20) + "\r\n") * 15)
EOF

# case CODE MESSAGE ARGS...: banner ARGS exits CODE within 20 s and stderr holds MESSAGE; nothing on stdout.
case_() {
    local code=$1 message=$2
    shift 2
    timeout 20 "$tool" banner "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "banner $* exited $got, wanted $code ($(head -c 300 "$work/err"))"
    grep -qF -- "$message" "$work/err" || fail "banner $* said '$(head -c 300 "$work/err")', wanted '$message'"
    [ ! -s "$work/out" ] || fail "banner $* printed something"
}

case_ 1 "marquetrix-tool banner: Cannot read \"$work/pipe.flf\": it is a named pipe, not a file" \
    Hi --font-file "$work/pipe.flf"
case_ 1 "it is a named pipe, not a file" Hi --font-file "$work/pipe.txt"
case_ 1 "it is a device, not a file" Hi --font-file /dev/zero
case_ 1 "unpacks to more than a font can hold" Hi --font-file "$work/bomb.flf"
case_ 1 "ends before its first glyph: the file is cut short." Hi \
    --font-file "$data/bad/banner/figlet-cut-before-first-glyph.flf"
case_ 1 "has a height of 0 or less: it draws no rows." Hi --font-file "$work/zero.txt"
# FIGlet fonts whose glyphs have no rows are refused as ours are, naming the file.
printf 'flf2a$ 0 0 4 0 0\n$@\n!@\n' >"$work/zero.flf"
printf 'flf2a$ -2 0 4 0 0\n$@\n!@\n' >"$work/negative.flf"
case_ 1 "marquetrix-tool banner: \"$work/zero.flf\": The FIGlet font's height of 0 rows is 0 or less: it draws no rows." \
    Hi --font-file "$work/zero.flf"
case_ 1 "\"$work/negative.flf\": The FIGlet font's height of -2 rows is 0 or less: it draws no rows." \
    Hi --font-file "$work/negative.flf"
# A font of ours that is refused, or whose height is no number, is named with the reader's own words; so is an empty
# zip archive, which is no FIGlet font and so is read as one of ours.
printf 'PK\x05\x06%018d' 0 | tr 0 '\000' >"$work/empty.zip"
printf 'Marquetrix\r\nfontheight=99999999999\r\nfont=none\r\n' >"$work/huge.txt"
case_ 1 "marquetrix-tool banner: \"$work/empty.zip\": There is something wrong in the extended file." Hi \
    --font-file "$work/empty.zip"
no_height="$data/bad/banner/no-height-line.txt"
case_ 1 "marquetrix-tool banner: \"$no_height\": There is something wrong in the extended file." Hi \
    --font-file "$no_height"
case_ 1 "marquetrix-tool banner: \"$work/huge.txt\": '99999999999' is not a valid integer value." Hi \
    --font-file "$work/huge.txt"
case_ 1 "The banner would be larger than 64 MiB" '!!!!!!!!!!' --font-file "$work/tall.flf" --width 2147483647
case_ 1 "The banner would be larger than 64 MiB" "$(printf 'W%.0s' {1..100})" --font-file "$work/wide.txt"

# Characters the font lacks draw nothing: a byte that is no UTF-8 and an emoji give the font's empty rows.
rows=$(printf '\r\n%.0s' $(seq "$(sed -n 2p "$MARQUETRIX_APP_DIR/Fonts/1yuan.txt" | tr -d '\r' | cut -c12-)"))
for text in $'\xff' "😀" $'\xff\xfe'; do
    "$tool" banner "$text" --font 1 --raw >"$work/out" 2>"$work/err" || fail "banner $(printf %q "$text") failed"
    [ "$(cat "$work/out")" == "$rows" ] || fail "banner $(printf %q "$text") drew: $(cat "$work/out")"
done
"$tool" banner "A😀" --font 1 --raw >"$work/emoji" && "$tool" banner "A" --font 1 --raw >"$work/plain" &&
    cmp -s "$work/emoji" "$work/plain" || fail "an emoji beside a letter drew something"

# A FIGlet font that ends before its required characters draws the glyphs it has, and says on stderr where it ends:
# the file, its last line and the first character it has no glyph for.
head -n 199 "$data/good/banner/blocks.flf" >"$work/cut.flf"
"$tool" banner HIa --font-file "$work/cut.flf" >"$work/out" 2>"$work/err" || fail "a cut font failed: $(cat "$work/err")"
cmp -s "$work/out" "$data/good/banner/blocks-HI.txt" || fail "a cut font drew: $(cat "$work/out")"
[ "$(cat "$work/err")" = "marquetrix-tool banner: The FIGlet font \"$work/cut.flf\" ends at line 199, before its glyph \
for 'a' (U+0061): the characters from there on draw nothing." ] || fail "a cut font said: $(cat "$work/err")"
head -n 309 "$data/good/banner/blocks.flf" | head -n 303 >"$work/german.flf"
"$tool" banner HI --font-file "$work/german.flf" >"$work/out" 2>"$work/err" || fail "a font without ü failed"
grep -qF "ends at line 303, before its glyph for 'ü' (U+00FC)" "$work/err" || fail "a font without ü said: $(cat "$work/err")"

# A font file named in Latin-1 bytes (not UTF-8) is found under its own name.
latin=$'caf\xe9.flf'
cp "$data/good/banner/blocks.flf" "$work/$latin"
"$tool" banner HI --font-file "$work/$latin" >"$work/out" 2>"$work/err" ||
    fail "a Latin-1 font name was not found: $(cat "$work/err")"
cmp -s "$work/out" "$data/good/banner/blocks-HI.txt" || fail "a Latin-1 font name drew another banner"

finish "hostile fonts"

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

# Wrong arguments are usage errors.
for args in "" "$data/good/html/example.bmp" "a b c" "a b --mode pictures" "a b --font-size 0" \
    "a b --font-size 17" "a b --back-color 12345" "a b --back-color 12345G" "a b --title" "a b --colour 1"; do
    # shellcheck disable=SC2086
    run $args
    [ "$rc" -eq 2 ] || fail "arguments '$args': exit $rc, wanted 2"
done

finish "html tool"

#!/usr/bin/env bash
# marquetrix-tool banner as scripts use it: output, exit codes and messages, with the shipped fonts and fixtures.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# run EXPECTED_CODE ARGS...: runs the tool, keeps stdout in $work/out and stderr in $work/err.
run() {
    local expected=$1
    shift
    "$tool" banner "$@" >"$work/out" 2>"$work/err"
    local code=$?
    [ "$code" -eq "$expected" ] || fail "banner $* exited $code, expected $expected ($(cat "$work/err"))"
}

expect_err() { # TEXT: stderr must hold it
    grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"
}

# Every shipped font draws a banner of exactly its height, rows of one width, with the notice its rule gives.
notices=("This font is for lowercase." "" "This font is for uppercase." "" "This font is for uppercase." "")
for n in 0 1 2 3 4 5; do
    height=$(sed -n 2p "$MARQUETRIX_APP_DIR/Fonts/${n}yuan.txt" | tr -d '\r' | cut -c12-)
    run 0 "Hello, World 2027!" --font "$n"
    rows=$(wc -l <"$work/out")
    [ "$rows" -eq "$height" ] || fail "font $n: $rows rows, expected $height"
    widths=$(awk '{ print length($0) }' "$work/out" | sort -u | wc -l)
    [ "$widths" -eq 1 ] || fail "font $n: rows of unequal width"
    if [ -n "${notices[$n]}" ]; then
        expect_err "${notices[$n]}"
    else
        [ ! -s "$work/err" ] || fail "font $n: unexpected message $(cat "$work/err")"
    fi
    # --raw gives the same rows with CR LF after each.
    cp "$work/out" "$work/plain"
    run 0 "Hello, World 2027!" --font "$n" --raw
    cmp -s "$work/out" <(sed 's/$/\r/' "$work/plain") || fail "font $n: --raw differs from the plain output"
done

# Font 0 is the default.
run 0 "abc"
cp "$work/out" "$work/default"
run 0 "abc" --font 0
cmp -s "$work/out" "$work/default" || fail "font 0 is not the default"

# Exact bytes from a fixture font: glyphs side by side, missing characters add nothing.
run 0 "AqaA" --font-file "$data/good/banner/sample.txt" --raw
printf '/\\  _ /\\ \r\n|-|(_||-|\r\n| |   | |\r\n' | cmp -s - "$work/out" || fail "fixture banner: $(od -c "$work/out")"

# A UTF-8 argument is encoded first: "啊" is the two bytes B0 A1, each with a glyph of its own.
run 0 "啊" --font-file "$data/good/banner/high-byte-markers.txt" --raw
printf 'B0A1\r\nB0A1\r\nB0A1\r\n' | cmp -s - "$work/out" || fail "double-byte banner: $(od -c "$work/out")"

# A height of 0 draws no rows: the window shows nothing, a script is told (exit 1) and gets nothing on stdout.
printf 'Marquetrix\r\nfontheight=0\r\nfont=both\r\n[~a]\r\na\r\n' >"$work/zero.txt"
run 1 "aaa" --font-file "$work/zero.txt"
expect_err "has a height of 0 or less: it draws no rows."
[ ! -s "$work/out" ] || fail "height 0 printed something"

# Refusals and errors: a message and exit 1, nothing on stdout.
run 1 ""
expect_err "Please enter the characters that you want to convert."
for bad in no-height-line height-above-fifteen empty binary-garbage; do
    run 1 "abc" --font-file "$data/bad/banner/$bad.txt"
    expect_err "There is something wrong in the extended file."
    [ ! -s "$work/out" ] || fail "$bad: printed a banner"
done
run 1 "abc" --font-file "$data/bad/banner/height-with-trailing-blank.txt"
expect_err "'12 ' is not a valid integer value."
run 1 "abc" --font-file "$data/bad/banner/height-beyond-32-bits.txt"
expect_err "'2147483648' is not a valid integer value."
run 1 "abc" --font-file "$work/missing.txt"
expect_err "Cannot open"

# A program folder without its Fonts folder.
mkdir -p "$work/bare"
cp "$tool" "$work/bare/"
"$work/bare/marquetrix-tool" banner "abc" --font 1 >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "missing Fonts folder: wrong exit code"
expect_err "Cannot open"

# Wrong arguments: exit 2 with the usage.
for args in "--font 6 abc" "--font x abc" "--font" "abc --font 1 --font-file x" "--bold abc" "" "abc def"; do
    # shellcheck disable=SC2086
    run 2 $args
    expect_err "usage: marquetrix-tool banner"
done
run 0 --font 1 -- "-5"
[ -s "$work/out" ] || fail "text after -- printed nothing"

# A long text is drawn completely.
long=$(head -c 100000 /dev/zero | tr '\0' 'W')
run 0 "$long" --font 1
width=$(head -1 "$work/out" | awk '{ print length($0) }')
glyph=$(sed -n '/^\[~W\]/{n;p;}' "$MARQUETRIX_APP_DIR/Fonts/1yuan.txt" | tr -d '\r' | awk '{ print length($0) }')
[ "$width" -eq $((glyph * 100000)) ] || fail "long text: row of $width columns, expected $((glyph * 100000))"

# The committed fonts are what the drawings under tools/fonts give.
if command -v python3 >/dev/null; then
    python3 "$MARQUETRIX_SOURCE_DIR/tools/fonts/make_fonts.py" --check || fail "fonts out of date with their drawings"
fi

finish "banner tool"

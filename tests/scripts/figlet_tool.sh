#!/usr/bin/env bash
# marquetrix-tool with FIGlet fonts: fonts by name from the user's folder, the fonts list, the options only FIGlet
# fonts take, and clear refusals of faulty fonts. Runs with the fixture fonts, figlet or not.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# run EXPECTED_CODE COMMAND ARGS...: keeps stdout in $work/out and stderr in $work/err.
run() {
    local expected=$1
    shift
    XDG_DATA_HOME="$work/data" HOME="$work/home" "$tool" "$@" >"$work/out" 2>"$work/err"
    local code=$?
    [ "$code" -eq "$expected" ] || fail "$* exited $code, expected $expected ($(cat "$work/err"))"
}

expect_err() { grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"; }

mkdir -p "$work/data/marquetrix/fonts" "$work/home"
cp "$data/good/banner/blocks.flf" "$work/data/marquetrix/fonts/"
expected=$(cat "$data/good/banner/blocks-HI.txt")

# A font named by --font, found in the user's folder, draws as given by --font-file; a name with its ending works.
run 0 banner HI --font blocks
[ "$(cat "$work/out")" = "$expected" ] || fail "--font blocks: $(cat "$work/out")"
run 0 banner HI --font blocks.flf
[ "$(cat "$work/out")" = "$expected" ] || fail "--font blocks.flf: $(cat "$work/out")"
run 0 banner HI --font-file "$data/good/banner/blocks.flf"
[ "$(cat "$work/out")" = "$expected" ] || fail "--font-file blocks.flf: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "unexpected message: $(cat "$work/err")"

# A zipped font is read as the plain one.
if command -v python3 >/dev/null; then
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED).write(sys.argv[1], "x")' \
        "$data/good/banner/blocks.flf" "$work/zipped.flf"
    run 0 banner HI --font-file "$work/zipped.flf"
    [ "$(cat "$work/out")" = "$expected" ] || fail "zipped font: $(cat "$work/out")"
fi

# Width, layout and alignment reach the layout.
run 0 banner "HI HI" --font blocks --width 10
[ "$(wc -l <"$work/out")" -eq 6 ] || fail "--width 10 did not wrap into two lines: $(cat "$work/out")"
run 0 banner LO --font blocks --layout full
[ "$(head -1 "$work/out")" = "#    ## " ] || fail "--layout full: $(cat "$work/out")"
run 0 banner LO --font blocks --layout fit
[ "$(head -1 "$work/out")" = "#   ## " ] || fail "--layout fit: $(cat "$work/out")"
run 0 banner HI --font blocks --align right --width 20
[ "$(head -1 "$work/out" | cut -c1-12)" = "            " ] || fail "--align right: $(cat "$work/out")"

# The fonts list: our six beside the program, then FIGlet fonts by name with their folder, the user's first.
run 0 fonts
grep -qP '^0\t.*/Fonts$' "$work/out" || fail "fonts lacks our font 0: $(cat "$work/out")"
grep -qP "^blocks\t$work/data/marquetrix/fonts$" "$work/out" || fail "fonts lacks blocks: $(cat "$work/out")"
run 2 fonts extra
expect_err "usage: marquetrix-tool fonts"

# Wrong choices are usage errors; FIGlet choices with our own fonts too.
for args in "--font nosuchfont abc" "abc --font blocks --width x" "abc --font blocks --layout smush" \
    "abc --font blocks --align middle" "abc --font 1 --width 40" "abc --font blocks --width"; do
    # shellcheck disable=SC2086
    run 2 banner $args
    expect_err "usage: marquetrix-tool banner"
done
run 2 banner abc --font ../fonts/blocks
expect_err "usage: marquetrix-tool banner"

# Faulty fonts: a clear message and exit 1, nothing on stdout.
run 1 banner abc --font-file "$data/bad/banner/figlet-header-missing-fields.flf"
expect_err "lacks its height"
run 1 banner abc --font-file "$data/bad/banner/figlet-height-ten-thousand.flf"
expect_err "height of 10000 rows"
[ ! -s "$work/out" ] || fail "a refused font printed something"
# Faults figlet draws through are drawn the same way.
for bad in figlet-no-end-marks figlet-hardblank-is-letter figlet-unequal-widths figlet-truncated; do
    run 0 banner "ab a" --font-file "$data/bad/banner/$bad.flf"
done
run 1 banner "" --font blocks
expect_err "Please enter the characters that you want to convert."

# A 100,000-character text and widths of 0 and 1 end with a banner.
long=$(head -c 100000 /dev/zero | tr '\0' 'H')
run 0 banner "$long" --font blocks
[ "$(wc -l <"$work/out")" -gt 1000 ] || fail "long text: too few rows"
# On one line of a very wide width too, left to right and right to left.
run 0 banner "$long" --font blocks --width 1000000
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "long text on one line: $(wc -l <"$work/out") rows"
run 0 banner "$long" --font-file "$MARQUETRIX_SOURCE_DIR/tests/fuzz/corpus/FuzzFiglet/blocks-right-to-left.tlf" \
    --width 1000000
[ "$(wc -l <"$work/out")" -eq 2 ] || fail "long right-to-left text on one line: $(wc -l <"$work/out") rows"
run 0 banner HI --font blocks --width 0
[ "$(cat "$work/out")" = "$expected" ] || fail "--width 0 is not the default width"
run 0 banner HI --font blocks --width 1
[ "$(wc -l <"$work/out")" -eq 6 ] || fail "--width 1: each glyph on its own: $(cat "$work/out")"

finish "figlet tool"

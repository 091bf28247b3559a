#!/usr/bin/env bash
# The library's commands in bounded memory, checked under an address-space cap (ulimit -v): a picture of one huge
# line is printed and exported a piece at a time, a picture of millions of short lines is added as one block, a file
# without a line end is searched without holding it, and standard input is refused at its 1 GiB limit before more is
# taken. Each case fails with "out of memory" when a command holds its text several times over.
set -uo pipefail
source "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
sep='/**********/**********/**********/'

if ldd "$tool" | grep -e libasan -e libtsan >/dev/null; then
    echo "library_memory: skipped (a sanitizer reserves address space of its own)"
    exit 0
fi

capped() { # cap in MiB, command...: runs the command with its address space capped; prints its exit status
    local cap=$1
    shift
    (
        ulimit -v $((cap * 1024))
        "$@"
    )
}

expect() { # label, cap in MiB, expected exit code, text on standard error (empty: anything), command...
    local label=$1 cap=$2 want=$3 text=$4
    shift 4
    capped "$cap" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$want" ] || fail "$label: exit $got, not $want ($(head -c 300 "$work/err"))"
    [ -z "$text" ] || grep -q -F -- "$text" "$work/err" || fail "$label: stderr lacks [$text]: $(head -c 300 "$work/err")"
}

lib="$work/lib"
mkdir -p "$lib"
printf '%s\r\nA\r\n' "$sep" >"$lib/1.txt"
# Category 3: a small picture, then one of a single 150 MB line.
{
    printf 'head\r\n%s\r\nsmall\r\n%s\r\n' "$sep" "$sep"
    head -c 150000000 /dev/zero | tr '\0' 'x'
    printf '\r\n'
} >"$lib/3.txt"
"$tool" catalogue "$lib" >/dev/null || fail "catalogue"

# 250 MiB is the tool with Qt and a few blocks; the old way held the 150 MB line three times or more.
expect "picture of a 150 MB line, raw" 250 0 "" "$tool" picture "$lib/3.txt" 2 --raw
[ "$(stat -c %s "$work/out")" = 150000002 ] || fail "picture of a 150 MB line: $(stat -c %s "$work/out") bytes written"
expect "picture of a 150 MB line, decoded" 250 0 "" "$tool" picture "$lib/3.txt" 2
[ "$(stat -c %s "$work/out")" = 150000001 ] || fail "decoded picture: $(stat -c %s "$work/out") bytes written"
expect "export of a 150 MB line" 250 0 "" "$tool" export "$lib" 3 -
[ "$(tail -c 2 "$work/out" | od -An -c | tr -d ' ')" = 'x\n' ] || fail "export of a 150 MB line: its end is missing"

head -c 200000000 /dev/zero | tr '\0' 'y' >"$work/flat.txt"
expect "picture of a 200 MB file without a line end" 250 0 "" "$tool" picture "$work/flat.txt" 1
rm -f "$work/flat.txt"

# 40 MB of one-character lines: 20 million lines, which a list of lines holds at 30 bytes or more each.
yes a | head -c 40000000 >"$work/lines.txt"
expect "add of 20 million short lines" 250 0 "added picture 2 to category 1" "$tool" add "$lib" 1 "$work/lines.txt"
[ "$("$tool" count "$lib" 1)" = 2 ] || fail "add of short lines: count"
rm -f "$work/lines.txt"

# Endless standard input is refused at 1 GiB, with no more than that held.
cp "$lib/1.txt" "$work/1.before"
expect "add of endless standard input" 1400 1 "larger than 1 GiB" sh -c "yes | '$tool' add '$lib' 1 -"
cmp -s "$lib/1.txt" "$work/1.before" || fail "endless standard input changed the category file"

finish library_memory

#!/usr/bin/env bash
# The library keeps the bytes it does not change and says what happened: category files with CR line ends, a
# catalogue another program holds, the report of add on standard error, files whose bytes break the encoding they
# name, byte 26 inside a category file, the names SQLite uses beside the catalogue, and messages that name the file.
set -uo pipefail
source "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
bad="$MARQUETRIX_SOURCE_DIR/tests/data/bad/library"
sep='/**********/**********/**********/'

expect() { # label, expected exit code, text the standard error holds (empty: anything), command...
    local label=$1 want=$2 text=$3
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$want" ] || fail "$label: exit $got, not $want ($(cat "$work/err"))"
    [ -z "$text" ] || grep -q -F -- "$text" "$work/err" || fail "$label: stderr lacks [$text]: $(cat "$work/err")"
}
same() { # label, file, file
    cmp -s "$2" "$3" || fail "$1: $2 changed"
}

# A category file with CR line ends alone: its pictures are pictures, and a change keeps every byte of them.
lib="$work/cr"
mkdir -p "$lib"
cp "$bad/cr-only-line-ends-category.txt" "$lib/1.txt"
expect "catalogue of a CR-only file" 0 "" "$tool" catalogue "$lib"
[ "$("$tool" count "$lib" 1)" = 5 ] || fail "CR-only file: count $("$tool" count "$lib" 1), not 5"
[ "$("$tool" picture "$lib/1.txt" 2)" = "$(printf '  /\\_/\\\n ( o.o )')" ] || fail "CR-only file: picture 2"
printf 'new\n' >"$work/new.txt"
expect "add to a CR-only file" 0 "added picture 6 to category 1" "$tool" add "$lib" 1 "$work/new.txt"
size=$(stat -c %s "$bad/cr-only-line-ends-category.txt")
cmp -s -n "$size" "$lib/1.txt" "$bad/cr-only-line-ends-category.txt" || fail "add rewrote the CR-only pictures"
[ "$(tail -c +$((size + 1)) "$lib/1.txt" | od -c)" = "$(printf '\r\n%s\r\nnew\r\n' "$sep" | od -c)" ] ||
    fail "add: the new picture is not appended after a line end"
expect "delete from a CR-only file" 0 "" "$tool" delete "$lib" 1 3
want=$(printf 'cats and dogs encoding=GB18030\r%s\r (o.o)\r > ^ <\r%s\r  /\\_/\\\r ( o.o )\r%s\r  __\r (oo)\r%s\r\\o/\r\n%s\r\nnew\r\n' \
    "$sep" "$sep" "$sep" "$sep" "$sep" | od -c)
[ "$(od -c <"$lib/1.txt")" = "$want" ] || fail "delete: other pictures of a CR-only file changed"
[ "$("$tool" count "$lib" 1)" = 5 ] || fail "CR-only file: count after delete"

# A catalogue that counts another number of pictures than the file holds: add refuses to number the new one.
printf '%s\r\nextra\r\n' "$sep" >>"$lib/1.txt"
cp "$lib/1.txt" "$work/cr.before"
expect "add with a stale catalogue" 1 "rebuild the catalogue" "$tool" add "$lib" 1 "$work/new.txt"
same "add with a stale catalogue" "$lib/1.txt" "$work/cr.before"

# Another program holds a write transaction on the catalogue (its journal is hot on disk): the rebuild waits a
# moment and fails with a message, and the other program's journal never lands in a new file.
lib="$work/held"
mkdir -p "$lib"
printf 'head\r\n%s\r\nA\r\n%s\r\nB\r\n' "$sep" "$sep" >"$lib/1.txt"
"$tool" catalogue "$lib" >/dev/null || fail "catalogue of $lib"
python3 - "$lib/Data.mdb" "$work/held.ready" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
db.execute("DELETE FROM ASCII")
open(sys.argv[2], "w").close()
time.sleep(60)
PY
holder=$!
for _ in $(seq 100); do [ -e "$work/held.ready" ] && break; sleep 0.1; done
[ -e "$lib/Data.mdb-journal" ] || fail "the holder has no journal on disk"
expect "catalogue while another program writes the catalogue" 1 "is locked by another program" \
    "$tool" catalogue "$lib"
grep -q -F "$lib/Data.mdb" "$work/err" || fail "the locked message does not name the catalogue"
cp "$lib/1.txt" "$work/held.before"
expect "add while another program writes the catalogue" 1 "is locked by another program" \
    "$tool" add "$lib" 1 "$work/new.txt"
same "add while the catalogue is locked" "$lib/1.txt" "$work/held.before"
kill -KILL "$holder"
wait "$holder" 2>/dev/null
# The killed holder's journal is rolled back into the catalogue it belongs to: the old rows are all there.
[ "$("$tool" count "$lib" 1)" = 2 ] || fail "after the holder was killed: count $("$tool" count "$lib" 1), not 2"
expect "catalogue after the holder went" 0 "" "$tool" catalogue "$lib"
[ "$("$tool" count "$lib" 1)" = 2 ] || fail "catalogue after the holder went: count"

# add and import report on standard error: a closed or full standard output never makes a done change look failed.
expect "add with standard output closed" 0 "added picture 3 to category 1" sh -c "exec >&-; '$tool' add '$lib' 1 '$work/new.txt'"
expect "add into a full disk" 0 "added picture 4 to category 1" sh -c "'$tool' add '$lib' 1 '$work/new.txt' >/dev/full"
printf '%s\na\n%s\nb\n' "$sep" "$sep" >"$work/two.txt"
expect "import with standard output closed" 0 "added pictures 5 to 6 to category 1" \
    sh -c "exec >&-; '$tool' import '$lib' 1 '$work/two.txt'"
[ "$("$tool" count "$lib" 1)" = 6 ] || fail "reported additions: count $("$tool" count "$lib" 1), not 6"
"$tool" add "$lib" 1 "$work/new.txt" >"$work/out" 2>/dev/null
[ -s "$work/out" ] && fail "add wrote to standard output: $(cat "$work/out")"

# Bytes that break the encoding the first line names: export and every change refuse, naming file and line.
lib="$work/lying"
mkdir -p "$lib"
cp "$bad/gb18030-bytes-marked-utf8.txt" "$lib/1.txt"
cp "$bad/utf8-bytes-marked-gb18030.txt" "$lib/2.txt"
"$tool" catalogue "$lib" >/dev/null || fail "catalogue of $lib"
for case in "1:UTF-8" "2:GB18030"; do
    g=${case%%:*}
    cp "$lib/$g.txt" "$work/lying.before"
    expect "export of category $g" 1 "\"$lib/$g.txt\": line 5 is not valid ${case#*:}" \
        "$tool" export "$lib" "$g" "$work/lying.out"
    [ -e "$work/lying.out" ] && fail "export of category $g wrote a file"
    expect "export of category $g to standard output" 1 "line 5" "$tool" export "$lib" "$g" -
    [ -s "$work/out" ] && fail "export of category $g wrote to standard output"
    expect "add to category $g" 1 "\"$lib/$g.txt\": line 5 is not valid ${case#*:}" \
        "$tool" add "$lib" "$g" "$work/new.txt"
    expect "delete from category $g" 1 "line 5" "$tool" delete "$lib" "$g" 1
    same "refused changes of category $g" "$lib/$g.txt" "$work/lying.before"
done

# A byte 26 inside a category file: catalogue and export say so, naming file and line; add refuses naming the
# category file, not the text to add.
lib="$work/marked"
mkdir -p "$lib"
cp "$bad/end-mark-in-category.txt" "$lib/4.txt"
expect "catalogue of a file cut by a byte 26" 0 "\"$lib/4.txt\" holds a byte 26 (an end-of-file mark) in line 4" \
    "$tool" catalogue "$lib"
expect "export of a file cut by a byte 26" 0 "\"$lib/4.txt\" holds a byte 26 (an end-of-file mark) in line 4" \
    "$tool" export "$lib" 4 -
expect "add to a file cut by a byte 26" 1 "" "$tool" add "$lib" 4 "$work/new.txt"
case $(cat "$work/err") in
"marquetrix-tool add: \"$lib/4.txt\" holds a byte 26"*) ;;
*) fail "the byte-26 refusal does not name the category file first: $(cat "$work/err")" ;;
esac

# Names SQLite uses beside the catalogue are the library's: export never writes them.
for name in Data.mdb-journal Data.mdb-wal Data.mdb-shm Data.mdb.new; do
    expect "export onto $name" 1 "file of the library" "$tool" export "$lib" 4 "$lib/$name"
    [ -e "$lib/$name" ] && fail "export made $name"
done
# Left behind by kills: an empty database journal and a catalogue being built go with the next library command.
for command in count picture export; do
    : >"$lib/Data.mdb-journal"
    printf 'partial' >"$lib/Data.mdb.new"
    case $command in
    count) "$tool" count "$lib" 4 >/dev/null ;;
    picture) "$tool" picture "$lib/4.txt" 1 >/dev/null ;;
    export) "$tool" export "$lib" 4 - >/dev/null 2>&1 ;;
    esac
    [ -e "$lib/Data.mdb-journal" ] && fail "$command left the empty database journal"
    [ -e "$lib/Data.mdb.new" ] && fail "$command left Data.mdb.new"
done
rm -f "$lib/Data.mdb"
printf 'partial' >"$lib/Data.mdb.new"
expect "catalogue after a killed first build" 0 "" "$tool" catalogue "$lib"
[ -e "$lib/Data.mdb.new" ] && fail "catalogue left Data.mdb.new"

# Messages say what happened, naming the file.
lib="$work/loop"
mkdir -p "$lib"
printf '%s\r\nA\r\n' "$sep" >"$lib/1.txt"
ln -s Data.mdb "$lib/Data.mdb"
expect "count of a catalogue that is a link loop" 1 "Too many levels of symbolic links" "$tool" count "$lib" 1
ln -s "$work/self" "$work/self"
expect "catalogue of a folder that is a link loop" 1 "Too many levels of symbolic links" "$tool" catalogue "$work/self"
if [ "$(id -u)" = 0 ]; then
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
else
    as_user() { "$@"; }
fi
lib="$work/readonly"
mkdir -p "$lib"
printf '%s\r\nA\r\n' "$sep" >"$lib/1.txt"
"$tool" catalogue "$lib" >/dev/null
chmod 755 "$work"
chmod 555 "$lib"
chmod 644 "$work/new.txt"
if as_user test -r "$work/new.txt"; then
    expect "add to a read-only folder" 1 "\"$lib/library.lock\": Permission denied" \
        as_user "$tool" add "$lib" 1 "$work/new.txt"
fi
chmod 755 "$lib"
if [ "$(id -u)" = 0 ] && mkdir -p "$work/small" && mount -t tmpfs -o size=256k tmpfs "$work/small" 2>/dev/null; then
    lib="$work/small"
    printf '%s\r\nA\r\n' "$sep" >"$lib/1.txt"
    "$tool" catalogue "$lib" >/dev/null || fail "catalogue on the small disk"
    for k in $(seq 4000); do printf '%s\r\n%d\r\n' "$sep" "$k"; done >"$lib/2.txt"
    head -c 1M /dev/zero >"$lib/filler" 2>/dev/null
    cp "$lib/Data.mdb" "$work/small.before"
    expect "catalogue on a full disk" 1 "\"$lib/Data.mdb\"" "$tool" catalogue "$lib"
    grep -q "full" "$work/err" || fail "the full disk is not said: $(cat "$work/err")"
    [ "$("$tool" count "$lib" 1)" = 1 ] || fail "the catalogue on the full disk changed"
    umount "$work/small"
fi

finish library_kept_bytes

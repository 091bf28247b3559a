#!/usr/bin/env bash
# marquetrix-tool's library commands as whole programs: picture, catalogue, count, delete, add, import, export,
# library.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() { # name, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: expected [$2] got [$3]"
        failures=$((failures + 1))
    fi
}
status() { # name, expected exit code, command...
    local name=$1 want=$2
    shift 2
    "$@" >/dev/null 2>"$work/stderr"
    local got=$?
    check "$name (exit)" "$want" "$got"
}

sep='/**********/**********/**********/'
dir="$work/Data"
mkdir -p "$dir"
printf 'people\r\n%s\r\n (^_^)\r\n /|\\\r\n%s\r\n<3 \xb0\xae <3\r\n%s\r\n\\o/\n' "$sep" "$sep" "$sep" >"$dir/1.txt"
printf '%s\r\n=^.^=\r\n' "$sep" >"$dir/2.txt"
printf '%s\r\nA\r\n%s\r\nB\r\n' "$sep" "$sep" >"$dir/8.txt"

# picture
check "picture decoded" "$(printf '<3 爱 <3\n' | od -c)" "$("$tool" picture "$dir/1.txt" 2 | od -c)"
check "picture raw" "$(printf '<3 \xb0\xae <3\r\n' | od -c)" "$("$tool" picture "$dir/1.txt" 2 --raw | od -c)"
check "picture last without terminator" "$(printf '\\o/\r\n' | od -c)" "$("$tool" picture "$dir/1.txt" 3 --raw | od -c)"
check "picture beyond the last" "" "$("$tool" picture "$dir/1.txt" 4 --raw)"
status "picture beyond the last" 0 "$tool" picture "$dir/1.txt" 4
check "picture far beyond the last" "" "$("$tool" picture "$dir/1.txt" 99999999999 --raw)"
status "picture far beyond the last" 0 "$tool" picture "$dir/1.txt" 99999999999
status "picture of a missing file" 1 "$tool" picture "$dir/none.txt" 1
check "missing file message" "yes" "$(grep -q 'none.txt' "$work/stderr" && echo yes)"
status "picture 0" 2 "$tool" picture "$dir/1.txt" 0
status "picture of no number" 2 "$tool" picture "$dir/1.txt" abc
status "picture without N" 2 "$tool" picture "$dir/1.txt"

# catalogue and count
status "catalogue" 0 "$tool" catalogue "$dir"
check "count 1" "3" "$("$tool" count "$dir" 1)"
check "count 2" "1" "$("$tool" count "$dir" 2)"
check "count of a missing category file" "0" "$("$tool" count "$dir" 4)"
check "count 8" "2" "$("$tool" count "$dir" 8)"
status "count of category 5" 2 "$tool" count "$dir" 5
status "catalogue of a missing folder" 1 "$tool" catalogue "$work/nowhere"
status "count without a catalogue" 1 "$tool" count "$work" 1
check "no catalogue created by count" "no" "$([ -e "$work/Data.mdb" ] && echo yes || echo no)"
head -c 4096 /dev/urandom >"$work/Data.mdb"
status "count of a corrupt catalogue" 1 "$tool" count "$work" 1

# a category file that exists but cannot be read stops the build and keeps the old catalogue
cp "$dir/Data.mdb" "$work/before.mdb"
mkdir "$dir/3.txt"
status "catalogue with an unreadable category file" 1 "$tool" catalogue "$dir"
check "old catalogue kept" "same" "$(cmp -s "$dir/Data.mdb" "$work/before.mdb" && echo same)"
rmdir "$dir/3.txt"

# delete
status "delete picture 2 of category 1" 0 "$tool" delete "$dir" 1 2
check "count after delete" "2" "$("$tool" count "$dir" 1)"
# only the picture's bytes go: the last line keeps its LF alone
check "file after delete" "$(printf 'people\r\n%s\r\n (^_^)\r\n /|\\\r\n%s\r\n\\o/\n' "$sep" "$sep" | od -c)" \
    "$(od -c <"$dir/1.txt")"
check "no temporary file" "no" "$([ -e "$dir/tttt.tmp" ] && echo yes || echo no)"
check "other category kept" "2" "$("$tool" count "$dir" 8)"
status "delete from a missing category file" 1 "$tool" delete "$dir" 4 1
status "delete picture 0" 2 "$tool" delete "$dir" 1 0
status "delete category 5" 2 "$tool" delete "$dir" 5 1
cp "$dir/1.txt" "$work/1.before"
status "delete with a missing catalogue" 1 "$tool" delete "$work" 1 1
rm -f "$dir/Data.mdb"
status "delete without catalogue" 1 "$tool" delete "$dir" 1 1
check "file kept without catalogue" "same" "$(cmp -s "$dir/1.txt" "$work/1.before" && echo same)"

# delete of a picture that is not there: a clear message, exit 1, the file byte for byte as it was
lib="$work/lib"
mkdir -p "$lib"
printf 'head\n%s\nA\n%s\nB\n' "$sep" "$sep" >"$lib/1.txt"
printf 'no pictures yet\n' >"$lib/2.txt"
"$tool" catalogue "$lib" >/dev/null
cp "$lib/1.txt" "$work/lf.before"
cp "$lib/2.txt" "$work/empty.before"
for case in "1 3:has 2 pictures" "1 99:has 2 pictures" "2 1:has no pictures" "4 1:has no pictures"; do
    args=${case%%:*}
    status "delete $args beyond the last" 1 "$tool" delete "$lib" $args
    check "delete $args message" "yes" "$(grep -q "${case#*:}" "$work/stderr" && echo yes)"
done
check "file kept by a refused delete" "same" "$(cmp -s "$lib/1.txt" "$work/lf.before" && echo same)"
check "empty category kept by a refused delete" "same" "$(cmp -s "$lib/2.txt" "$work/empty.before" && echo same)"
check "count kept by a refused delete" "2" "$("$tool" count "$lib" 1)"

# add, import, export: file and catalogue compared afterwards
printf 'x\ty\n\xcf\xb2\xcf\xb2 \xb0\xae\n\n  \n' >"$work/gb.txt"
status "add a GB18030 picture" 0 "$tool" add "$lib" 1 "$work/gb.txt"
check "count after add" "3" "$("$tool" count "$lib" 1)"
check "added picture stored as GB18030, tab expanded, blank end dropped" \
    "$(printf 'x       y\r\n\xcf\xb2\xcf\xb2 \xb0\xae\r\n' | od -c)" "$("$tool" picture "$lib/1.txt" 3 --raw | od -c)"
check "added picture shown" "$(printf 'x       y\n喜喜 爱\n' | od -c)" "$("$tool" picture "$lib/1.txt" 3 | od -c)"
check "old pictures kept" "A" "$("$tool" picture "$lib/1.txt" 1)"
status "add from standard input" 0 sh -c "printf '猫\n' | '$tool' add '$lib' 2 -"
check "count after add from stdin" "1" "$("$tool" count "$lib" 2)"
check "UTF-8 text stored as GB18030" "$(printf '\xc3\xa8\r\n' | od -c)" "$("$tool" picture "$lib/2.txt" 1 --raw | od -c)"
printf 'one\n%s\ntwo\n2b\n%s\n\n%s\nthree\n' "$sep" "$sep" "$sep" >"$work/several.txt"
status "import" 0 "$tool" import "$lib" 8 "$work/several.txt"
check "count after import (the text before the first separator is a header)" "2" "$("$tool" count "$lib" 8)"
check "imported picture 1" "$(printf 'two\n2b\n')" "$("$tool" picture "$lib/8.txt" 1)"
status "export" 0 "$tool" export "$lib" 8 "$work/out.txt"
check "export" "$(printf 'Marquetrix category export encoding=UTF-8\n%s\ntwo\n2b\n%s\nthree\n' "$sep" "$sep")" \
    "$(cat "$work/out.txt")"
check "export to stdout" "$(cat "$work/out.txt")" "$("$tool" export "$lib" 8 -)"
status "export onto the category file" 1 "$tool" export "$lib" 8 "$lib/8.txt"
check "category file kept by a refused export" "2" "$(grep -c -F -x "$sep" <(tr -d '\r' <"$lib/8.txt"))"
status "re-import an export" 0 "$tool" import "$lib" 6 "$work/out.txt"
check "export of the re-import" "$(cat "$work/out.txt")" "$("$tool" export "$lib" 6 -)"

# bad input: refused with a message, file and catalogue unchanged
cp "$lib/1.txt" "$work/1.before"
printf 'a\0b\n' >"$work/binary.txt"
printf ' \n\t\n\n' >"$work/blank.txt"
printf 'a\n%s\nb\n' "$sep" >"$work/with-separator.txt"
for case in "binary.txt:binary" "blank.txt:empty" "with-separator.txt:separator" "missing.txt:No such file"; do
    name=${case%%:*}
    status "add $name" 1 "$tool" add "$lib" 1 "$work/$name"
    check "add $name message" "yes" "$(grep -q "${case#*:}" "$work/stderr" && echo yes)"
done
status "import a binary file" 1 "$tool" import "$lib" 1 "$work/binary.txt"
status "import a folder" 1 "$tool" import "$lib" 1 "$work"
check "import a folder message" "yes" "$(grep -q 'a folder' "$work/stderr" && echo yes)"
status "add to category 5" 2 "$tool" add "$lib" 5 "$work/gb.txt"
check "file kept by refused additions" "same" "$(cmp -s "$lib/1.txt" "$work/1.before" && echo same)"
check "count kept by refused additions" "3" "$("$tool" count "$lib" 1)"
chmod 444 "$lib/Data.mdb"
if [ "$(id -u)" != 0 ]; then
    status "add with a read-only catalogue" 1 "$tool" add "$lib" 1 "$work/gb.txt"
    check "file kept with a read-only catalogue" "same" "$(cmp -s "$lib/1.txt" "$work/1.before" && echo same)"
fi
chmod 644 "$lib/Data.mdb"
mv "$lib/Data.mdb" "$work/Data.mdb.away"
status "add without a catalogue" 1 "$tool" add "$lib" 1 "$work/gb.txt"
check "file kept without a catalogue" "same" "$(cmp -s "$lib/1.txt" "$work/1.before" && echo same)"
mv "$work/Data.mdb.away" "$lib/Data.mdb"

# non-regular files are refused before they are opened (a FIFO would block forever)
mkfifo "$work/fifo"
status "picture of a FIFO" 1 timeout 10 "$tool" picture "$work/fifo" 1
check "FIFO message" "yes" "$(grep -q 'named pipe' "$work/stderr" && echo yes)"
status "picture of /dev/zero" 1 timeout 10 "$tool" picture /dev/zero 1
status "picture of a folder" 1 "$tool" picture "$work" 1

# the library folder: the program's own Data folder when it can be written, otherwise the user's copy of it
export XDG_DATA_HOME="$work/xdg"
portable="$work/portable"
mkdir -p "$portable/Data"
cp "$tool" "$MARQUETRIX_APP_DIR"/marquetrix-tool-*.so "$portable/"
printf '%s\r\nmine\r\n' "$sep" >"$portable/Data/1.txt"
"$tool" catalogue "$portable/Data" >/dev/null
check "library folder of a writable copy" "$portable/Data" "$("$portable/marquetrix-tool" library)"
check "no user copy for a writable program folder" "no" "$([ -e "$XDG_DATA_HOME/marquetrix/Data" ] && echo yes || echo no)"
if [ "$(id -u)" = 0 ] && mount -o bind,ro "$portable/Data" "$portable/Data" 2>/dev/null; then
    check "library folder of a read-only program folder" "$XDG_DATA_HOME/marquetrix/Data" \
        "$("$portable/marquetrix-tool" library)"
    check "user copy made" "1" "$("$tool" count "$XDG_DATA_HOME/marquetrix/Data" 1)"
    status "add to the user copy" 0 "$tool" add "$XDG_DATA_HOME/marquetrix/Data" 1 "$work/gb.txt"
    "$portable/marquetrix-tool" library >/dev/null
    check "user copy never overwritten" "2" "$("$tool" count "$XDG_DATA_HOME/marquetrix/Data" 1)"
    # A library at the old capitalised place moves to the one user folder on first start.
    rm -rf "$XDG_DATA_HOME/marquetrix"
    mkdir -p "$XDG_DATA_HOME/Marquetrix"
    cp -r "$lib" "$XDG_DATA_HOME/Marquetrix/Data"
    check "library moved from the old place" "$XDG_DATA_HOME/marquetrix/Data" "$("$portable/marquetrix-tool" library)"
    check "moved library keeps its pictures" "3" "$("$tool" count "$XDG_DATA_HOME/marquetrix/Data" 1)"
    check "old place emptied" "no" "$([ -e "$XDG_DATA_HOME/Marquetrix/Data" ] && echo yes || echo no)"
    umount "$portable/Data"
elif [ "$(id -u)" != 0 ]; then
    chmod 555 "$portable/Data"
    check "library folder of a read-only program folder" "$XDG_DATA_HOME/marquetrix/Data" \
        "$("$portable/marquetrix-tool" library)"
    chmod 755 "$portable/Data"
fi
unset XDG_DATA_HOME

# hostile input: each case names its fixture (tests/data/bad/library), the command, the exit code and the message;
# the category file and the catalogue stay as they were.
bad="$MARQUETRIX_SOURCE_DIR/tests/data/bad/library"
hostile="$work/hostile"
mkdir -p "$hostile"
printf 'people\r\n%s\r\nA\r\n%s\r\nB\r\n' "$sep" "$sep" >"$hostile/1.txt"
"$tool" catalogue "$hostile" >/dev/null
cp "$hostile/1.txt" "$work/hostile.before"
while IFS='|' read -r fixture command want message; do
    [ -n "$fixture" ] || continue
    status "$command $fixture" "$want" "$tool" "$command" "$hostile" 1 "$bad/$fixture"
    check "$command $fixture message" "yes" "$(grep -q -F "$message" "$work/stderr" && echo yes)"
done <<'TABLE'
end-mark-inside-text.txt|add|1|byte 26 (an end-of-file mark) in line 2
end-mark-inside-text.txt|import|1|byte 26 (an end-of-file mark) in line 2
mixed-utf8-and-gb18030.txt|add|1|line 3 is not valid UTF-8
latin1-stray-bytes.txt|import|1|line 1 is not valid GB18030
nul-after-text.txt|add|1|binary
TABLE
check "file kept by hostile input" "same" "$(cmp -s "$hostile/1.txt" "$work/hostile.before" && echo same)"
check "count kept by hostile input" "2" "$("$tool" count "$hostile" 1)"
status "add from endless zeros" 1 timeout 10 sh -c "'$tool' add '$hostile' 1 - </dev/zero"
check "endless zeros are binary" "yes" "$(grep -q 'binary' "$work/stderr" && echo yes)"

# CR-only line ends split into lines; a category file as input keeps its pictures and drops its header
status "import CR-only text" 0 "$tool" import "$hostile" 2 "$bad/cr-only-line-ends.txt"
check "CR-only lines" "$(printf 'one\ntwo\n')" "$("$tool" picture "$hostile/2.txt" 1)"
status "import a category file" 0 "$tool" import "$hostile" 3 "$bad/category-file-with-header.txt"
check "category file header skipped" "1" "$("$tool" count "$hostile" 3)"

# a category file cut by a byte 26 is never shortened: the change is refused
cp "$bad/end-mark-in-category.txt" "$hostile/4.txt"
"$tool" catalogue "$hostile" >/dev/null
status "add to a file cut by a byte 26" 1 "$tool" add "$hostile" 4 "$work/gb.txt"
check "cut file message" "yes" "$(grep -q 'byte 26' "$work/stderr" && echo yes)"
check "cut file kept" "same" "$(cmp -s "$hostile/4.txt" "$bad/end-mark-in-category.txt" && echo same)"
status "delete from a file cut by a byte 26" 1 "$tool" delete "$hostile" 4 1
check "cut file kept by delete" "same" "$(cmp -s "$hostile/4.txt" "$bad/end-mark-in-category.txt" && echo same)"

# UTF-8 stays UTF-8; short GB18030 reads back through the file's encoding line
printf '%s\r\n\xe6\x88\x91\xe7\x88\xb1\xe4\xbd\xa0\r\n' "$sep" >"$hostile/6.txt"
printf 'ascii\r\n' >"$hostile/7.txt"
"$tool" catalogue "$hostile" >/dev/null
status "add to a UTF-8 file" 0 sh -c "printf '猫\n' | '$tool' add '$hostile' 6 -"
check "earlier UTF-8 picture unchanged" "我爱你" "$("$tool" picture "$hostile/6.txt" 1)"
check "new picture in UTF-8" "$(printf '\xe7\x8c\xab\r\n' | od -c)" "$("$tool" picture "$hostile/6.txt" 2 --raw | od -c)"
status "add short Chinese to an ASCII file" 0 sh -c "printf '猫\n' | '$tool' add '$hostile' 7 -"
check "short GB18030 reads back" "猫" "$("$tool" picture "$hostile/7.txt" 1)"

# export refuses every file of the library, by any name
ln "$hostile/2.txt" "$work/linked.txt"
for out in "$hostile/2.txt" "$hostile/Data.mdb" "$work/linked.txt" "$hostile/tttt.tmp"; do
    cp "$hostile/Data.mdb" "$work/mdb.before"
    status "export onto $(basename "$out")" 1 "$tool" export "$hostile" 1 "$out"
    check "export onto $(basename "$out") message" "yes" "$(grep -q 'file of the library' "$work/stderr" && echo yes)"
done
check "catalogue kept by refused exports" "same" "$(cmp -s "$hostile/Data.mdb" "$work/mdb.before" && echo same)"

# a category file that is a symbolic link: its target changes, the link stays
mv "$hostile/8.txt" "$work/eight.txt" 2>/dev/null || printf '%s\r\nE\r\n' "$sep" >"$work/eight.txt"
ln -s "$work/eight.txt" "$hostile/8.txt"
"$tool" catalogue "$hostile" >/dev/null
status "add through a link" 0 "$tool" add "$hostile" 8 "$work/gb.txt"
check "link kept" "yes" "$([ -L "$hostile/8.txt" ] && echo yes)"
check "target changed" "$("$tool" count "$hostile" 8)" "$(grep -c -x -F "$sep" <(tr -d '\r' <"$work/eight.txt"))"

# a lock whose holder was killed between creating and writing it never blocks
: >"$hostile/library.lock"
status "add beside an empty lock" 0 "$tool" add "$hostile" 1 "$work/gb.txt"
# -o: only the flock process holds the lock, so killing it is killing the holder.
flock -o "$hostile/library.lock" sleep 30 >/dev/null 2>&1 &
holder=$!
sleep 0.3
status "add while another holds the lock" 1 "$tool" add "$hostile" 1 "$work/gb.txt"
check "busy message" "yes" "$(grep -q 'Another Marquetrix is changing the library' "$work/stderr" && echo yes)"
kill -KILL "$holder"
wait "$holder" 2>/dev/null
status "add after the holder was killed" 0 "$tool" add "$hostile" 1 "$work/gb.txt"

# catalogue beside add: both take the lock, so file and catalogue agree afterwards
race="$work/race"
mkdir -p "$race"
printf '%s\r\nfirst\r\n' "$sep" >"$race/1.txt"
"$tool" catalogue "$race" >/dev/null
for round in 1 2 3 4 5 6 7 8; do
    "$tool" add "$race" 1 "$work/gb.txt" >/dev/null 2>"$work/race-add.$round" &
    adder=$!
    "$tool" catalogue "$race" >/dev/null 2>"$work/race-cat.$round"
    wait "$adder"
    check "race $round: add failed" "" "$(grep -v -e 'Another Marquetrix' -e '^added picture' "$work/race-add.$round")"
done
check "race: catalogue agrees with the file" "$(grep -c -x -F "$sep" <(tr -d '\r' <"$race/1.txt"))" \
    "$("$tool" count "$race" 1)"

# the program folder's catalogue agrees with its files
app="$MARQUETRIX_APP_DIR/Data"
if [ -e "$app/Data.mdb" ]; then
    for g in 1 2 3 4 6 7 8; do
        [ -e "$app/$g.txt" ] || continue
        want=$(grep -c -x -F "$sep" <(tr -d '\r' <"$app/$g.txt" | sed 's/\x1a.*//'))
        check "shipped category $g" "$want" "$("$tool" count "$app" "$g")"
    done
fi

[ "$failures" -eq 0 ] && echo "all library tool checks passed"
exit "$failures"

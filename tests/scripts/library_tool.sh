#!/usr/bin/env bash
# marquetrix-tool's library commands as whole programs: picture, catalogue, count, delete.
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
check "file after delete" "$(printf 'people\r\n%s\r\n (^_^)\r\n /|\\\r\n%s\r\n\\o/\r\n' "$sep" "$sep" | od -c)" \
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

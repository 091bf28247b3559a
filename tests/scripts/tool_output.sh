#!/usr/bin/env bash
# How every command of marquetrix-tool fails: one line "marquetrix-tool COMMAND: message" and exit 1, a wrong call
# with its usage line and exit 2, a full disk named, a closed pipe ended without a word.
set -u
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

sep='/**********/**********/**********/'
lib="$work/Data"
mkdir -p "$lib"
printf 'people\r\n%s\r\nA\r\n%s\r\nB\r\n' "$sep" "$sep" >"$lib/1.txt"
"$tool" catalogue "$lib" >/dev/null || fail "catalogue of the test library failed"

# case CODE STDERR_FIRST_LINE STDOUT ARGS...: the exit code, stderr's first line and where stdout goes.
case_() {
    local code=$1 message=$2 out=$3
    shift 3
    "$tool" "$@" >"$out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "$* >$out exited $got, wanted $code ($(cat "$work/err"))"
    [ "$(head -n1 "$work/err")" == "$message" ] || fail "$* >$out said '$(cat "$work/err")', wanted '$message'"
}

full="Cannot write to standard output: No space left on device"
# Every command that prints checks its writes: a full disk is named, never a silent exit.
case_ 1 "marquetrix-tool count: $full" /dev/full count "$lib" 1
case_ 1 "marquetrix-tool picture: $full" /dev/full picture "$lib/1.txt" 1
case_ 1 "marquetrix-tool catalogue: $full" /dev/full catalogue "$lib"
case_ 1 "marquetrix-tool export: $full" /dev/full export "$lib" 1 -
case_ 1 "marquetrix-tool banner: $full" /dev/full banner Hi --font 1
case_ 1 "marquetrix-tool banner: $full" /dev/full banner Hi --font-file "$data/good/banner/blocks.flf"
case_ 1 "marquetrix-tool fonts: $full" /dev/full fonts
case_ 1 "marquetrix-tool library: $full" /dev/full library
case_ 1 "marquetrix-tool html: $full" /dev/full html "$data/good/html/example.bmp" - --format ansi
case_ 1 "marquetrix-tool art: $full" /dev/full art "$data/good/html/example.bmp" --width 10
case_ 1 "marquetrix-tool banner: $full" /dev/full banner --help
case_ 1 "marquetrix-tool: $full" /dev/full --version
case_ 1 "marquetrix-tool: $full" /dev/full --help

# Wrong calls: the problem, then the usage line; a negative number is a number, not an option.
case_ 2 "marquetrix-tool picture: N must be a whole number, 1 or more" /dev/null picture "$lib/1.txt" -1
case_ 2 "marquetrix-tool picture: N must be a whole number, 1 or more" /dev/null picture "$lib/1.txt" 0
case_ 2 "marquetrix-tool delete: N must be a whole number, 1 or more" /dev/null delete "$lib" 1 -3
case_ 2 "marquetrix-tool count: G must be 1, 2, 3, 4, 6, 7 or 8" /dev/null count "$lib" -1
case_ 2 "marquetrix-tool html: the columns must be a number from 1 to 4000" /dev/null \
    html "$data/good/html/example.bmp" - --columns -5
grep -q "^usage: marquetrix-tool html " "$work/err" || fail "no usage line after a wrong call"

# A file name in Latin-1 bytes (not UTF-8) reaches the command as it is.
latin=$'caf\xe9.txt'
cp "$lib/1.txt" "$work/$latin"
[ "$("$tool" picture "$work/$latin" 2)" == "B" ] || fail "picture of a Latin-1 file name: $("$tool" picture "$work/$latin" 2 2>&1)"

# Failures name the command.
case_ 1 "marquetrix-tool picture: Cannot open \"$lib/none.txt\": No such file or directory" /dev/null \
    picture "$lib/none.txt" 1
case_ 1 "marquetrix-tool banner: Please enter the characters that you want to convert." /dev/null banner "" --font 1

# export writes into a device or a named pipe as into standard output, and never calls OUT a file it reads.
"$tool" export "$lib" 1 - >"$work/expected" || fail "export to standard output failed"
case_ 0 "exported 2 pictures of category 1 to /dev/null" /dev/null export "$lib" 1 /dev/null
[ -c /dev/null ] || fail "export replaced /dev/null"
case_ 1 "marquetrix-tool export: Cannot write \"/dev/full\": No space left on device" /dev/null export "$lib" 1 /dev/full
mkfifo "$work/pipe"
cat "$work/pipe" >"$work/piped" &
case_ 0 "exported 2 pictures of category 1 to $work/pipe" /dev/null export "$lib" 1 "$work/pipe"
wait
cmp -s "$work/expected" "$work/piped" || fail "export into a named pipe wrote other bytes than to standard output"
[ -p "$work/pipe" ] || fail "export replaced the named pipe"
mkdir "$work/folder"
case_ 1 "marquetrix-tool export: Cannot export to \"$work/folder\": it is a folder" /dev/null \
    export "$lib" 1 "$work/folder"

# A reader that stops early (head) ends the tool without a message, with SIGPIPE as it comes and ignored.
long=$(head -c 100000 /dev/zero | tr '\0' 'W')
for disposition in default ignore; do
    if [ "$disposition" == ignore ]; then
        (trap '' PIPE && "$tool" banner "$long" --font 1 2>"$work/err" | head -c 10 >/dev/null)
    else
        "$tool" banner "$long" --font 1 2>"$work/err" | head -c 10 >/dev/null
    fi
    [ ! -s "$work/err" ] || fail "a closed pipe ($disposition SIGPIPE) gave a message: $(cat "$work/err")"
done

finish "tool output"

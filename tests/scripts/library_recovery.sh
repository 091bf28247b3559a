#!/usr/bin/env bash
# A change of the library killed at every step (SIGKILL, as a power cut would stop it): the next library command
# finds the category file and the catalogue agreeing, both as before or both as after, and no temporary file left.
set -uo pipefail
source "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
sep='/**********/**********/**********/'

make_library() { # folder: category 1 with pictures A B C (LF line ends), category 2 with one picture
    rm -rf "$1"
    mkdir -p "$1"
    printf 'header\n%s\nA\n%s\nB\nB2\n%s\nC\n' "$sep" "$sep" "$sep" >"$1/1.txt"
    printf '%s\r\ncat\r\n' "$sep" >"$1/2.txt"
    "$tool" catalogue "$1" >/dev/null || fail "catalogue of $1"
}

# The category file's pictures, one line each ("A", "B|B2", ...), read by the file's own rule.
pictures_of() {
    tr -d '\r' <"$1" | awk -v sep="$sep" '$0 == sep { if (n++) print p; p = ""; next } n { p = (p == "" ? $0 : p "|" $0) } END { if (n) print p }'
}

killed_at() { # step, command...: runs the command with the kill hook; prints its exit status (137 when killed)
    local step=$1
    shift
    # In a subshell whose stderr is dropped, so the shell's "Killed" notice does not clutter the log.
    ( (MARQUETRIX_TEST_KILL_AT=$step "$@" >/dev/null 2>&1); echo $?) 2>/dev/null
}

leftovers() { # folder
    (cd "$1" && ls -d tttt.tmp* 2>/dev/null | tr '\n' ' ')
}

# check_agrees LABEL FOLDER BEFORE AFTER: the pictures of 1.txt equal BEFORE or AFTER (space separated), and the
# catalogue's count is that list's length.
check_agrees() {
    local label=$1 dir=$2 before=$3 after=$4
    local count pics n
    count=$("$tool" count "$dir" 1) || fail "$label: count failed"
    pics=$(pictures_of "$dir/1.txt" | tr '\n' ' ' | sed 's/ $//')
    n=$(pictures_of "$dir/1.txt" | wc -l)
    if [ "$pics" != "$before" ] && [ "$pics" != "$after" ]; then
        fail "$label: file holds [$pics], neither [$before] nor [$after]"
    fi
    [ "$count" = "$n" ] || fail "$label: catalogue counts $count, the file holds $n pictures [$pics]"
    [ -z "$(leftovers "$dir")" ] || fail "$label: left behind: $(leftovers "$dir")"
    [ "$("$tool" count "$dir" 2)" = 1 ] || fail "$label: category 2 changed"
}

steps="journal write-temp begin delete-position shift-positions keep-original replace-file commit clean-up"
for first in count picture delete; do
    for step in $steps; do
        dir="$work/del-$first-$step"
        make_library "$dir"
        rc=$(killed_at "$step" "$tool" delete "$dir" 1 2)
        [ "$rc" -eq 137 ] || fail "delete killed at $step: exit $rc, not killed"
        case $first in
        count) "$tool" count "$dir" 1 >/dev/null ;;
        picture) "$tool" picture "$dir/1.txt" 1 >/dev/null ;;
        delete) "$tool" delete "$dir" 1 9 >/dev/null 2>&1 ;; # refused (no picture 9), but repairs first
        esac
        [ -z "$(leftovers "$dir")" ] || fail "delete killed at $step, then $first: left behind $(leftovers "$dir")"
        check_agrees "delete killed at $step, then $first" "$dir" "A B|B2 C" "A C"
    done
done

# A deletion after a repaired kill works as usual.
dir="$work/again"
make_library "$dir"
killed_at commit "$tool" delete "$dir" 1 2 >/dev/null
"$tool" delete "$dir" 1 1 || fail "delete after a kill"
check_agrees "delete after a kill" "$dir" "B|B2 C" "B|B2 C"

# Additions killed at every step.
printf 'new one\n' >"$work/new.txt"
for step in journal write-temp begin add-positions keep-original replace-file commit clean-up; do
    dir="$work/add-$step"
    make_library "$dir"
    rc=$(killed_at "$step" "$tool" add "$dir" 1 "$work/new.txt")
    [ "$rc" -eq 137 ] || fail "add killed at $step: exit $rc, not killed"
    check_agrees "add killed at $step" "$dir" "A B|B2 C" "A B|B2 C new one"
done

finish library_recovery

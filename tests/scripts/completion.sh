#!/usr/bin/env bash
# Tab completion of marquetrix-tool in bash: the completion file is sourced in a fresh bash, the words of a command
# line are handed to its function as bash would, and the offered words are compared with what the tool accepts.
set -u
. "$(dirname "$0")/checks.bash"
script=$MARQUETRIX_SOURCE_DIR/data/completion/marquetrix-tool
tool=$MARQUETRIX_APP_DIR/marquetrix-tool

# Files to complete: two files and a folder.
mkdir -p "$work/pics/folder"
: >"$work/pics/photo.bmp"
: >"$work/pics/page.htm"

# complete WORD... : the words offered for the last WORD (the one under the cursor), sorted, one per line.
complete_words() {
    PATH="${path:-$MARQUETRIX_APP_DIR:$PATH}" "$BASH" -c '
        source "$1" || exit 1
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _marquetrix_tool
        printf "%s\n" "${COMPREPLY[@]}"' completion "$script" "$@" 2>"$work/stderr" | sed '/^$/d' | sort
    [ ! -s "$work/stderr" ] || fail "completing '$*' wrote to stderr: $(cat "$work/stderr")"
}

words() { printf '%s\n' "$@" | sort; }

commands=$("$tool" --help | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p')
if fonts=$("$tool" fonts 2>/dev/null) && [ -n "$fonts" ]; then
    font_names=$(awk 'NF { print $1 }' <<<"$fonts")
else
    font_names="0 1 2 3 4 5"
fi

# Each case: the words offered for a command line, its last word being the one under the cursor.
check() { # expected-words -- words...
    local expected=$1
    shift 2
    local got
    got=$(complete_words "$@")
    [ "$got" = "$(words $expected)" ] || fail "completing '$*' offers '$(echo $got)', wanted '$(echo $expected)'"
}
check "$commands" -- marquetrix-tool ''
check "picture" -- marquetrix-tool pic
check "--help --version" -- marquetrix-tool --
check "1 2 3 4 6 7 8" -- marquetrix-tool count /data ''
check "1 2 3 4 6 7 8" -- marquetrix-tool delete /data ''
check "" -- marquetrix-tool delete /data 2 ''
check "$font_names" -- marquetrix-tool banner Hello --font ''
check "user letters digits" -- marquetrix-tool html --mode ''
check "letters" -- marquetrix-tool html --mode l
check "" -- marquetrix-tool html --title ''
check "" -- marquetrix-tool banner ''
check "$work/pics/photo.bmp" -- marquetrix-tool picture "$work/pics/ph"
check "$work/pics/folder" -- marquetrix-tool catalogue "$work/pics/"
check "$work/pics/folder $work/pics/page.htm $work/pics/photo.bmp" -- marquetrix-tool banner --font-file "$work/pics/"
# The second file of html comes after an option and its value.
check "$work/pics/page.htm" -- marquetrix-tool html a.bmp --back-color 000000 "$work/pics/pa"
check "$work/pics/page.htm" -- marquetrix-tool html --title T --font-size 6 a.bmp "$work/pics/pa"
# Nothing after the last argument, and nothing for a command the tool does not have.
check "" -- marquetrix-tool count /data 2 ''
check "" -- marquetrix-tool no-such-command ''
# A tool that is not installed offers nothing and says nothing (the path holds only what the function runs).
mkdir "$work/bin"
for program in sed awk; do
    ln -s "$(command -v "$program")" "$work/bin/$program"
done
path=$work/bin check "" -- /no/such/marquetrix-tool ''
path=$work/bin check "" -- marquetrix-tool count /data ''

# Every option that a command's help lists is offered after "--".
for command in $commands; do
    listed=$("$tool" "$command" --help | sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\).*/\1/p' | tr ',' '\n' |
        sed 's/^ *//' | grep '^--' | sort)
    got=$(complete_words marquetrix-tool "$command" --)
    [ "$got" = "$listed" ] || fail "completing '$command --' offers '$(echo $got)', wanted '$(echo $listed)'"
done

# The file registers the function for the command name.
registered=$(bash -c 'source "$1" && complete -p marquetrix-tool' completion "$script")
[ "$registered" = "complete -F _marquetrix_tool marquetrix-tool" ] || fail "the completion registers '$registered'"

finish "completion"

#!/usr/bin/env bash
# The manual pages: every command and option that marquetrix-tool's help lists is described in marquetrix-tool(1)
# under its command, with the same usage line; every environment variable the programs read is described; the
# built pages render without a warning.
set -u
. "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
source_dir=$MARQUETRIX_SOURCE_DIR
page=$source_dir/docs/man/marquetrix-tool.1.scd
gui_page=$source_dir/docs/man/marquetrix.1.scd

# The text of a page without scdoc's marks (*bold*, _underlined_, \ escapes).
plain() { sed 's/[*_\\]//g' "$1"; }

# The part of the tool's page about one command: from "## NAME" to the next heading.
section() { awk -v head="## $1" '$0 == head { on = 1; next } /^##? / { on = 0 } on' "$page"; }

"$tool" --help >"$work/help" || fail "marquetrix-tool --help exited $?"
commands=$(sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p' "$work/help")
[ -n "$commands" ] || fail "marquetrix-tool --help lists no command"
for option in --help -h --version; do
    plain "$page" | grep -q -- "^$option\|, $option\|^$option," || fail "the page does not describe the tool's $option"
done
for command in $commands; do
    section "$command" >"$work/section"
    if [ ! -s "$work/section" ]; then
        fail "the page has no section '## $command'"
        continue
    fi
    "$tool" "$command" --help >"$work/command" || fail "$command --help exited $?"
    usage=$(sed -n 's/^usage: marquetrix-tool //p' "$work/command")
    sed 's/[*_\\]//g' "$work/section" | grep -qxF "marquetrix-tool $usage" ||
        fail "the section of $command lacks its usage line 'marquetrix-tool $usage'"
    # Options as the help lists them: "  -x, --name VALUE   text". --help is described once for every command.
    for option in $(sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\).*/\1/p' "$work/command" | tr ',' ' '); do
        case $option in -h | --help) continue ;; esac
        # A long option with a short one is described as "*-x*, *--name*".
        grep -q -- "^\*$option\*\|^\*-[a-zA-Z]\*, \*$option\*" "$work/section" ||
            fail "the section of $command does not describe $option"
    done
done

# Every environment variable that the programs read by name.
variables=$(grep -rhoE '(getenv|qgetenv|qEnvironmentVariable[A-Za-z]*)\("[A-Z_][A-Z0-9_]*"' "$source_dir/src" |
    sed 's/.*("//; s/"$//' | sort -u)
for variable in $variables; do
    cat "$page" "$gui_page" | grep -qE "^\*([A-Z_]+\*, \*)*$variable\*" || fail "no page describes the environment variable $variable"
done
for heading in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' FILES ENVIRONMENT 'SEE ALSO'; do
    for file in "$page" "$gui_page"; do
        grep -qx "# $heading" "$file" || fail "$(basename "$file") has no $heading section"
    done
done

# The pages as built render cleanly.
built=$MARQUETRIX_BUILD_DIR/docs/man
if command -v scdoc >/dev/null; then
    for name in marquetrix marquetrix-tool; do
        roff=$built/$name.1
        if [ ! -f "$roff" ]; then
            fail "the build has no manual page $roff"
            continue
        fi
        groff -man -wall -z "$roff" 2>"$work/groff" || fail "groff failed on $name.1"
        [ ! -s "$work/groff" ] || fail "groff warns on $name.1: $(cat "$work/groff")"
        if command -v man >/dev/null; then
            LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$roff" >"$work/man" 2>"$work/warnings" ||
                fail "man -l failed on $name.1"
            [ ! -s "$work/warnings" ] || fail "man warns on $name.1: $(cat "$work/warnings")"
            grep -q "^NAME" "$work/man" || fail "man -l shows no NAME in $name.1"
        fi
        cmp -s <(gzip -dc "$roff.gz") "$roff" || fail "$name.1.gz is not the built page"
    done
else
    echo "note: scdoc is not installed; the rendering of the pages is not checked"
fi

finish "manual"

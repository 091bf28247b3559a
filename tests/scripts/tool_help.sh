#!/usr/bin/env bash
# marquetrix-tool's own help: every command it lists answers --help, and wrong arguments are usage errors.
set -u
. "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"

"$tool" --help >"$work/help" || fail "--help exited $?"
commands=$(sed -n 's/^  \([a-z]\+\)\( .*\)\?$/\1/p' "$work/help")
[ -n "$commands" ] || fail "--help lists no command"
for command in $commands; do
    "$tool" "$command" --help >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 0 ] || fail "$command --help exited $rc"
    grep -q "^usage: marquetrix-tool $command" "$work/out" || fail "$command --help shows no usage line"
    grep -q -- "--help" "$work/out" || fail "$command --help does not list --help"
    [ ! -s "$work/err" ] || fail "$command --help wrote to stderr: $(cat "$work/err")"

    "$tool" "$command" --no-such-option >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "$command with an unknown option exited $rc, wanted 2"
    grep -q "^usage: marquetrix-tool $command" "$work/err" || fail "$command: no usage line after a usage error"
done

"$tool" no-such-command >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown command is no usage error"
"$tool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no command is no usage error"
"$tool" --version | grep -q '^marquetrix-tool [0-9]' || fail "--version prints no version"

finish "tool help"

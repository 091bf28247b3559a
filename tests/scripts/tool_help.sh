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

# The help document beside the program names every command, in both its languages, and only the formats the
# commands take.
help_page="$MARQUETRIX_APP_DIR/Marquetrix.html"
for command in $commands; do
    [ "$(grep -c "<code>$command</code>" "$help_page")" -ge 2 ] ||
        fail "the help document does not name $command in Chinese and English"
done
while read -r _ formats; do
    for format in ${formats//|/ }; do
        grep -q -- "--format [a-z|]*\b$format\b" "$work/help" || fail "the help document offers --format $format"
    done
done < <(grep -o -- '--format [a-z|]*' "$help_page" | sort -u)

"$tool" no-such-command >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown command is no usage error"
"$tool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no command is no usage error"
"$tool" --version | grep -q '^marquetrix-tool [0-9]' || fail "--version prints no version"

# A tool whose modules are missing (a broken install) still helps and runs what it holds; a command whose module
# cannot be loaded says so and fails.
mkdir "$work/bare"
cp "$tool" "$work/bare/"
cp -r "$MARQUETRIX_APP_DIR/Fonts" "$work/bare/"
"$work/bare/marquetrix-tool" --help >"$work/out" 2>"$work/err" || fail "--help without modules exited $?"
grep -q "^  banner " "$work/out" || fail "--help without modules does not list banner"
grep -q "^  art$" "$work/out" && grep -q "not available: .*marquetrix-tool-art.so" "$work/out" ||
    fail "--help without modules does not say that art is not available: $(cat "$work/out")"
"$work/bare/marquetrix-tool" banner Hi >"$work/out" 2>"$work/err" || fail "banner without modules exited $?"
for command in art html count; do
    "$work/bare/marquetrix-tool" "$command" x y >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "$command without its module exited $rc, wanted 1"
    grep -q "^marquetrix-tool $command: Cannot load the module .*\.so" "$work/err" ||
        fail "$command without its module says: $(cat "$work/err")"
done

finish "tool help"

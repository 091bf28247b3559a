# Sourced by the whole-program test scripts: a scratch folder removed at exit, and fail/finish to count failed
# checks without stopping at the first one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# finish NAME: the script's last line; exit status 1 when any check failed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$1: $failures check(s) failed" >&2
        exit 1
    fi
    echo "$1: all checks passed"
}

# program_files FOLDER: the files of a program folder as the build lays it out (binaries, modules, Data/, Fonts/, the
# help document), one relative path a line, without those the programs make while they run (the library's lock and
# its change in progress).
program_files() {
    (cd "$1" && find . -type f ! -name library.lock ! -name '*-journal' ! -name 'tttt.tmp*' ! -name '*.new' \
        ! -name '*.part' | sed 's|^\./||' | sort)
}

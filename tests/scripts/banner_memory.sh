#!/usr/bin/env bash
# Banners of installed fonts in bounded memory, checked under an address-space cap (ulimit -v): a letter carrying
# thousands of combining marks is refused before it is shaped, and texts of the 1 MiB input limit that carry as many
# marks as a letter may are drawn or refused by the banner's own limits. Each case fails with "out of memory" (or
# never ends) when the work grows with the square of a letter's marks or a pixel holds a long cluster's text.
set -uo pipefail
source "$(dirname "$0")/checks.bash"
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
family="DejaVu Sans"

if ldd "$tool" | grep -e libasan -e libtsan >/dev/null; then
    echo "banner_memory: skipped (a sanitizer reserves address space of its own)"
    exit 0
fi
if ! grep -qx "$family" <<<"$("$tool" fonts --system)"; then
    echo "banner_memory: $family is not installed (fonts-dejavu-core); skipped"
    exit 0
fi

# expect LABEL CODE TEXT INPUT ARGS...: banner - ARGS with INPUT on standard input and the address space capped at
# 256 MiB exits CODE, and standard error holds TEXT (anything when TEXT is empty).
expect() {
    local label=$1 want=$2 text=$3 input=$4
    shift 4
    (
        ulimit -v $((256 * 1024))
        "$tool" banner - --system-font "$family" "$@" <"$input" >"$work/out" 2>"$work/err"
    )
    local got=$?
    [ "$got" = "$want" ] || fail "$label: exit $got, not $want ($(head -c 300 "$work/err"))"
    [ -z "$text" ] || grep -q -F -- "$text" "$work/err" || fail "$label: stderr lacks [$text]: $(head -c 300 "$work/err")"
}

# marks FILE COUNT UNIT_SEPARATOR: "a" with COUNT acute accents, repeated (with the separator) up to 1 MiB, or once.
marks() {
    python3 - "$@" <<'EOF'
import sys
path, count, repeat = sys.argv[1], int(sys.argv[2]), sys.argv[3]
unit = "a" + "\u0301" * count
if repeat != "once":
    unit += "\n" if repeat == "lines" else ""
    unit *= ((1 << 20) - 1) // len(unit.encode())
open(path, "w", encoding="utf-8").write(unit)
EOF
}

marks "$work/10k" 10000 once
expect "a letter with 10,000 marks, its own fill" 1 "The character U+0061 carries 10000 combining characters" \
    "$work/10k" --fill-self
[ ! -s "$work/out" ] || fail "a letter with 10,000 marks: printed a banner"
marks "$work/200k" 200000 once
expect "a letter with 200,000 marks" 1 "carries 200000 combining characters; a banner takes at most 31" "$work/200k"
expect "a letter with 200,000 marks, its own fill" 1 "carries 200000 combining characters" "$work/200k" --fill-self

# 1 MiB of letters with 31 marks each, the most a letter may carry: each pixel holds 63 bytes of its cluster.
marks "$work/line" 31 line
marks "$work/lines" 31 lines
expect "1 MiB of letters with 31 marks" 0 "" "$work/line" --size 8
expect "1 MiB of letters with 31 marks, their own fill" 0 "" "$work/line" --size 8 --fill-self
[ "$(stat -c %s "$work/out")" -gt 20000000 ] || fail "1 MiB of letters with 31 marks: $(stat -c %s "$work/out") bytes"
expect "1 MiB of letters with 31 marks, their own fill, larger" 1 \
    "The banner would be larger than 64 MiB; shorten the text or choose a smaller size." "$work/line" --size 10 \
    --fill-self
expect "1 MiB of lines of a letter with 31 marks, their own fill" 0 "" "$work/lines" --size 8 --fill-self
expect "1 MiB of lines of a letter with 31 marks, at 64 pixels" 1 "The banner would be larger than 8000000 pixels" \
    "$work/lines" --size 64 --fill-self

finish banner_memory

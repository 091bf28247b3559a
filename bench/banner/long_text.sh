#!/usr/bin/env bash
# Time of marquetrix-tool banner for a 100,000-character text in every shipped font, against the time the same
# process needs for a one-character text (start-up and font reading), measured in the same run.
#   bench/banner/long_text.sh [APP_DIR]      (default build/app)
set -euo pipefail
app=${1:-build/app}
tool="$app/marquetrix-tool"
text=$(head -c 100000 /dev/zero | tr '\0' 'x' | sed 's/xxxxxxxxxx/Hello 2027/g')

seconds() { # command...: best wall time of three runs
    local best=
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s.%N)
        best=$(echo "$start $end ${best:-999}" | awk '{ t = $2 - $1; print (t < $3 ? t : $3) }')
    done
    echo "$best"
}

printf '%-6s %12s %12s %8s %14s\n' font "1 char (s)" "100k (s)" ratio "output bytes"
for n in 0 1 2 3 4 5; do
    short=$(seconds "$tool" banner x --font "$n")
    long=$(seconds "$tool" banner "$text" --font "$n")
    bytes=$("$tool" banner "$text" --font "$n" --raw 2>/dev/null | wc -c)
    printf '%-6s %12.3f %12.3f %8.1f %14d\n' "$n" "$short" "$long" "$(echo "$long $short" | awk '{ print $1 / $2 }')" "$bytes"
done

#!/usr/bin/env bash
# Time and peak memory of marquetrix-tool banner --system-font for a 10,000-character text, against the same process
# drawing one character (start-up, font lookup), measured in the same run. At 64 pixels the text is beyond the
# banner pixel budget: that row measures how soon and how small the refusal is.
#   bench/banner/system_font.sh [APP_DIR] [FAMILY]      (default build/app, WenQuanYi Zen Hei)
set -euo pipefail
app=${1:-build/app}
family=${2:-WenQuanYi Zen Hei}
tool="$app/marquetrix-tool"
stats=$(mktemp)
trap 'rm -f "$stats"' EXIT
text=$(printf '中文Marquetrix%.0s' $(seq 1000))

measure() { # ARGS...: best wall seconds and the peak resident kilobytes of three runs
    local best=999 peak=0
    for _ in 1 2 3; do
        local line
        /usr/bin/time -o "$stats" -f '%e %M' "$tool" banner "$@" --system-font "$family" >/dev/null 2>&1 || true
        line=$(tail -1 "$stats")
        best=$(echo "$line $best" | awk '{ print ($1 < $3 ? $1 : $3) }')
        peak=$(echo "$line $peak" | awk '{ print ($2 > $3 ? $2 : $3) }')
    done
    echo "$best $peak"
}

printf '%-22s %10s %10s %12s %12s\n' case "1 char (s)" "10k (s)" "1 char (KB)" "10k (KB)"
for args in "--size 16" "--size 16 --fill-self" "--size 32" "--size 64"; do
    # shellcheck disable=SC2086
    read -r short_s short_kb < <(measure 中 $args)
    # shellcheck disable=SC2086
    read -r long_s long_kb < <(measure "$text" $args)
    printf '%-22s %10.2f %10.2f %12d %12d\n' "$args" "$short_s" "$long_s" "$short_kb" "$long_kb"
done

#!/usr/bin/env bash
# Time and peak memory of marquetrix-tool banner - (standard input) for 100,000 characters of Arabic and of
# Devanagari, shaped and ordered, against the same process drawing one word, measured in the same run. At 64 pixels
# the text is beyond the banner pixel budget: that row measures how soon and how small the refusal is.
#   bench/banner/shaped_text.sh [APP_DIR]      (default build/app; needs DejaVu Sans and Noto Sans Devanagari)
set -euo pipefail
app=${1:-build/app}
tool="$app/marquetrix-tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 100,000 characters each: words with spaces, so that Arabic joins and Devanagari forms its conjuncts.
python3 -c "import sys; sys.stdout.write(('سلام عليكم يا صديقي ' * 5000)[:100000])" >"$work/arabic"
python3 -c "import sys; sys.stdout.write(('हिन्दी नमस्ते क्षत्रिय ' * 5000)[:100000])" >"$work/devanagari"
printf 'سلام' >"$work/arabic-word"
printf 'हिन्दी' >"$work/devanagari-word"

measure() { # INPUT ARGS...: best wall seconds and the peak resident kilobytes of three runs
    local input=$1 best=999 peak=0
    shift
    for _ in 1 2 3; do
        local line
        /usr/bin/time -o "$work/stats" -f '%e %M' "$tool" banner - "$@" <"$input" >/dev/null 2>&1 || true
        line=$(tail -1 "$work/stats")
        best=$(echo "$line $best" | awk '{ print ($1 < $3 ? $1 : $3) }')
        peak=$(echo "$line $peak" | awk '{ print ($2 > $3 ? $2 : $3) }')
    done
    echo "$best $peak"
}

printf '%-34s %10s %10s %7s %12s %12s\n' case "word (s)" "100k (s)" ratio "word (KB)" "100k (KB)"
for script in arabic devanagari; do
    family="DejaVu Sans"
    [ "$script" = devanagari ] && family="Noto Sans Devanagari"
    for size in 8 16 64; do
        read -r short_s short_kb < <(measure "$work/$script-word" --system-font "$family" --size "$size")
        read -r long_s long_kb < <(measure "$work/$script" --system-font "$family" --size "$size")
        ratio=$(awk -v a="$long_s" -v b="$short_s" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
        printf '%-34s %10.2f %10.2f %7s %12d %12d\n' "$script --size $size" "$short_s" "$long_s" "$ratio" \
            "$short_kb" "$long_kb"
    done
done

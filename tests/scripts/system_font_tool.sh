#!/usr/bin/env bash
# marquetrix-tool banner --system-font and fonts --system as scripts use them: exact output, errors and exit codes,
# with no display at all, and the bitmap commands starting without the GUI library.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
expected="$data/good/banner/system"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
family="WenQuanYi Zen Hei"

# run EXPECTED_CODE ARGS...: the tool without any display or platform setting; stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$tool" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "$* exited $got, expected $code ($(cat "$work/err"))"
}

expect_err() { # TEXT: stderr must hold it
    grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"
}

# No command of the tool links the GUI library, and drawing with an installed font does not load it either.
! ldd "$tool" | grep -q libQt6Gui || fail "marquetrix-tool links libQt6Gui"
printf 'Marquetrix\r\n<3\r\n' >"$work/1.txt"
# starts_without_gui ARGS...: the command runs without loading libQt6Gui.
starts_without_gui() {
    LD_DEBUG=libs "$tool" "$@" >/dev/null 2>"$work/libs"
    ! grep -q 'libQt6Gui' "$work/libs" || fail "$* loads libQt6Gui"
}
starts_without_gui picture "$work/1.txt" 1
starts_without_gui count "$MARQUETRIX_SOURCE_DIR/data/Data" 1
starts_without_gui banner abc --font-file "$data/good/banner/sample.txt"
starts_without_gui banner 中 --system-font "$family"

if ! "$tool" fonts --system | grep -qx "$family"; then
    echo "system font tool: $family is not installed (fonts-wqy-zenhei); skipped"
    finish "system font tool"
fi

# same FILE TEXT ARGS...: the banner is the expected file, and with --raw its GB18030 bytes with CR LF.
same() {
    local file=$1 text=$2
    shift 2
    run 0 banner "$text" --system-font "$family" "$@"
    cmp -s "$work/out" "$expected/$file" || fail "$file: $(diff "$work/out" "$expected/$file" | head -5)"
    run 0 banner "$text" --system-font "$family" "$@" --raw
    iconv -f UTF-8 -t GB18030 "$expected/$file" | sed 's/$/\r/' | cmp -s - "$work/out" || fail "$file: --raw differs"
}
same zenhei-16-hash.txt "中文 Marquetrix"
same zenhei-16-hash.txt "中文 Marquetrix" --size 16 --fill "#"
same zenhei-12-hash.txt "中文 Marquetrix" --size 12
same zenhei-16-self.txt "福" --fill-self
same zenhei-12-self-lines.txt "$(printf '福\n字符')" --size 12 --fill-self
same zenhei-12-square.txt "Hi" --size 12 --fill "*" --square
[ ! -s "$work/err" ] || fail "a banner the font draws whole wrote to stderr: $(cat "$work/err")"
family="WenQuanYi Zen Hei Sharp" same zenhei-sharp-12-hash.txt "中文 Marquetrix" --size 12

# refused CODE MESSAGE ARGS...: exit 1 with the reason, or 2 with the usage line for arguments that do not fit
# together; no banner either way.
refused() {
    local code=$1 message=$2
    shift 2
    run "$code" banner "$@"
    expect_err "$message"
    [ ! -s "$work/out" ] || fail "$*: printed a banner"
}
refused 1 "The font family 'No Such Family' is not installed." 中 --system-font "No Such Family"
refused 1 "Please enter the characters that you want to convert." "" --system-font "$family"
refused 1 "The size must be from 8 to 64 pixels, not 7." 中 --system-font "$family" --size 7
refused 1 "The size must be from 8 to 64 pixels, not 65." 中 --system-font "$family" --size 65
refused 2 "--size needs a number of pixels, not 'big'" 中 --system-font "$family" --size big
refused 1 "The fill must be one character, not 2 ('ab')." 中 --system-font "$family" --fill ab
refused 1 "The fill cannot be a control character (U+0009)." 中 --system-font "$family" --fill "$(printf '\t')"
refused 1 "The fill is empty: give one character." 中 --system-font "$family" --fill ""
refused 2 "--fill and --fill-self exclude each other" 中 --system-font "$family" --fill @ --fill-self
refused 2 "--system-font excludes --font and --font-file" 中 --system-font "$family" --font 1
refused 2 "--fill-self goes with --system-font" 中 --fill-self
refused 2 "--square goes with --system-font" 中 --square --font 1


# Characters the font lacks are left blank and named on stderr; the banner is still printed.
run 0 banner "中😀文" --system-font "$family"
expect_err "The font 'WenQuanYi Zen Hei' has no glyph for 😀; the banner leaves them blank."
cp "$work/out" "$work/gap"
run 0 banner "中　文" --system-font "$family"
cmp -s "$work/out" "$work/gap" || fail "a missing emoji leaves no em-wide gap"

# A text of 10,000 characters is drawn whole at the default size and refused at the largest.
long=$(printf '中%.0s' $(seq 10000))
run 0 banner "$long" --system-font "$family"
rows=$(wc -l <"$work/out")
[ "$rows" -eq "$(wc -l <"$expected/zenhei-16-self.txt")" ] || fail "10,000 characters: $rows rows"
run 1 banner "$long" --system-font "$family" --size 64
expect_err "The banner would be larger than 8000000 pixels"

# "banner -" reads the text from standard input, UTF-8 or with --raw GB18030, without the line ends that close it;
# what it draws is what the same text as an argument draws, with every kind of font.
from_stdin() { # INPUT ARGS...: the banner of standard input must be that of the argument
    local input=$1
    shift
    run 0 banner "$input" "$@"
    cp "$work/out" "$work/argument"
    printf '%s\r\n\n' "$input" | env -u QT_QPA_PLATFORM -u DISPLAY "$tool" banner - "$@" >"$work/out" 2>"$work/err" ||
        fail "banner - $*: $(cat "$work/err")"
    cmp -s "$work/out" "$work/argument" || fail "banner - $* differs from the argument's banner"
}
from_stdin "中文 Marquetrix" --system-font "$family"
from_stdin "$(printf '福\n字符')" --system-font "$family" --fill-self --size 12
from_stdin "Marquetrix" --font-file "$data/good/banner/sample.txt"
from_stdin "Marquetrix" --font 1
from_stdin "Marquetrix" --font-file "$data/good/banner/blocks.flf"
printf '中文 Marquetrix' | iconv -f UTF-8 -t GB18030 | "$tool" banner - --raw --system-font "$family" >"$work/out" ||
    fail "banner - --raw failed"
iconv -f UTF-8 -t GB18030 "$expected/zenhei-16-hash.txt" | sed 's/$/\r/' | cmp -s - "$work/out" ||
    fail "banner - --raw: GB18030 input is not drawn as its text"
# stdin_refused CODE MESSAGE ARGS...: standard input from $work/in.
stdin_refused() {
    local code=$1 message=$2
    shift 2
    "$tool" banner - "$@" <"$work/in" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "banner - $* exited $got, expected $code"
    expect_err "$message"
}
printf '\n\r\n' >"$work/in"
stdin_refused 1 "Please enter the characters that you want to convert." --system-font "$family"
printf 'caf\xe9' >"$work/in"
stdin_refused 1 "The standard input is not UTF-8 text; give --raw for GB18030 text." --system-font "$family"
head -c 1048577 /dev/zero | tr '\0' a >"$work/in"
stdin_refused 1 "The standard input is larger than 1 MiB: too long for a banner." --system-font "$family"
stdin_refused 1 "The standard input is larger than 1 MiB: too long for a banner." --font 1
# 100,000 Arabic letters, far beyond the argument limit of some systems: drawn small, refused large, never a crash.
if "$tool" fonts --system | grep -qx "DejaVu Sans"; then
    for i in $(seq 1000); do printf 'سلام عليكم يا صديقي %.0s' 1 2 3 4 5; done | head -c 200000 >"$work/in"
    "$tool" banner - --system-font "DejaVu Sans" --size 8 <"$work/in" >"$work/out" 2>"$work/err" ||
        fail "100,000 Arabic letters at 8 pixels: $(cat "$work/err")"
    stdin_refused 1 "The banner would be larger than 8000000 pixels" --system-font "DejaVu Sans" --size 64
fi

# A banner drawn with its own text lines up in a terminal: every pixel takes the columns of a pixel of the same banner
# drawn with #, as wcwidth counts them, whatever the clusters of Hindi (a vowel sign, a conjunct) and Arabic (a
# ligature) take. Each row's columns, ink or blank, are held against the # banner's.
columns_of() { # FILE: each row as wcwidth lays it out, # for a column of ink and a blank for a blank
    python3 - "$1" <<'EOF'
import ctypes, locale, sys
locale.setlocale(locale.LC_ALL, "C.UTF-8")
wcwidth = ctypes.CDLL(None).wcwidth
wcwidth.argtypes = [ctypes.c_wchar]
for row in open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]:
    print("".join((" " if c == " " else "#") * max(wcwidth(c), 0) for c in row))
EOF
}
families=$("$tool" fonts --system)
for pair in "Noto Sans Devanagari|हिन्दी क्षत्रिय नमस्ते" "DejaVu Sans|لا إله سلام عليكم"; do
    script_family=${pair%%|*} text=${pair#*|}
    grep -qx "$script_family" <<<"$families" || continue
    for size in 16 24; do
        run 0 banner "$text" --system-font "$script_family" --size "$size" --fill-self
        columns_of "$work/out" >"$work/self"
        run 0 banner "$text" --system-font "$script_family" --size "$size"
        cmp -s "$work/self" "$work/out" || fail "$script_family at $size, its own text: the columns do not line up:
$(diff "$work/self" "$work/out" | head -6)"
    done
done

# fonts --system lists each family once, and none of the banner fonts that fonts alone lists.
run 0 fonts --system
[ -z "$(sort "$work/out" | uniq -d)" ] || fail "fonts --system repeats a family"
grep -q "$(printf '\t')" "$work/out" && fail "fonts --system lists banner fonts with their folders"

finish "system font tool"

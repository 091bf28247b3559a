#!/usr/bin/env bash
# marquetrix-tool art around the drawing: the size (--size, --font-ratio, --stretch, a terminal's size), pictures from
# standard input and several at once, -o for the art's file, animations played on a terminal or drawn frame by frame,
# SVG and TGA. Terminals are pseudo-terminals of a chosen size.
set -uo pipefail
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
square="$data/good/html/example.png"
art="$data/good/art"

# run EXPECTED_CODE ARGS...: stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    timeout 60 "$tool" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "$* exited $got, expected $code ($(head -c 300 "$work/err"))"
}

# on_terminal COLUMNS ROWS INTERRUPT_AFTER ARGS...: runs the tool on a pseudo-terminal of that size (sending Ctrl+C's
# signal INTERRUPT_AFTER seconds after the first frame drawn over another, unless it is -1); what it drew in $work/out, its standard error in $work/err,
# "exit N" or "signal N" in $work/status.
on_terminal() {
    python3 - "$work/err" "$@" >"$work/out" 2>"$work/status" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time
err = sys.argv.pop(1)
columns, rows, interrupt = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
pid, fd = pty.fork()
if pid == 0:
    # The size is the terminal's before the tool starts, however late the parent runs.
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    os.dup2(os.open(err, os.O_WRONLY | os.O_CREAT | os.O_TRUNC), 2)
    os.execvp(sys.argv[4], sys.argv[4:])
out, start, sent, playing = b"", time.time(), False, None
while True:
    if playing is None and b"\x1b[8A" in out:
        playing = time.time()
    if interrupt >= 0 and not sent and playing is not None and time.time() - playing >= interrupt:
        os.kill(pid, signal.SIGINT)
        sent = True
    if time.time() - start > 60:
        os.kill(pid, signal.SIGKILL)
    if select.select([fd], [], [], 0.05)[0]:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        out += data
_, status = os.waitpid(pid, 0)
sys.stdout.buffer.write(out)
sys.stderr.write("signal %d" % os.WTERMSIG(status) if os.WIFSIGNALED(status) else "exit %d" % os.WEXITSTATUS(status))
PY
}

# size_of FILE: "COLUMNSxROWS" of the art in a file (escapes and CRs aside; every line must be as wide), or "ragged".
size_of() {
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\r$//' "$1" | python3 -c '
import sys
lines = sys.stdin.buffer.read().decode("utf-8").split("\n")[:-1]
widths = {len(l) for l in lines}
print("%dx%d" % (widths.pop(), len(lines)) if len(widths) == 1 else "ragged")'
}

# Sizes: the picture's shape within the bounds, cells of a ratio, both bounds filled with --stretch. The square is
# 2 x 2 pixels, the disc 120 x 60.
while read -r picture expected args; do
    # shellcheck disable=SC2086
    run 0 art "$picture" $args
    got=$(size_of "$work/out")
    [ "$got" = "$expected" ] || fail "art ${picture##*/} $args: $got, expected $expected"
done <<EOF
$square 20x10 --size 50x10
$square 50x25 --size 50x
$square 20x10 --size x10
$square 50x10 --size 50x10 --stretch
$square 40x40 --size 40x --font-ratio 1
$square 50x13 --size 50x100 --font-ratio 0.25
$square 40x20 --width 40
$square 80x40
$art/disc.png 30x8 --size 30x30
$art/disc.png 20x5 --size 100x5
$art/disc.png 100x5 --size 100x5 --stretch
$art/disc.png 3x1 --size 3X1
$art/disc.png 400x100 --size 400x
EOF

# On a terminal without a size: its columns and its rows but one (the line the cursor is left on); --width keeps the
# picture's shape whatever the terminal's rows; a file or a pipe gets 80 columns.
while read -r columns rows picture expected args; do
    # shellcheck disable=SC2086
    on_terminal "$columns" "$rows" -1 "$tool" art "$picture" $args
    got=$(size_of "$work/out")
    [ "$got" = "$expected" ] || fail "art ${picture##*/} $args on a $columns x $rows terminal: $got, expected $expected"
done <<EOF
100 30 $square 58x29
100 30 $art/disc.png 100x25
40 10 $square 18x9
100 30 $square 100x50 --width 100
100 30 $square 100x29 --stretch
100 30 $square 30x15 --size 30x
EOF
on_terminal 100 30 -1 "$tool" art "$square" -o "$work/file.txt"
[ "$(size_of "$work/file.txt")" = 80x40 ] || fail "-o FILE on a terminal: $(size_of "$work/file.txt")"

# Wrong sizes, ratios and play options are usage errors: exit 2 and nothing drawn.
while read -r args; do
    # shellcheck disable=SC2086
    run 2 art "$square" $args
    [ ! -s "$work/out" ] || fail "$args: something on standard output"
done <<'EOF'
--size 0x5
--size 5x0
--size x
--size 5
--size 5x5x
--size 4001x
--size x4001
--size ax3
--size 5x-3
--size 5x5 --width 5
--font-ratio 0
--font-ratio 0.05
--font-ratio 11
--font-ratio abc
--font-ratio 1.2.3
--font-ratio -1
--stretch
--size 5x --stretch
--size x5 --stretch
--duration 0
--duration -1
--duration 1s
--speed 0
--speed 101
--speed fast
EOF

# Standard input: the same art as the file, from a pipe or a redirection; errors name the standard input.
run 0 art "$square" --width 12
cp "$work/out" "$work/square.txt"
timeout 60 "$tool" art - --width 12 <"$square" >"$work/out" 2>"$work/err" || fail "art - <file exited $?"
cmp -s "$work/out" "$work/square.txt" || fail "art - from a redirection differs from the file's art"
cat "$square" | timeout 60 "$tool" art - --width 12 >"$work/out" 2>"$work/err" || fail "art - from a pipe exited $?"
cmp -s "$work/out" "$work/square.txt" || fail "art - from a pipe differs from the file's art"
for bad in empty cut; do
    case $bad in
    empty) : >"$work/input" ;;
    cut) head -c 40 "$data/good/html/jpeg/colour_420.jpg" >"$work/input" ;;
    esac
    timeout 60 "$tool" art - --width 12 <"$work/input" >"$work/out" 2>"$work/err"
    [ $? -eq 1 ] || fail "art - of an $bad input: not exit 1"
    grep -q "standard input" "$work/err" || fail "art - of an $bad input: $(cat "$work/err")"
    ! grep -q "/proc/" "$work/err" || fail "art - of an $bad input names a file in memory: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "art - of an $bad input: art on standard output"
done
head -c $((129 << 20)) /dev/zero | timeout 60 "$tool" art - >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && grep -q "more than 128 MB" "$work/err" || fail "art - of 129 MB: $(cat "$work/err")"
on_terminal 80 24 -1 "$tool" art -
[ "$(cat "$work/status")" = "exit 2" ] || fail "art - from a terminal: $(cat "$work/status")"
grep -q "standard input is a terminal" "$work/err" || fail "art - from a terminal: $(cat "$work/err")"
timeout 60 "$tool" art - - <"$square" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "art - - is no usage error"

# Several pictures: each in turn, a blank line between; an HTML page holds them all.
run 0 art "$data/good/html/gif/plain.gif" --width 12
cp "$work/out" "$work/gif.txt"
{ cat "$work/square.txt"; echo; cat "$work/gif.txt"; echo; cat "$work/square.txt"; } >"$work/three.txt"
run 0 art "$square" "$data/good/html/gif/plain.gif" "$square" --width 12
cmp -s "$work/out" "$work/three.txt" || fail "three pictures are not each art with a blank line between"
cat "$data/good/html/gif/plain.gif" | timeout 60 "$tool" art "$square" - "$square" --width 12 >"$work/out" ||
    fail "a picture, standard input and a picture: exit $?"
cmp -s "$work/out" "$work/three.txt" || fail "standard input among pictures is not drawn in its turn"
run 0 art "$square" "$square" --width 12 --format html
[ "$(grep -c '<pre>' "$work/out")" -eq 1 ] && [ "$(grep -c '</html>' "$work/out")" -eq 1 ] ||
    fail "two pictures in HTML are not one page"

# -o and --output write what standard output gets; - is standard output.
for option in -o --output; do
    run 0 art "$square" "$data/good/html/gif/plain.gif" "$square" --width 12 "$option" "$work/three-file.txt"
    cmp -s "$work/three-file.txt" "$work/three.txt" || fail "$option FILE differs from standard output"
    [ ! -s "$work/out" ] || fail "$option FILE: something on standard output"
done
run 0 art "$square" --width 12 -o -
cmp -s "$work/out" "$work/square.txt" || fail "-o - is not standard output"

# The second argument once named the art's file; now it is a picture. A missing one is a usage error before anything
# is drawn, a file that is no picture is an error that points to -o and is left as it was; a picture is never
# replaced by the art, and a picture that fails leaves no -o file behind.
run 2 art "$square" "$work/new.txt" --width 12
grep -q -- "-o FILE" "$work/err" || fail "a missing second argument: $(cat "$work/err")"
[ ! -s "$work/out" ] && [ ! -e "$work/new.txt" ] || fail "a missing second argument: something was written"
printf 'old art\n' >"$work/old.txt"
run 1 art "$square" "$work/old.txt" --width 12
grep -q -- "old.txt.*-o FILE" "$work/err" || fail "a second argument of text: $(cat "$work/err")"
[ "$(cat "$work/old.txt")" = "old art" ] || fail "a second argument of text was changed"
cp "$square" "$work/kept.png"
run 0 art "$square" "$work/kept.png" --width 12
cmp -s "$work/kept.png" "$square" || fail "a second picture was changed"
run 1 art "$square" "$data/bad/html/truncated_png_rows.png" -o "$work/half.txt" --width 12
[ ! -e "$work/half.txt" ] || fail "-o FILE left behind after a picture failed"
for kind in svg tga; do
    cp "$art/disc.$kind" "$work/b.$kind"
    run 1 art "$square" -o "$work/b.$kind" --width 10
    grep -qF "\"$work/b.$kind\" holds a" "$work/err" || fail "-o b.$kind: $(cat "$work/err")"
    cmp -s "$work/b.$kind" "$art/disc.$kind" || fail "-o b.$kind: the picture was changed"
done
cp "$data/bad/art/tga_without_signature.tga" "$work/old.tga"
run 1 art "$square" -o "$work/old.tga" --width 10
cmp -s "$work/old.tga" "$data/bad/art/tga_without_signature.tga" || fail "-o a TGA without signature: it was changed"

# Animations to a file or a pipe: the first frame, as a still picture is drawn; every frame with --frames, a blank
# line between.
run 0 art "$art/still.gif" --width 30
cp "$work/out" "$work/still.txt"
for animation in bar_forever.gif bar_forever.webp; do
    run 0 art "$art/$animation" --width 30
    cmp -s "$work/out" "$work/still.txt" || fail "$animation to a pipe is not its first frame"
    run 0 art "$art/$animation" --width 30 --frames
    [ "$(grep -c '^$' "$work/out")" -eq 5 ] || fail "$animation --frames: not six frames with a blank line between"
    head -n "$(wc -l <"$work/still.txt")" "$work/out" | cmp -s - "$work/still.txt" ||
        fail "$animation --frames does not begin with the first frame"
    [ "$(sort -u "$work/out" | wc -l)" -gt "$(sort -u "$work/still.txt" | wc -l)" ] ||
        fail "$animation --frames: the frames are all alike"
done
run 0 art "$art/still.gif" --width 30 --frames
cmp -s "$work/out" "$work/still.txt" || fail "--frames of a still picture is not its art"

# On a terminal an animation plays over itself: the cursor hidden, each frame after the first drawn from the top of
# the one before (ESC[nA), as often as the file says (once, twice; for ever until --duration), the cursor given back.
# Frames are slowed to 400 ms where every one must show: a frame whose time is over before its art is made is left
# out, as a slow build's may be.
while read -r animation redraws args; do
    # shellcheck disable=SC2086
    on_terminal 100 30 -1 "$tool" art "$art/$animation" --size 30x $args
    [ "$(cat "$work/status")" = "exit 0" ] || fail "playing $animation $args: $(cat "$work/status")"
    got=$(grep -o $'\e\\[8A' "$work/out" | wc -l)
    [ "$got" -eq "$redraws" ] || fail "playing $animation $args: $got frames drawn over, expected $redraws"
    grep -q $'\e\\[?25l' "$work/out" && [ "$(tail -c 6 "$work/out")" = $'\e[?25h' ] ||
        fail "playing $animation $args: the cursor is not hidden and given back at the end"
done <<'EOF'
bar_once.gif 5 --speed 0.25
bar_twice.gif 11 --speed 0.25
bar_forever.gif 0 --duration 0.05
bar_forever.webp 0 --duration 0.05
bar_once.gif 0 --duration 0.3 --speed 0.1
bar_once.gif 2 --duration 1 --speed 0.25
EOF
on_terminal 100 30 -1 timeout 60 "$tool" art "$art/bar_forever.gif" --size 30x --duration 2
[ "$(cat "$work/status")" = "exit 0" ] || fail "a play for ever with --duration 2 did not end: $(cat "$work/status")"
[ "$(grep -o $'\e\\[8A' "$work/out" | wc -l)" -ge 6 ] || fail "a play for ever with --duration 2 did not loop"
# An animation on standard input plays as well.
on_terminal 100 30 -1 sh -c '"$1" art - --size 30x --speed 0.25 <"$2"' sh "$tool" "$art/bar_once.gif"
[ "$(grep -o $'\e\\[8A' "$work/out" | wc -l)" -eq 5 ] || fail "an animation on standard input did not play"
# Ctrl+C ends the play: the cursor given back, the last frame whole, and the tool ends by the signal as asked.
on_terminal 100 30 0.5 "$tool" art "$art/bar_forever.gif" --size 30x
[ "$(cat "$work/status")" = "signal 2" ] || fail "Ctrl+C during a play: $(cat "$work/status")"
[ "$(tail -c 6 "$work/out")" = $'\e[?25h' ] || fail "Ctrl+C during a play: the cursor is not given back"
python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().split(b"\x1b[8A")[-1])' "$work/out" \
    >"$work/last.txt"
[ "$(size_of "$work/last.txt")" = 30x8 ] ||
    fail "Ctrl+C during a play: the last frame is not whole"
# Several pictures on a terminal: an animation that loops for ever plays once so that the next picture comes, after
# the blank line that comes before every picture but the first.
on_terminal 100 30 -1 timeout 60 "$tool" art "$art/still.gif" "$art/bar_forever.gif" "$art/still.gif" --size 30x \
    --speed 0.25
[ "$(cat "$work/status")" = "exit 0" ] || fail "three pictures on a terminal: $(cat "$work/status")"
[ "$(grep -o $'\e\\[8A' "$work/out" | wc -l)" -eq 5 ] || fail "an animation among pictures did not play once"
python3 - "$work/out" "$work/still.txt" <<'PY' || fail "three pictures on a terminal are not still, blank, play, blank, still"
import sys
out = open(sys.argv[1], "rb").read().replace(b"\r\n", b"\n")
still = open(sys.argv[2], "rb").read()
before, _, after = out.partition(b"\x1b[?25l")
sys.exit(0 if before == still + b"\n" and after.endswith(b"\x1b[?25h\n" + still) else 1)
PY
# Ctrl+C during a play among pictures ends the tool there: the picture after it is not drawn.
on_terminal 100 30 0.5 "$tool" art "$art/still.gif" "$art/bar_forever.gif" "$art/still.gif" --size 30x --duration 30
[ "$(cat "$work/status")" = "signal 2" ] || fail "Ctrl+C during a play among pictures: $(cat "$work/status")"
[ "$(tail -c 6 "$work/out")" = $'\e[?25h' ] || fail "Ctrl+C during a play among pictures: the picture after it came"
# A still picture on a terminal is drawn once; an animation taller than the terminal draws its first frame and says so.
on_terminal 100 30 -1 "$tool" art "$art/still.gif" --size 30x
! grep -q $'\e\\[' "$work/out" || fail "a still GIF on a terminal was played"
on_terminal 100 5 -1 "$tool" art "$art/bar_forever.gif" --size 30x
! grep -q $'\e\\[8A' "$work/out" && grep -q "taller than the terminal" "$work/err" ||
    fail "an animation taller than the terminal: $(head -c 300 "$work/out")"

# SVG and TGA through Qt's readers: the TGA is the PNG's pixels, so the same art; the small SVG is drawn at the width
# of the art and gives the disc too. A TGA that Qt's reader does not take says why.
run 0 art "$art/disc.png" --width 30
cp "$work/out" "$work/disc.txt"
run 0 art "$art/disc.tga" --width 30
cmp -s "$work/out" "$work/disc.txt" || fail "the TGA's art differs from the PNG's"
run 0 art "$art/disc.svg" --width 30
[ "$(size_of "$work/out")" = 30x8 ] || fail "the SVG's art is $(size_of "$work/out")"
[ "$(grep -o 'B' "$work/out" | wc -l)" -ge 40 ] || fail "the SVG's art does not show the disc: $(cat "$work/out")"
run 1 art "$data/bad/art/tga_without_signature.tga"
grep -q "second version" "$work/err" || fail "a TGA without signature: $(cat "$work/err")"

finish art_cli

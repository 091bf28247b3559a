#!/usr/bin/env bash
# marquetrix-tool loads only what its command needs: Qt Core at start (all that picture needs), Qt SQL for the
# library's other commands, libpng and libjpeg for html, those and FreeType and fontconfig for art, FreeType,
# fontconfig, HarfBuzz and FriBidi for installed-font banners, each from its module beside the tool.
set -u
tool="$MARQUETRIX_APP_DIR/marquetrix-tool"
data="$MARQUETRIX_SOURCE_DIR/tests/data"
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

heavy="libQt6Sql libQt6Gui libfreetype libfontconfig libharfbuzz libfribidi libpng libjpeg"
# The executable itself needs none of them.
for library in $heavy; do
    ! ldd "$tool" | grep -q "$library" || fail "marquetrix-tool links $library"
done

sep='/**********/**********/**********/'
mkdir "$work/Data"
printf 'h\r\n%s\r\nA\r\n' "$sep" >"$work/Data/1.txt"
"$tool" catalogue "$work/Data" >/dev/null || fail "catalogue failed"

# loads "ALLOWED LIBRARIES" ARGS...: the command runs and loads none of the heavy libraries but the allowed ones.
loads() {
    local allowed=$1
    shift
    LD_DEBUG=libs "$tool" "$@" >/dev/null 2>"$work/libs" || fail "$* failed: $(grep -v '^ *[0-9]*:' "$work/libs")"
    for library in $heavy; do
        case " $allowed " in *" $library "*) continue ;; esac
        ! grep -q "calling init: .*/$library" "$work/libs" || fail "$* loads $library"
    done
}
loads "" --version
loads "" banner Hi --font 1
loads "" banner Hi --font-file "$data/good/banner/blocks.flf"
loads "" fonts
loads "" picture "$work/Data/1.txt" 1
loads "libQt6Sql" count "$work/Data" 1
loads "libQt6Sql" export "$work/Data" 1 -
loads "libpng libjpeg" html "$data/good/html/example.bmp" - --format ansi --columns 10
loads "libpng libjpeg libfreetype libfontconfig libharfbuzz libfribidi" art "$data/good/html/example.bmp" --width 10
loads "libfreetype libfontconfig libharfbuzz libfribidi libpng" fonts --system
loads "libfreetype libfontconfig libharfbuzz libfribidi libpng" banner Hi --system-font "WenQuanYi Zen Hei"

# What a module needs is loaded with it: the library's commands count with Qt SQL.
LD_DEBUG=libs "$tool" count "$work/Data" 1 >/dev/null 2>"$work/libs"
grep -q "calling init: .*/libQt6Sql" "$work/libs" || fail "count does not load Qt SQL (from its module)"
grep -q "calling init: .*/marquetrix-tool-library.so" "$work/libs" || fail "count does not load the library module"

finish "tool libraries"

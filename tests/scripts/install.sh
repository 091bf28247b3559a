#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user's system gets: the program folder under
# lib/marquetrix, the links in bin, the desktop entry, the icons, and that the programs run through the links
# without writing into their folder.
set -euo pipefail
build=${MARQUETRIX_BUILD_DIR:?}
source=${MARQUETRIX_SOURCE_DIR:?}
app=${MARQUETRIX_APP_DIR:?}

source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"
prefix=$work/usr

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
}
folder=$prefix/lib/marquetrix

# The program folder holds every file of the build's runnable folder: each module the tool loads, the data, the help.
# Binaries are compared by presence (the package strips them), the rest byte for byte.
while IFS= read -r name; do
    if [ ! -f "$folder/$name" ]; then
        fail "$name is missing from lib/marquetrix"
    elif [[ "$name" != *.so && "$name" != */* && -x "$app/$name" ]]; then
        [ -x "$folder/$name" ] || fail "$name is not executable in lib/marquetrix"
    elif [[ "$name" != *.so ]] && ! cmp -s "$folder/$name" "$app/$name"; then
        fail "$name differs from the build's copy"
    fi
done < <(program_files "$app")
[ -n "$(find "$folder" -maxdepth 1 -name 'marquetrix-tool-art.so')" ] || fail "the text-art module is not installed"
[ -f "$folder/Marquetrix.html" ] || fail "the help document is missing"
# Data files are for reading; nothing in the folder is writable by others.
if [ -n "$(find "$prefix" -perm /o+w ! -type l)" ]; then
    fail "world-writable files: $(find "$prefix" -perm /o+w ! -type l)"
fi

# The links in bin/ are relative, so the tree may be moved or packaged.
for pair in marquetrix:Marquetrix marquetrix-tool:marquetrix-tool; do
    link=$prefix/bin/${pair%%:*}
    target=../lib/marquetrix/${pair##*:}
    if [ ! -L "$link" ]; then
        fail "bin/${pair%%:*} is not a link"
    elif [ "$(readlink "$link")" != "$target" ]; then
        fail "bin/${pair%%:*} points to $(readlink "$link"), not $target"
    elif [ ! -x "$link" ]; then
        fail "bin/${pair%%:*} does not reach an executable"
    fi
done

# The desktop entry.
desktop=$prefix/share/applications/example.marquetrix.Marquetrix.desktop
if [ ! -f "$desktop" ]; then
    fail "the desktop entry is missing"
else
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
    for line in '^Type=Application$' '^Name=Marquetrix$' '^Name\[zh_CN\]=.' '^Comment=.' '^Comment\[zh_CN\]=.' \
        '^Icon=marquetrix$' '^Exec=marquetrix$' '^Categories=.*Graphics;' '^Terminal=false$'; do
        grep -q "$line" "$desktop" || fail "the desktop entry has no line matching $line"
    done
    [ -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" ] || fail "the desktop entry's Exec is not in bin/"
fi

# The manual pages, the bash completion, the software-centre data and the package's documents, as the source has them.
for pair in \
    share/bash-completion/completions/marquetrix-tool:data/completion/marquetrix-tool \
    share/metainfo/example.marquetrix.Marquetrix.metainfo.xml:data/example.marquetrix.Marquetrix.metainfo.xml \
    share/doc/marquetrix/copyright:data/debian/copyright \
    share/lintian/overrides/marquetrix:data/debian/lintian-overrides; do
    cmp -s "$prefix/${pair%%:*}" "$source/${pair##*:}" || fail "${pair%%:*} is missing or differs from ${pair##*:}"
done
for page in marquetrix marquetrix-tool; do
    installed=$prefix/share/man/man1/$page.1.gz
    if [ ! -f "$installed" ]; then
        fail "the manual page $page.1.gz is missing"
    elif ! gzip -dc "$installed" | grep -q "^\.TH \"$page\" \"1\""; then
        fail "$page.1.gz is no manual page of section 1"
    fi
done
gzip -dc "$prefix/share/doc/marquetrix/changelog.gz" | head -n1 | grep -q '^marquetrix (' ||
    fail "changelog.gz is not the package's changelog"

# The icons, in every size the artwork provides, each as big as its folder says. The artwork is part of the
# program: without it the install is incomplete.
icons=$source/resources/icons/hicolor
sizes=0
for source_icon in "$icons"/*/apps/marquetrix.png; do
    [ -f "$source_icon" ] || continue
    size=$(basename "$(dirname "$(dirname "$source_icon")")")
    installed=$prefix/share/icons/hicolor/$size/apps/marquetrix.png
    sizes=$((sizes + 1))
    if ! cmp -s "$source_icon" "$installed"; then
        fail "icon $size is missing or differs"
    elif ! file "$installed" | grep -q "PNG image data, ${size/x/ x }"; then
        fail "icon $size is not a PNG of that size: $(file -b "$installed")"
    fi
done
[ "$sizes" -ge 3 ] || fail "the artwork provides only $sizes icon sizes in resources/icons/hicolor"
installed_icons=$(find "$prefix/share/icons/hicolor" -name marquetrix.png 2>/dev/null | wc -l)
[ "$installed_icons" -eq "$sizes" ] || fail "$installed_icons icons installed, $sizes in the artwork"

# The programs run through the links, from another working folder, and write nothing into their folder.
find "$prefix" -printf '%p %s %T@\n' | sort >"$work/before"
cd "$work"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
shown=$("$prefix/bin/marquetrix-tool" --version) || fail "marquetrix-tool --version failed through the link"
[ "$shown" = "marquetrix-tool $version" ] || fail "marquetrix-tool --version says '$shown'"

# The tool reads the installed catalogue as the build's copy does.
built=$("$app/marquetrix-tool" count "$app/Data" 1) || fail "marquetrix-tool count failed in the build"
installed=$("$prefix/bin/marquetrix-tool" count "$folder/Data" 1) || fail "marquetrix-tool count failed through the link"
[ "$installed" = "$built" ] || fail "marquetrix-tool count says '$installed' installed and '$built' in the build"

# A picture other than a plain bitmap goes through the image reader module beside the installed tool.
"$prefix/bin/marquetrix-tool" html "$MARQUETRIX_SOURCE_DIR/tests/data/good/html/example.png" "$work/page.htm" ||
    fail "marquetrix-tool html of a PNG failed through the link"
grep -q '<font color=#' "$work/page.htm" || fail "the installed tool wrote no picture"

# The window program starts through its link and keeps running until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/marquetrix" >"$work/gui.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
    cat "$work/gui.log" >&2
    fail "bin/marquetrix ended with status $status instead of running"
fi
find "$prefix" -printf '%p %s %T@\n' | sort >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "running the programs changed the installed tree"

finish "install"

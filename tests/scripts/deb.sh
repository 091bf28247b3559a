#!/usr/bin/env bash
# Builds the Debian package from the build and checks its name, its control fields and its contents, and that the
# unpacked tree runs.
set -euo pipefail
build=${MARQUETRIX_BUILD_DIR:?}
app=${MARQUETRIX_APP_DIR:?}
source=${MARQUETRIX_SOURCE_DIR:?}

source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$work/out/marquetrix_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
    ls "$work/out" >&2
    echo "FAIL: no package named $(basename "$deb")" >&2
    exit 1
fi

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = marquetrix ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite fonts-wqy-zenhei \
    fonts-wqy-microhei libc6 libstdc++6; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$package\( \|$\)" || fail "Depends lacks $package: $depends"
done
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"
for package in fonts-dejavu-core; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$package\( \|$\)" || fail "Depends lacks $package: $depends"
done
for pair in Recommends:xdg-utils Recommends:figlet Recommends:toilet-fonts Recommends:qt6-translations-l10n \
    Recommends:fonts-noto-core Recommends:qt6-image-formats-plugins Recommends:libqt6svg6; do
    field "${pair%%:*}" | tr ',' '\n' | sed 's/^ *//' | grep -q "^${pair#*:}\( \|$\)" ||
        fail "${pair%%:*} lacks ${pair#*:}: $(field "${pair%%:*}")"
done

# Contents: the program folder, the links, the desktop entry, the icons; everything under /usr, owned by root.
dpkg-deb -c "$deb" >"$work/contents"
has() { grep -q -- "$1" "$work/contents" || fail "the package lacks $2"; }
has ' \./usr/lib/marquetrix/Marquetrix$' "the program"
has ' \./usr/lib/marquetrix/marquetrix-tool$' "the tool"
has ' \./usr/lib/marquetrix/Marquetrix\.html$' "the help document"
has ' \./usr/lib/marquetrix/marquetrix-tool-art\.so$' "the tool's art module"
has ' \./usr/bin/marquetrix -> \.\./lib/marquetrix/Marquetrix$' "the link bin/marquetrix"
has ' \./usr/bin/marquetrix-tool -> \.\./lib/marquetrix/marquetrix-tool$' "the link bin/marquetrix-tool"
has ' \./usr/share/applications/example\.marquetrix\.Marquetrix\.desktop$' "the desktop entry"
has ' \./usr/share/metainfo/example\.marquetrix\.Marquetrix\.metainfo\.xml$' "the software-centre data"
has ' \./usr/share/man/man1/marquetrix\.1\.gz$' "the manual page of marquetrix"
has ' \./usr/share/man/man1/marquetrix-tool\.1\.gz$' "the manual page of marquetrix-tool"
has ' \./usr/share/bash-completion/completions/marquetrix-tool$' "the bash completion"
has ' \./usr/share/doc/marquetrix/copyright$' "the copyright file"
has ' \./usr/share/doc/marquetrix/changelog\.gz$' "the changelog"
# Every file of the build's program folder: binaries, each module, the data and the help.
while IFS= read -r name; do
    has " \./usr/lib/marquetrix/${name//./\\.}\$" "$name"
done < <(program_files "$app")
for icon in "$source"/resources/icons/hicolor/*/apps/marquetrix.png; do
    [ -f "$icon" ] || continue
    size=$(basename "$(dirname "$(dirname "$icon")")")
    has " \./usr/share/icons/hicolor/$size/apps/marquetrix\.png$" "the $size icon"
done
awk '{print $6}' "$work/contents" | grep -v '^\./usr/' | grep -v '^\./$' >&2 && fail "files outside /usr"
awk '{print $2}' "$work/contents" | grep -v '^root/root$' >&2 && fail "files not owned by root"
grep ' \./usr/lib/marquetrix/Marquetrix$' "$work/contents" | grep -q '^-rwxr-xr-x' || fail "the program is not rwxr-xr-x"

# The unpacked tree runs through its link and is valid for the desktop.
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/example.marquetrix.Marquetrix.desktop" || fail "the packaged desktop entry is invalid"
shown=$("$work/root/usr/bin/marquetrix-tool" --version) || fail "the packaged tool does not run"
[ "$shown" = "marquetrix-tool $version" ] || fail "the packaged tool says '$shown'"
# Every command of the packaged tool can be loaded: its help lists none as not available, and text art draws.
"$work/root/usr/bin/marquetrix-tool" --help >"$work/help" || fail "the packaged tool's --help exited $?"
grep -q "not available" "$work/help" && fail "the packaged tool lacks a module: $(grep -B1 'not available' "$work/help")"
"$work/root/usr/bin/marquetrix-tool" art "$source/tests/data/good/html/example.png" --width 20 >"$work/art" ||
    fail "the packaged tool's art failed"
[ -s "$work/art" ] || fail "the packaged tool's art printed nothing"

head -n1 "$work/root/usr/share/doc/marquetrix/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"

# Debian's lints: no error and no warning, beyond the overrides that the package carries and justifies.
# The sanitizer build's binaries are not what we ship; its package is linted no further.
sanitized=$(sed -n 's/^MARQUETRIX_SANITIZE:BOOL=//p' "$build/CMakeCache.txt")
if [ "$sanitized" = ON ]; then
    echo "note: a sanitizer build; lintian runs on the Release build's package"
elif command -v lintian >/dev/null; then
    lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || {
        cat "$work/lintian" >&2
        fail "lintian reports errors or warnings"
    }
else
    echo "note: lintian is not installed; the package's lints are not checked"
fi

finish "deb"

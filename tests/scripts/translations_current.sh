#!/usr/bin/env bash
# The translation files hold every text the windows and the core mark for translation: lupdate run over the sources
# changes nothing in them. (The window test then holds every English text to its Chinese, and every Chinese text to
# its English.) After changing a text: cmake --build build --target update_translations.
set -u
. "$(dirname "$0")/checks.bash"
source_dir=${MARQUETRIX_SOURCE_DIR:?}
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate6 || command -v lupdate || true)
if [ -z "$lupdate" ]; then
    echo "SKIP: no lupdate"
    exit 0
fi
cp "$source_dir"/translations/marquetrix_en.ts "$source_dir"/translations/marquetrix_zh_CN.ts "$work/"
# The windows' folders (shell, panels, dialogs, widgets, desktop) are read through.
"$lupdate" -no-obsolete -locations none -recursive -extensions cpp,h,ui "$source_dir/src/forms" "$source_dir/src/core" \
    -ts "$work/marquetrix_en.ts" "$work/marquetrix_zh_CN.ts" >"$work/lupdate.log" 2>&1 ||
    fail "lupdate failed: $(cat "$work/lupdate.log")"
for name in marquetrix_en.ts marquetrix_zh_CN.ts; do
    diff -u "$source_dir/translations/$name" "$work/$name" >"$work/$name.diff" ||
        fail "$name lacks texts of the sources: $(grep '^+.*<source>' "$work/$name.diff" | head -5)"
done
finish "translations current"

#!/usr/bin/env bash
# The software-centre data: valid for appstreamcli, named after the desktop entry it launches, in English and
# Chinese, with screenshots that exist in docs/images and the binaries that the install puts in bin/.
set -u
. "$(dirname "$0")/checks.bash"
source_dir=$MARQUETRIX_SOURCE_DIR
id=example.marquetrix.Marquetrix
metainfo=$source_dir/data/$id.metainfo.xml

[ -f "$metainfo" ] || fail "no $metainfo"
[ -f "$source_dir/data/$id.desktop" ] || fail "no desktop entry $id.desktop"
if command -v appstreamcli >/dev/null; then
    # Infos are allowed (the validator does not know the .example top-level domain); warnings and errors are not.
    appstreamcli validate --no-net --no-color "$metainfo" >"$work/validate" 2>&1 || fail "appstreamcli rejects it"
    grep -E '^(E|W):' "$work/validate" >&2 && fail "appstreamcli reports errors or warnings"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$source_dir/data/$id.desktop" || fail "the desktop entry is invalid"
    fi
else
    echo "note: appstreamcli is not installed; the validation is skipped"
fi

python3 - "$metainfo" "$id" "$source_dir/docs/images" <<'PY' || fail "the metainfo content is incomplete"
import os, sys, xml.etree.ElementTree as ET
path, cid, images = sys.argv[1:]
root = ET.parse(path).getroot()
lang = '{http://www.w3.org/XML/1998/namespace}lang'
bad = []
def need(ok, what):
    if not ok:
        bad.append(what)
need(root.findtext('id') == cid, 'id is ' + str(root.findtext('id')))
need(root.find("launchable[@type='desktop-id']") is not None and
     root.find("launchable[@type='desktop-id']").text == cid + '.desktop', 'launchable is not the desktop entry')
for tag in ('summary', 'description/p'):
    langs = {e.get(lang) for e in root.findall(tag)}
    need(None in langs and 'zh_CN' in langs, tag + ' lacks English or Chinese')
chinese = [e.text for e in root.iter() if e.get(lang) == 'zh_CN']
need(all(any('\u4e00' <= c <= '\u9fff' for c in t or '') for t in chinese), 'a zh_CN text has no Chinese')
need(root.find("content_rating[@type='oars-1.1']") is not None, 'no OARS content rating')
need({b.text for b in root.findall('provides/binary')} == {'marquetrix', 'marquetrix-tool'}, 'provides')
shots = [s.text for s in root.findall('screenshots/screenshot/image')]
need(shots, 'no screenshot')
for url in shots:
    need(url.startswith('https://'), url + ' is not https')
    need(os.path.isfile(os.path.join(images, os.path.basename(url))), url + ' is not in docs/images')
for b in bad:
    print('FAIL:', b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

finish "appstream"

#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks the desktop entry and the metainfo, then
# starts the installed binary headless from another folder and looks at its main menu.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
share="$work/prefix/share"
app=io.github.horror_trivia.HorrorTrivia
desktop-file-validate "$share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$app.metainfo.xml" >/dev/null
for size in 48x48 128x128 256x256; do
  test -s "$share/icons/hicolor/$size/apps/$app.png"
done
test -s "$share/icons/hicolor/scalable/apps/$app.svg"
# The manual page, made from --help, renders without a warning.
man --warnings -l "$share/man/man6/horror-trivia.6.gz" 2>&1 >/dev/null | { ! grep .; }
man -l "$share/man/man6/horror-trivia.6.gz" | grep -q -- "--storage DIR"
# Mark the installed copy of the manifest, so the state shows which copy the game read.
manifest="$share/horror-trivia/assets/sprites/manifest.json"
python3 - "$manifest" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
m["spr_title"]["width"] = 641
json.dump(m, open(sys.argv[1], "w"))
PY
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'step 20\nscreenshot menu.png\nstate\nquit\n' |
  "$work/prefix/bin/horror-trivia" --headless --seed 1 --storage "$work/storage" --script - > out.txt
grep -q '"screen":"Main"' out.txt
# The menu's pictures came from the installed assets, not from the source tree.
grep -q '"kind":"menu_title","x":80.0,"y":6.0,"w":641.0' out.txt
test "$(stat -c %s menu.png)" -gt 100000
echo "install: ok"

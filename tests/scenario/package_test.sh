#!/usr/bin/env bash
# The Debian package: lintian finds no error or warning; unpacked into a throw-away root (with
# its font dependencies as this machine has them), the game starts headless from another folder,
# from the package's own assets, and draws its menu and a question; the manual page renders.
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

# Overrides are read from inside the package; each one carries its reason.
lintian --fail-on error,warning "$deb" || fail "lintian"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
# Computed from the binary by dpkg-shlibdeps; the mixer, loaded at run time, named by hand.
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
           libsimpleini1 libstdc++6; do
  depends_on "$dep" || fail "no $dep in $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
# A font that is a link points into a font package the package depends on; that package is
# installed here (the build took its file from it), so the throw-away root borrows this machine's.
ln -s /usr/share/fonts "$root/usr/share/fonts"
for font in "$root"/usr/share/horror-trivia/assets/fonts/*.ttf; do
  [ -L "$font" ] || continue
  target=$(readlink "$font")
  [[ "$target" == ../* ]] || fail "$font links to $target, not relatively"
  installed=$(realpath -m -s "$(dirname "$font")/$target")
  owner=$(dpkg-query -S "${installed#"$root"}" | cut -d: -f1)
  depends_on "$owner" || fail "$(basename "$font") is $owner's, not in $depends"
done
game="$root/usr/games/horror-trivia"
share="$root/usr/share"
app=io.github.horror_trivia.HorrorTrivia

# The version the package carries is the one the binary prints.
version=$("$game" --version)
[[ "$version" =~ ^horror-trivia\ ([0-9]+\.[0-9]+\.[0-9]+)\ \(commit\ ([0-9a-f]{12}(-dirty)?|unknown)\)$ ]] ||
  fail "--version says '$version'"
[ "$(field Version)" = "${BASH_REMATCH[1]}-1" ] || fail "package $(field Version), game $version"

desktop="$share/applications/$app.desktop"
desktop-file-validate "$desktop"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
test -x "$root/usr/games/$exec_name" || fail "the menu entry starts '$exec_name', not in /usr/games"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" >/dev/null
test -s "$share/icons/hicolor/256x256/apps/$app.png"
zcat "$share/doc/horror-trivia/changelog.Debian.gz" | head -1 |
  grep -q "^horror-trivia ($(field Version)) " || fail "changelog.Debian.gz does not start at $(field Version)"

# The manual renders without a warning and has its hand-written part.
man --warnings -l "$share/man/man6/horror-trivia.6.gz" > "$work/man.txt" 2> "$work/man.err"
test ! -s "$work/man.err" || fail "man: $(cat "$work/man.err")"
for heading in OPTIONS KEYS FILES; do grep -q "^$heading" "$work/man.txt" || fail "no $heading"; done
grep -q -- "--storage DIR" "$work/man.txt" || fail "the options are not the game's own"

# Mark the package's copy of the manifest: the state shows which copy the game read.
python3 - "$share/horror-trivia/assets/sprites/manifest.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
m["spr_title"]["width"] = 639  # narrower than the picture: no warning
json.dump(m, open(sys.argv[1], "w"))
PY
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'step 20\nscreenshot menu.png\nstate\ngoto GAME\nstep 45\nscreenshot quiz.png\nquit\n' |
  "$game" --headless --seed 1 --storage "$work/storage" --script - > out.txt 2> err.txt
test ! -s err.txt || fail "the game said: $(cat err.txt)"
grep -q '"screen":"Main"' out.txt || fail "no main menu"
grep -q '"kind":"menu_title","x":80.0,"y":6.0,"w":639.0' out.txt || fail "not the package's assets"
test "$(stat -c %s menu.png)" -gt 100000 || fail "the menu is not drawn"
test "$(stat -c %s quiz.png)" -gt 10000 || fail "the quiz is not drawn"
echo "package: ok"

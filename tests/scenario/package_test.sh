#!/usr/bin/env bash
# The Debian package: lintian finds no error or warning; its version comes from the history; a
# second build in another folder gives the same bytes, with the commit's time on every file; no
# placeholder address anywhere; unpacked into a throw-away root (with its font dependencies as
# this machine has them), the game starts headless from another folder, from the package's own
# assets under /usr/share/games, and draws its menu and a question; its window's class is the
# menu entry's StartupWMClass; the manual page renders with every file the game keeps.
# HT_PACKAGE_ONE_BUILD=1 leaves out the second build while you iterate.
set -euo pipefail
deb=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
for font in "$root"/usr/share/games/horror-trivia/assets/fonts/*.ttf; do
  [ -L "$font" ] || continue
  target=$(readlink "$font")
  [[ "$target" == ../* ]] || fail "$font links to $target, not relatively"
  installed=$(realpath -m -s "$(dirname "$font")/$target")
  owner=$(dpkg-query -S "${installed#"$root"}" | cut -d: -f1)
  depends_on "$owner" || fail "$(basename "$font") is $owner's, not in $depends"
done
game="$root/usr/games/horror-trivia"
share="$root/usr/share"
test -f "$share/games/horror-trivia/assets/sprites/manifest.json" || fail "no data in /usr/share/games"
app=io.github.horror_trivia.HorrorTrivia

# The version: the game's, then +git<N>.<commit> for the N commits since the commit that set it.
version=$("$game" --version)
[[ "$version" =~ ^horror-trivia\ ([0-9]+\.[0-9]+\.[0-9]+)\ \(commit\ ([0-9a-f]{12})(-dirty)?\)$ ]] ||
  fail "--version says '$version'"
upstream=${BASH_REMATCH[1]}
commit=${BASH_REMATCH[2]}
set_at=$(git -C "$source_dir" log -1 --format=%H "-Gproject\(horror_trivia VERSION" -- CMakeLists.txt)
since=$(git -C "$source_dir" rev-list --count "$set_at..HEAD")
want="$upstream+git$since.$commit-1"
[ "$since" != 0 ] || want="$upstream-1"
[ "$(field Version)" = "$want" ] || fail "package $(field Version), want $want (game $version)"
dpkg --compare-versions "$(field Version)" ge "$upstream-1" || fail "older than $upstream"

# Reproducible: every file carries the commit's time, and a second build in another folder (the
# package's targets only) gives the same bytes.
epoch=$(git -C "$source_dir" log -1 --format=%ct)
newer=$(dpkg-deb --fsys-tarfile "$deb" | tar -t --full-time -v | awk -v t="$(date -u -d "@$epoch" '+%F %T')" \
  '$4 " " $5 != t { print $6 }' | head -3)
[ -z "$newer" ] || fail "not the commit's time: $newer"
if [ "${HT_PACKAGE_ONE_BUILD:-0}" != 1 ]; then
  again="$work/another/build-folder"
  HT_DEB_DIR="$again" "$source_dir/tools/build-deb.sh" >/dev/null
  cmp "$deb" "$again"/horror-trivia_*.deb || fail "a second build in $again differs"
fi

# No made-up address: a reserved domain or a local host in the fields, the metainfo, the copyright,
# the about page or the manual.
reserved='[a-z0-9.-]*\.(example|invalid|test|localhost)\b|\bexample\.(com|org|net)\b|@localhost\b'
for text in "$(dpkg-deb -f "$deb")" "$(cat "$share/metainfo/$app.metainfo.xml")" \
  "$(cat "$share/doc/horror-trivia/copyright")" "$(cat "$share/games/horror-trivia/assets/about.html")" \
  "$(zcat "$share/doc/horror-trivia/changelog.Debian.gz")" "$(zcat "$share/man/man6/horror-trivia.6.gz")"; do
  ! grep -qiE "$reserved" <<<"$text" || fail "a placeholder address: $(grep -oiE "$reserved" <<<"$text" | head -1)"
done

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
for heading in OPTIONS KEYS SCRIPTING FILES "EXIT STATUS" COPYRIGHT; do
  grep -q "^$heading" "$work/man.txt" || fail "no $heading"
done
grep -q -- "--storage DIR" "$work/man.txt" || fail "the options are not the game's own"
# Every file the game keeps, and where its data is.
for file in qbank22.txt scores.ini stats.json settings.ini questions_shown.txt gamecontrollerdb.txt \
  .horror-trivia.lock /usr/share/games/horror-trivia/assets/ /usr/share/doc/horror-trivia/copyright; do
  sed -n '/^FILES/,/^[A-Z]/p' "$work/man.txt" | grep -qF -- "$file" || fail "FILES lacks $file"
done
! grep -qE "TEXT:|README" "$work/man.txt" || fail "the manual names the parser's placeholders or a README"

# Mark the package's copy of the manifest: the state shows which copy the game read.
python3 - "$share/games/horror-trivia/assets/sprites/manifest.json" <<'PY'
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

# The window's class is the one the menu entry names, so a desktop ties the window to the entry;
# and the first window is sized from the screen (two thirds of 1280x800, at 5:3).
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "the menu entry has no StartupWMClass"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1" --storage "$2" --mute --renderer software & game=$!
  id=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -1)
  xprop -id "$id" WM_CLASS; xdotool getwindowgeometry "$id"
  kill "$game"; wait "$game" || true' _ "$game" "$work/window-storage" > "$work/window.txt" 2>&1
grep -q "^WM_CLASS(STRING) = \"[^\"]*\", \"$wm_class\"$" "$work/window.txt" ||
  fail "the window's class is not $wm_class: $(cat "$work/window.txt")"
grep -q "Geometry: 850x510$" "$work/window.txt" || fail "the first window: $(grep Geometry "$work/window.txt")"
echo "package: ok"

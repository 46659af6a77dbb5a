#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, runs steps and writes a screenshot.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'goto GAME\nstep 45\nscreenshot %s/shot.png\nstate\nquit\n' "$work" > "$work/script.txt"
xvfb-run -a -s "-screen 0 1280x800x24" "$exe" --storage "$work/storage" --mute \
  --renderer software --script "$work/script.txt" > "$work/out.txt"
grep -q '"screen":"GAME"' "$work/out.txt"
test "$(stat -c %s "$work/shot.png")" -gt 10000
echo "1 passed, 0 failed"

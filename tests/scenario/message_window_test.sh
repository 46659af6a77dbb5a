#!/usr/bin/env bash
# A bare X server has no core fonts for SDL's message dialog: the game's own window says why
# nothing is saved, its OK closes it by mouse, and the game plays on in its own window.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/storage/.horror-trivia.lock"  # a folder where the lock file must go
export work exe
# Only the server's built-in fonts, as on a machine with no X font packages.
xvfb-run -a -s "-screen 0 1280x800x24 -fp built-ins" bash -c '
  set -euo pipefail
  "$exe" --mute --renderer software --storage "$work/storage" 2>"$work/err.txt" &
  game=$!
  windows() { xwininfo -root -tree | grep "\"Horror Trivia\"" || true; }
  # The message window is the narrow one (the game'"'"'s is 5:3).
  for _ in $(seq 100); do
    message=$(windows | grep -E " 560x[0-9]+\+" || true)
    [ -n "$message" ] && break
    sleep 0.1
  done
  [ -n "$message" ] || { echo "no message window"; windows; cat "$work/err.txt"; exit 1; }
  grep -q "cannot lock the storage folder" "$work/err.txt"
  geometry=$(grep -oE "560x[0-9]+\+[0-9]+\+[0-9]+" <<<"$message")
  IFS="x+" read -r w h x y <<<"$geometry"
  xdotool mousemove $((x + w / 2)) $((y + h - 50)) click 1
  for _ in $(seq 50); do
    [ -z "$(windows | grep -E " 560x" || true)" ] && break
    sleep 0.1
  done
  [ -z "$(windows | grep -E " 560x" || true)" ] || { echo "OK did not close it"; exit 1; }
  windows | grep -qE " [0-9]+x[0-9]+\+" || { echo "the game did not go on"; exit 1; }
  kill -TERM "$game"
  status=0
  wait "$game" || status=$?
  [ "$status" -eq 143 ] || { echo "ended with $status"; exit 1; }
'
echo "1 passed, 0 failed"

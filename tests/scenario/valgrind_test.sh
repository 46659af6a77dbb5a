#!/usr/bin/env bash
# A scripted game under valgrind's memcheck, headless and in a window (SDL's dummy video
# driver): no invalid read, write or free anywhere, textures included.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
release=$(printf 'goto GAME\nstep 30\nstate\nquit\n' |
  "$exe" --headless --seed 3 --storage "$work/probe" --script - |
  sed -n 's/.*"currentanswer":\([0-9]\).*/\1/p')
controls=(none btn_A btn_B btn_C btn_D btn_true btn_false)
script="goto GAME
step 30
release ${controls[$release]}
step 8
screenshot $work/shot.png
quit
"
for mode in --headless --window; do
  flags=(--seed 3 --storage "$work/storage$mode" --mute --script -)
  if [ "$mode" = --headless ]; then flags+=(--headless); else flags+=(--renderer software); fi
  printf '%s' "$script" | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    valgrind --quiet --error-exitcode=3 --leak-check=no "$exe" "${flags[@]}" > "$work/out.txt"
  test -s "$work/shot.png"
  rm "$work/shot.png"
done
echo "2 passed, 0 failed"

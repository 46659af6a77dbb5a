#!/usr/bin/env bash
# tools/web/web_music.py makes the same bytes each run, resampled loop and one-shot alike: the
# browser build keys its packages by their content, so noise that differs between builds would
# make every player fetch the sounds again.
set -euo pipefail
maker=$(realpath "$1")/tools/web/web_music.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in intro lose1; do
  /usr/bin/python3 "$maker" "$name" "$work/$name-a.ogg"
  /usr/bin/python3 "$maker" "$name" "$work/$name-b.ogg"
  cmp "$work/$name-a.ogg" "$work/$name-b.ogg" ||
    { echo "web_music: $name came out different on a second run" >&2; exit 1; }
done

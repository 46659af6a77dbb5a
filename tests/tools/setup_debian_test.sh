#!/usr/bin/env bash
# tools/setup-debian.sh for a user who is not root and has no sudo: one line saying what to run
# as root, and status 100; nothing else is tried. The machine is made to look bare (a
# dpkg-query that knows no package) on a PATH without sudo.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# A copy the other user can read wherever the tree is.
setup="$work/setup-debian.sh"
cp "$1/tools/setup-debian.sh" "$setup"
chmod 644 "$setup"
for tool in bash env id grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
chmod 755 "$work/bin/dpkg-query" "$work"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
for mode in --play ""; do
  status=0
  "${as_user[@]}" env -i PATH="$work/bin" bash "$setup" $mode > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 100 ] || { echo "setup $mode: status $status" >&2; exit 1; }
  [ ! -s "$work/out" ] || { echo "setup $mode printed: $(cat "$work/out")" >&2; exit 1; }
  [ "$(wc -l < "$work/err")" = 1 ] || { echo "setup $mode said: $(cat "$work/err")" >&2; exit 1; }
  grep -q "as root run: apt-get update && apt-get install --no-install-recommends .*libsdl2-dev" \
    "$work/err" || { echo "setup $mode said: $(cat "$work/err")" >&2; exit 1; }
  if [ "$mode" = --play ]; then
    ! grep -qE " (clang|valgrind|lintian)( |$)" "$work/err" ||
      { echo "setup --play asks for test packages: $(cat "$work/err")" >&2; exit 1; }
  else
    grep -q " lintian" "$work/err" || { echo "setup: no test packages: $(cat "$work/err")" >&2; exit 1; }
  fi
done
echo "1 passed, 0 failed"

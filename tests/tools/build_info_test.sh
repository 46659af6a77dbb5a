#!/usr/bin/env bash
# The commit --version names: a repository's own commit, "-dirty" with changed tracked files,
# "unknown" for a tree without history, even one unpacked inside another repository.
set -euo pipefail
script=$(realpath "$1")/cmake/build_info.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit_of() {
  cmake -DSOURCE_DIR="$1" -DOUTPUT="$work/build_info.hpp" -DGIT="$(command -v git)" -P "$script"
  sed -n 's/^#define HT_BUILD_COMMIT "\(.*\)"$/\1/p' "$work/build_info.hpp"
}
expect() {
  [ "$2" = "$3" ] || { echo "build_info: $1: got '$2', want '$3'" >&2; exit 1; }
}
git_() { git -C "$work/repo" -c user.name=t -c user.email=t@t -c commit.gpgsign=false "$@"; }

mkdir -p "$work/tarball" "$work/repo/unpacked"
expect "no history" "$(commit_of "$work/tarball")" unknown
git_ init -q
echo a > "$work/repo/file"
git_ add file
git_ commit -q -m one
head=$(git_ rev-parse --short=12 HEAD)
expect "a commit" "$(commit_of "$work/repo")" "$head"
expect "a tree inside another repository" "$(commit_of "$work/repo/unpacked")" unknown
echo b > "$work/repo/file"
expect "a changed file" "$(commit_of "$work/repo")" "$head-dirty"
# The header is rewritten only when the commit changes, so an unchanged build compiles nothing.
touch -d '2000-01-01' "$work/build_info.hpp"
commit_of "$work/repo" >/dev/null
expect "an unchanged header" "$(stat -c %Y "$work/build_info.hpp")" "$(date -d '2000-01-01' +%s)"
echo "build_info: ok"

#!/usr/bin/env bash
# Installs the Debian packages the game needs; skips what is already there.
#   tools/setup-debian.sh           everything the tests need as well (tools/test.sh)
#   tools/setup-debian.sh --play    only what building and playing the game needs (tools/play.sh)
#   tools/setup-debian.sh --only P...  just the packages named (the browser build's own list)
# Not root and no sudo: says in one line what to run as root, and exits with status 100.
set -euo pipefail

# Building and playing: the compiler, the libraries, and what makes the build's asset folder.
play=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libwebp-dev
  libsimpleini-dev libicu-dev nlohmann-json3-dev libcli11-dev
  python3 python3-pil
)
# The tests, the sanitizer and fuzz builds, the asset generator, the manual page and the package.
tests=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  python3-cairo python3-numpy python3-fonttools vorbis-tools sox libsox-fmt-base
  fonts-lato fonts-gamaliel fonts-bebas-neue fonts-league-spartan xvfb xauth x11-utils xdotool valgrind
  desktop-file-utils appstream
  help2man man-db dpkg-dev file lintian
)

case "${1:-}" in
  --play) packages=("${play[@]}") ;;
  --only) shift; packages=("$@") ;;
  "") packages=("${play[@]}" "${tests[@]}") ;;
  *) echo "usage: tools/setup-debian.sh [--play | --only PACKAGE...]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages and no sudo here; as root run:" \
      "apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 100
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends \
  "${missing[@]}"

#!/usr/bin/env bash
# Regenerate every asset into a temp dir and compare byte for byte with assets/,
# then run the asset checks (test_assets.py) on assets/.
# Exit 0 when identical and checked, 1 listing what differs or failed, 2 when the tools are missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
assets="$repo/assets"

# The generator's inputs come from Debian packages only.
pkgs=(python3-pil python3-cairo python3-numpy python3-fonttools vorbis-tools sox libsox-fmt-base fonts-lato fonts-gamaliel fonts-bebas-neue fonts-league-spartan)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "verify: installing ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null ||
      { apt-get update -qq >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null; } ||
      { echo "verify: could not install ${missing[*]}" >&2; exit 2; }
  else
    echo "verify: missing Debian packages: ${missing[*]}" >&2
    exit 2
  fi
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 "$here/generate.py" --out "$tmp" --quiet

# README.md, about.html and the question sets are written by hand; everything else under assets/
# must come from the generator.
list() { (cd "$1" && find . -type f ! -path ./README.md ! -path ./about.html ! -path './sets/*' | sed 's|^\./||' | LC_ALL=C sort); }
bad=0
while IFS= read -r f; do
  if [[ ! -f "$assets/$f" ]]; then
    echo "missing in assets/: $f"; bad=1
  elif ! cmp -s "$tmp/$f" "$assets/$f"; then
    echo "differs: $f"; bad=1
  fi
done < <(list "$tmp")
while IFS= read -r f; do
  [[ -f "$tmp/$f" ]] || { echo "not generated: $f"; bad=1; }
done < <(list "$assets")

n=$(list "$tmp" | wc -l)
if ((bad)); then
  echo "verify: assets/ does not match the generator (regenerate with: /usr/bin/python3 tools/assetgen/generate.py)"
  exit 1
fi
echo "verify: all $n generated files identical"
ASSETS="$assets" /usr/bin/python3 "$here/test_assets.py" || { echo "verify: asset checks failed"; exit 1; }

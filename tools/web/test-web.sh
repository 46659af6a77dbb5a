#!/usr/bin/env bash
# The browser build and its tests: builds build/web/ (unit tests under node), then plays it by
# touch in headless Chromium on an emulated phone and compares a seeded frame with the desktop
# build's (build/debug/horror-trivia, from tools/test.sh; built here when missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/build-web.sh
if [ ! -x build/debug/horror-trivia ]; then
  tools/setup-debian.sh
  cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build/debug -j "${HT_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}" --target horror-trivia
fi
# puppeteer-core at the version package-lock.json pins; it downloads no browser.
(cd web/test && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
node --test web/test/

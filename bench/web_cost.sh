#!/usr/bin/env bash
# The browser build's costs on an emulated phone (bench/web_cost.mjs): builds the page when
# missing (tools/build-web.sh), then measures first and second visits, bytes, frames and sound;
# its last output is kept in bench/README.md.
#   bench/web_cost.sh            (a few minutes: the first visits crawl at Slow 4G on purpose)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/horror-trivia.wasm ] || tools/build-web.sh --no-test
# puppeteer-core at the version the browser test pins; it downloads no browser.
(cd web/test && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
# Lighthouse at the version bench/web/package-lock.json pins, run against Debian's Chromium.
# (npm install: npm ci trips over a dependency of lighthouse the lock file does hold)
(cd bench/web && npm install --no-audit --no-fund --ignore-scripts --loglevel=error)
exec node bench/web_cost.mjs

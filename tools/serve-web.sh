#!/usr/bin/env bash
# Serves the browser build (build/web/) to this machine and the local network.
#   tools/serve-web.sh [PORT]      (default 8000; Ctrl+C stops it)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if [ ! -f build/web/index.html ]; then
  echo "serve-web: no build/web/index.html; run tools/build-web.sh first" >&2
  exit 1
fi
ip=$(hostname -I 2>/dev/null | awk '{print $1}')
echo "Open http://localhost:$port/ here, or http://${ip:-THIS-MACHINE}:$port/ on a phone on the same network."
exec /usr/bin/python3 - "$port" <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    def end_headers(self):
        # The service worker decides what is cached; the server always offers the newest.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

handler = functools.partial(Handler, directory="build/web")
http.server.ThreadingHTTPServer(("", int(sys.argv[1])), handler).serve_forever()
PY

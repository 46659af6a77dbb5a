#!/usr/bin/env bash
# Serves the browser build (build/web/) to this machine and the local network.
#   tools/web/serve-web.sh [PORT]      (default 8000; Ctrl+C stops it)
# HT_SERVE_HOST=127.0.0.1 keeps it to this machine (the browser test does).
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-8000}
if [ ! -f build/web/index.html ]; then
  echo "serve-web: no build/web/index.html; run tools/build-web.sh first" >&2
  exit 1
fi
ip=$(hostname -I 2>/dev/null | awk '{print $1}')
echo "Open http://localhost:$port/ here, or http://${ip:-THIS-MACHINE}:$port/ on a phone on the same network."
exec /usr/bin/python3 - "${HT_SERVE_HOST:-}" "$port" <<'PY'
import email.utils, functools, http.server, os, sys

def accepts(header, coding):
    """Whether an Accept-Encoding value allows a coding (named, or "*"), q=0 meaning no."""
    allowed = {}
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        allowed[name.strip().lower()] = q
    return allowed.get(coding, allowed.get("*", 0.0)) > 0

class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers use an ETag only from an HTTP/1.1 answer; it keeps connections open too.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    # The build keeps a Brotli and a gzip copy beside the large files; a browser gets the
    # smallest it takes, with validators, so a repeat visit is a few 304s.
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        for coding, ext in (("br", ".br"), ("gzip", ".gz")):
            if accepts(self.headers.get("Accept-Encoding", ""), coding) and \
                    os.path.isfile(path + ext):
                break
        else:
            return super().send_head()
        f = open(path + ext, "rb")
        st = os.fstat(f.fileno())
        etag = '"%x-%x-%s"' % (st.st_mtime_ns, st.st_size, ext[1:])
        if self.not_modified(etag, st.st_mtime):
            f.close()
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(st.st_size))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", self.date_time_string(int(st.st_mtime)))
        self.end_headers()
        return f

    def not_modified(self, etag, mtime):
        if "If-None-Match" in self.headers:
            return etag in [t.strip() for t in self.headers["If-None-Match"].split(",")]
        try:
            since = email.utils.parsedate_to_datetime(self.headers.get("If-Modified-Since", ""))
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return since is not None and int(mtime) <= since.timestamp()

    def end_headers(self):
        # The service worker decides what is cached; the server always offers the newest, and
        # a cached copy is checked against it (ETag or Last-Modified) before it is used.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

handler = functools.partial(Handler, directory="build/web")
http.server.ThreadingHTTPServer((sys.argv[1], int(sys.argv[2])), handler).serve_forever()
PY

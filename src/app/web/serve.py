#!/usr/bin/env python3
"""Serves the page's folder as a web server should: serve.py SITE [PORT] (127.0.0.1 only).

A file is sent as its brotli (.br) or gzip (.gz) copy when the browser accepts that encoding, with
Content-Encoding and Vary saying so, under the MIME type of the file itself (application/wasm for
the WebAssembly, which a browser compiles while it streams in only under that type). Files with a
content hash in their name never change and may be kept for a year; the rest is checked each time.
"""
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".pack": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = re.search(r"q\s*=\s*([0-9.]+)", params)
        if name and not (q and float(q.group(1)) == 0):
            out.add(name.strip().lower())
    return out


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """Serves `directory` (see functools.partial in serve()); `extra` maps paths to (type, bytes)
    served as they are, for a check's own pages."""
    protocol_version = "HTTP/1.1"  # keeps connections open, as a phone's browser expects
    extra = {}

    def do_GET(self):
        self.send_site(True)

    def do_HEAD(self):
        self.send_site(False)

    def send_site(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path in self.extra:
            kind, data = self.extra[path]
            return self.send_bytes(data, kind, None, "no-cache", body)
        file = self.translate_path(self.path)
        if os.path.isdir(file):
            if not path.endswith("/"):
                self.send_response(301)
                self.send_header("Location", path + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            return self.send_error(404, "Not found")
        ext = os.path.splitext(file)[1]
        encoding, sent = None, file
        ways = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in ways and os.path.isfile(file + suffix):
                encoding, sent = name, file + suffix
                break
        with open(sent, "rb") as f:
            data = f.read()
        cache = "public, max-age=31536000, immutable" if HASHED.search(file) else "no-cache"
        self.send_bytes(data, TYPES.get(ext, "application/octet-stream"), encoding, cache, body)

    def send_bytes(self, data, kind, encoding, cache, body):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", cache)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, *args):
        pass


def server(site, port=0, extra=None, handler=SiteHandler):
    """A threading server of `site` on 127.0.0.1:port (0: any free port), not yet serving."""
    import functools
    cls = type("Handler", (handler,), {"extra": extra if extra is not None else {}})
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(cls, directory=site))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py SITE [PORT]")
    httpd = server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8080)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

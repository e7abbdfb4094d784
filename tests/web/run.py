#!/usr/bin/env python3
"""The browser build checked in headless Chromium against the desktop build.

    tests/web/run.py --native build/asan/suds --site build/web/site

1. The page with ?headless=1&seed=S&frames=N&scene=X writes its summary into the page; its digest
   equals `suds --headless --frames N --seed S --digest --scene X`: the same game, frame for frame.
2. The played page (WebGL2 canvas, the frame callback, autoplay on a 60 Hz timer, size=540x960)
   gives the desktop's digest as well, and saves the level it reached to the browser's storage; a
   reload of the page in the same browser profile reads it back.
3. A screenshot of the played page: the WebGL2 canvas fills the portrait window.
Chromium runs with no network but loopback, a fresh profile, and --no-sandbox only as root.
"""
import argparse
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse

# The scene the screenshot and the reload check play; "Level 1" once the runner levels exist.
LEVEL_SCENE = "FillTheFridge"
# (scene, frames, seed): the runs whose digests must match the desktop's.
DIGEST_RUNS = [
    ("UI Showcase", 3600, 7),
    ("UI Showcase Gameplay", 1800, 3),
    (LEVEL_SCENE, 3600, 1),
]
# The run played in the page itself; its bot wins a level, which must survive a reload.
PLAYED_RUN = ("UI Showcase", 3600, 7)
TIMEOUT = 300  # seconds for one Chromium or native run: generous, the machine may be busy


def chromium_path():
    for name in (os.environ.get("SUDS_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    sys.exit("chromium not found (set SUDS_CHROMIUM or install Debian's chromium)")


def chromium(profile, *args):
    cmd = [chromium_path(), "--headless", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
           "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio",
           "--user-data-dir=" + profile]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        cmd.append("--no-sandbox")  # Chromium will not start as root without it
    cmd += list(args)
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=TIMEOUT)
    return r.stdout


def result_box(dom):
    m = re.search(r'<pre id="result">(.*?)</pre>', dom, re.S)
    return m.group(1).strip() if m else ""


def field(text, name):
    m = re.search(r"^%s: (.*)$" % name, text, re.M)
    return m.group(1) if m else None


class Server:
    """The site folder over HTTP on a free loopback port."""

    def __init__(self, site):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, **query):
        q = urllib.parse.urlencode(query, quote_via=urllib.parse.quote)
        return "http://127.0.0.1:%d/index.html?%s" % (self.httpd.server_address[1], q)

    def close(self):
        self.httpd.shutdown()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--shots", default=None, help="folder to keep the screenshot in")
    args = ap.parse_args()
    passed = failed = 0

    def check(ok, what):
        nonlocal passed, failed
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if ok:
            passed += 1
        else:
            failed += 1

    server = Server(args.site)
    work = tempfile.mkdtemp(prefix="suds-web-")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    try:
        for scene, frames, seed in DIGEST_RUNS:
            native = subprocess.run([args.native, "--headless", "--scene", scene, "--frames", str(frames),
                                     "--seed", str(seed), "--digest"], capture_output=True, text=True,
                                    timeout=TIMEOUT).stdout
            page = result_box(chromium(tempfile.mkdtemp(dir=work), "--dump-dom",
                                       server.url(headless=1, autoplay=1, seed=seed, frames=frames, scene=scene)))
            want, got = field(native, "digest"), field(page, "digest")
            check(want is not None and want == got and field(page, "frames") == str(frames),
                  "%s, %d frames, seed %d: page digest %s, desktop %s" % (scene, frames, seed, got, want))

        # The played page itself (WebGL2 canvas, the frame callback, browser storage) with the bot at
        # 60 frames a second on a 540x960 canvas, as the desktop's headless screen: the same game too.
        # The bot wins a level there, which the page saves to the browser's storage at the end.
        scene, frames, seed = PLAYED_RUN
        native = subprocess.run([args.native, "--headless", "--scene", scene, "--frames", str(frames),
                                 "--seed", str(seed), "--digest"], capture_output=True, text=True,
                                timeout=TIMEOUT).stdout
        profile = tempfile.mkdtemp(dir=work)
        budget = "--virtual-time-budget=%d" % (frames * 20 + 60000)
        played = result_box(chromium(profile, budget, "--dump-dom",
                                     server.url(autoplay=1, seed=seed, frames=frames, scene=scene, size="540x960")))
        check(field(native, "digest") is not None and field(played, "digest") == field(native, "digest")
              and field(played, "frames") == str(frames),
              "played page, %s, %d frames, seed %d: digest %s, desktop %s"
              % (scene, frames, seed, field(played, "digest"), field(native, "digest")))

        # A reload of the page in the same profile finds the saved level; a fresh profile starts at 1.
        again = result_box(chromium(profile, budget, "--dump-dom", server.url(frames=0)))
        fresh = result_box(chromium(tempfile.mkdtemp(dir=work), budget, "--dump-dom", server.url(frames=0)))
        saved, reloaded, first = (field(t, "pref Level") for t in (played, again, fresh))
        check(first == "1" and saved is not None and saved != first and reloaded == saved,
              "the saved level survives a reload: played to %s, after reload %s, fresh profile %s"
              % (saved, reloaded, first))

        # The screenshot: the canvas covers the portrait window, in the page's colours.
        shot = os.path.join(args.shots or work, "web-%s.png" % LEVEL_SCENE.replace(" ", "_"))
        chromium(tempfile.mkdtemp(dir=work), budget, "--window-size=360,640", "--screenshot=" + shot,
                 server.url(scene=LEVEL_SCENE, frames=30))
        check(os.path.exists(shot) and png_check(shot), "screenshot %s: the canvas fills the window" % shot)
    finally:
        server.close()
        if not args.shots:
            shutil.rmtree(work, ignore_errors=True)
    print("web: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def png_check(path):
    """Every sampled pixel of the screenshot is the canvas's clear colour, none the page's backdrop."""
    import struct
    import zlib
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                return False
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    clear = (217, 237, 247)  # glClearColor(0.85, 0.93, 0.97)
    for fy in (0.02, 0.25, 0.5, 0.75, 0.98):
        for fx in (0.02, 0.5, 0.98):
            x, y = int(fx * (width - 1)), int(fy * (height - 1))
            px = rows[y][x * bpp:x * bpp + 3]
            if any(abs(px[k] - clear[k]) > 3 for k in range(3)):
                print("  pixel (%d, %d) is %s, not %s" % (x, y, tuple(px), clear))
                return False
    return True


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The browser build checked in headless Chromium against the desktop build.

    tests/web/run.py --native build/asan/suds --site build/web/site

1. The page with ?headless=1&seed=S&frames=N&scene=X writes its summary into the page; its digest
   equals `suds --headless --frames N --seed S --digest --scene X`: the same game, frame for frame.
2. The played page (WebGL2 canvas, the frame callback, autoplay on a 60 Hz timer, size=540x960),
   loaded over a phone's throttled network within its budgets (loading screen, first frame, bytes
   carried, all brotli), installable, gives the desktop's digest as well and saves the level it
   reached to the browser's storage; opened again with the network cut, the service worker's cache
   starts it with that level; a new build's worker replaces the cache.
3. The page's server, font and phone behaviour: compressed copies as accepted, the trimmed font
   drawing as the whole one, bad query options shown on the page, the back gesture, the sound's
   return after a call.
4. Touch (the first finger is the pointer), mouse, keys, window blur and a hidden tab (pauses), a
   resize and a device pixel ratio of 2, sent by probe.js at known frames, reach the game's frames
   as they should; the desktop build replaying the frames the page recorded ends in the same game.
5. A screenshot of Level 1 drawn by WebGL2 (software, SwiftShader) agrees with the desktop's of the
   same frame, and shows the track and the character where they belong; an autoplay page's shows
   the game.
Chromium is driven through the DevTools protocol (cdp.py), on the real clock unless a check says.
With --frame-times SCENE it only measures the page's frame times (real time, the bot playing);
with --shoot PNG QUERY it only takes a real-time screenshot of the page.
Chromium runs with no network but loopback, a fresh profile, and --no-sandbox only as root.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

# The runner level the digest run and the screenshot play.
LEVEL_SCENE = "Level 1"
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


def chromium_command(profile, *args):
    cmd = [chromium_path(), "--headless", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
           "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio",
           "--user-data-dir=" + profile]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        cmd.append("--no-sandbox")  # Chromium will not start as root without it
    return cmd + list(args)


SUMMARY = ("document.getElementById('result') && document.getElementById('result').textContent"
           ".indexOf('digest: ') >= 0 && document.getElementById('result').textContent")


def page_summary(work, url, width=540, height=960, scale=1, screenshot=None):
    """What the page at `url` writes into its result box (its summary: the page loads the game
    while the document has long finished loading, so the checks wait for the summary itself), in a
    fresh profile with a width x height viewport of `scale` device pixels per CSS pixel; with
    `screenshot`, the page as it then looks (without the summary's text) goes to that file."""
    sys.path.insert(0, HERE)
    import cdp
    with cdp.Browser(chromium_command(tempfile.mkdtemp(dir=work))) as browser:
        page = browser.new_page()
        page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=False)
        page.send("Page.navigate", url=url)
        text = page.wait_for(SUMMARY, TIMEOUT) or ""
        if screenshot:
            page.evaluate("document.getElementById('result').style.display = 'none'")
            page.wait_for("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(1))))", 30)
            page.screenshot(screenshot)
        return text


def field(text, name):
    m = re.search(r"^%s: (.*)$" % name, text, re.M)
    return m.group(1) if m else None


HERE = os.path.dirname(os.path.abspath(__file__))


sys.path.insert(0, os.path.join(HERE, "..", "..", "src", "app", "web"))
import serve  # noqa: E402  (the page's own server, as ./web runs it)


class Server:
    """The site folder over HTTP on a free loopback port, as ./web serves it (compressed copies,
    MIME types), plus probe.html: the site's own page with probe.js (the checks' events) loaded
    before the game. With `offline` set it answers nothing and counts what still came."""

    def __init__(self, site):
        page = open(os.path.join(site, "index.html"), encoding="utf-8").read()
        probe_page = page.replace('<script src="suds.', '<script src="probe.js"></script>\n<script src="suds.', 1)
        if probe_page == page:
            sys.exit("index.html does not load suds.*.js as tests/web/run.py expects")
        extra = {"/probe.html": ("text/html; charset=utf-8", probe_page.encode()),
                 "/probe.js": ("text/javascript", open(os.path.join(HERE, "probe.js"), "rb").read())}
        reports = self.reports = []
        self.offline = False
        self.refused = []
        outer = self

        class Handler(serve.SiteHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                reports.append(body.decode("utf-8", "replace"))
                self.send_response(204)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def send_site(self, body):
                if outer.offline:
                    outer.refused.append(self.path)
                    self.close_connection = True
                    return
                return super().send_site(body)

        self.site = site
        self.extra = extra
        self.httpd = serve.server(site, 0, extra, Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, page="index.html", fragment="", **query):
        q = urllib.parse.urlencode(query, quote_via=urllib.parse.quote)
        return "http://127.0.0.1:%d/%s?%s%s" % (self.httpd.server_address[1], page, q,
                                                "#" + fragment if fragment else "")

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# The input check: what the page's frames received from probe.js's "input" scenario (see there), as
# (frame, pointer flags, x, y from the canvas top, touch count, the rest of the line). None: any.
INPUT_FRAMES = [
    (5, "hp-", 270, 300, 1, ""),     # the first finger down is the pointer
    (6, "h--", 270, 300, 2, ""),     # a second finger counts, but does not move it
    (7, "h--", 300, 250, 2, ""),
    (8, "h--", 300, 250, 1, ""),     # the second finger up: still held
    (9, "--r", 310, 240, 0, ""),     # the first finger up: released where it left
    (12, "---", None, None, 0, "text=a%C3%A9 back=1 enter"),  # Shift types nothing
    (14, "---", None, None, 0, "pause=1"),  # the window loses focus
    (16, "---", None, None, 0, "pause=0"),
    (18, "---", None, None, 0, "pause=1"),  # the tab is hidden
    (20, "---", None, None, 0, "pause=0"),
    (22, "---", None, None, 0, ""),  # the canvas losing focus inside the page is no pause
    (24, "---", None, None, 0, "size=450x800"),
    (26, "hp-", 200, 300, 1, ""),    # mouse down on the resized canvas, 45 pixels into the page
    (27, "h--", 500, 300, 1, ""),    # dragged beyond the canvas
    (28, "--r", 210, 310, 0, ""),    # released over the window
]
INPUT_RUN = ("Level 1", 40, 11)


def run_native(native, *args):
    return subprocess.run([native] + list(args), capture_output=True, text=True, timeout=TIMEOUT).stdout


def replay_of(summary):
    """The replay lines a record=1 page printed: the header, then one line per frame."""
    m = re.search(r"^replay begin\n(.*?)^replay end$", summary, re.S | re.M)
    return m.group(1).splitlines() if m else []


def frame_problems(lines, expected, dpr=1):
    """Where the recorded frames differ from `expected`; pointer positions within `dpr` pixels (the
    browser hands positions over in whole CSS pixels)."""
    problems = []
    size = re.search(r" size=(\d+)x(\d+)", lines[0] if lines else "")
    height = int(size.group(2)) if size else 0
    for frame, flags, x, y, count, rest in expected:
        if frame + 1 >= len(lines):
            problems.append("frame %d was not recorded" % frame)
            continue
        line = lines[frame + 1]
        t = line.split(" ", 5)
        got_rest = t[5] if len(t) > 5 else ""
        m = re.search(r" size=\d+x(\d+)", line)
        if m:
            height = int(m.group(1))
        ok = len(t) >= 5 and t[1] == flags and t[4] == str(count) and got_rest == rest
        if ok and x is not None:
            ok = abs(float(t[2]) - x * dpr) <= dpr and abs(float(t[3]) - (height - y * dpr)) <= dpr
        if not ok:
            problems.append("frame %d: '%s'" % (frame, line))
    pauses = [i - 1 for i, line in enumerate(lines[1:], 1) if " pause=" in line]
    if pauses != [14, 16, 18, 20]:
        problems.append("pauses at frames %s, not 14, 16, 18, 20" % pauses)
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--shots", default=None, help="folder to keep the screenshots in")
    ap.add_argument("--shoot", nargs=2, metavar=("PNG", "QUERY"), default=None,
                    help="only take a screenshot of the page with QUERY (e.g. 'autoplay=1&frames=300') in real "
                    "time, once its summary (or, without frames=N, its first frame) is there")
    ap.add_argument("--frame-times", metavar="SCENE", default=None,
                    help="only measure the page's frame times in SCENE with the autoplay bot (no checks)")
    args = ap.parse_args()
    if args.frame_times:
        return measure(args.site, args.frame_times)
    if args.shoot:
        return shoot(args.site, *args.shoot)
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
    shots = args.shots or work
    os.makedirs(shots, exist_ok=True)
    try:
        for scene, frames, seed in DIGEST_RUNS:
            native = run_native(args.native, "--headless", "--scene", scene, "--frames", str(frames),
                                "--seed", str(seed), "--digest")
            page = page_summary(work, server.url(headless=1, autoplay=1, seed=seed, frames=frames, scene=scene))
            want, got = field(native, "digest"), field(page, "digest")
            check(want is not None and want == got and field(page, "frames") == str(frames),
                  "%s, %d frames, seed %d: page digest %s, desktop %s" % (scene, frames, seed, got, want))

        # The played page itself (WebGL2 canvas, the frame callback, browser storage), loaded as a
        # phone would over a slow network, played, then opened again offline.
        check_phone(args.native, server, work, shots, check)
        fresh = page_summary(work, server.url(frames=0))
        check(field(fresh, "pref Level") == "1", "a fresh profile starts at Level %s" % field(fresh, "pref Level"))

        check_server(server, check)
        check_font(server, work, check)
        check_page(server, work, check)
        check_input(args.native, server, work, shots, check)
        check_screenshot(args.native, server, work, shots, check)
    finally:
        server.close()
        if not args.shots:
            shutil.rmtree(work, ignore_errors=True)
    print("web: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


# A phone's connection, as the page's budgets are measured over it (bytes a second).
PHONE_NETWORK = dict(latency=150, down=1.6e6 / 8, up=750e3 / 8)
# The budgets on that connection: the loading screen's first pixels, the game's first frame (from
# the start of the navigation), and all the first visit carries, the service worker's copies
# included. The timed checks fail past twice their budget (the machine may be busy).
FIRST_PIXELS_S = 1.0
FIRST_FRAME_S = 6.0
TRANSFER_BYTES = 1000 * 1000


def check_phone(native, server, work, shots, check):
    """The played page as a phone meets it: loaded over a throttled network with its loading
    screen, the game played by the bot (on virtual time: the same frames, sooner) to the
    desktop's digest with its level saved, then opened again with the network cut: the service
    worker's copies start the game, which finds the saved level. A new build's worker then
    replaces the cache."""
    sys.path.insert(0, HERE)
    import cdp
    import json
    scene, frames, seed = PLAYED_RUN
    native_digest = field(run_native(native, "--headless", "--scene", scene, "--frames", str(frames),
                                     "--seed", str(seed), "--digest"), "digest")
    profile = tempfile.mkdtemp(dir=work)
    with cdp.Browser(chromium_command(profile, "--window-size=540,960")) as browser:
        page = browser.new_page()
        browser.set_network(page, **PHONE_NETWORK)
        page.send("Page.navigate", url=server.url(autoplay=1, seed=seed, frames=frames, scene=scene, size="540x960"))
        # The bar as it moved, read every 50 ms until the game's first frame.
        bar = []
        first = None
        deadline = time.time() + 4 * FIRST_FRAME_S
        while time.time() < deadline:
            try:
                state = page.evaluate("[document.getElementById('fill') ? document.getElementById('fill').style.width"
                                      " : '', performance.getEntriesByName('suds-first-frame').length]")
            except cdp.ProtocolError:
                state = None
            if state:
                if state[0] and (not bar or bar[-1] != state[0]):
                    bar.append(state[0])
                if len(bar) == 3:
                    page.screenshot(os.path.join(shots, "web-loading.png"))
                if state[1]:
                    first = True
                    break
            time.sleep(0.05)
        times = page.evaluate("JSON.stringify({paint: (performance.getEntriesByName('first-contentful-paint')[0]"
                              " || {}).startTime, frame: (performance.getEntriesByName('suds-first-frame')[0]"
                              " || {}).startTime})")
        times = json.loads(times)
        paint_s, frame_s = (times.get("paint") or 1e9) / 1000, (times.get("frame") or 1e9) / 1000
        steps = [int(w.rstrip("%")) for w in bar if w.endswith("%")]
        check(first and paint_s <= 2 * FIRST_PIXELS_S and frame_s <= 2 * FIRST_FRAME_S and
              any(0 < v < 100 for v in steps),
              "over %.1f Mbit/s with %d ms latency: the loading screen's first pixels at %.2f s (budget %.1f), "
              "the game's first frame at %.2f s (budget %.1f), the bar went %s"
              % (PHONE_NETWORK["down"] * 8 / 1e6, PHONE_NETWORK["latency"], paint_s, FIRST_PIXELS_S, frame_s,
                 FIRST_FRAME_S, " ".join(bar) or "nowhere"))
        # The service worker takes its copies after the first frame, from the browser's cache.
        ready = page.wait_for("navigator.serviceWorker.ready.then(r => caches.keys()).then(k => k.length"
                              " && caches.open(k[0]).then(c => c.keys())).then(f => f && f.length)", 60)
        installable = page.send("Page.getInstallabilityErrors").get("installabilityErrors", ["no answer"])
        manifest = json.loads(page.evaluate("fetch('manifest.webmanifest').then(r => r.text())"))
        check(not installable and manifest.get("display") == "fullscreen" and manifest.get("orientation") == "portrait"
              and {i["sizes"] for i in manifest.get("icons", [])} >= {"192x192", "512x512"},
              "the page can be installed (Chromium's installability errors: %s), full screen, portrait, icons %s"
              % (installable or "none", ", ".join(i["sizes"] for i in manifest.get("icons", []))))
        time.sleep(0.5)
        sent = sum(n for _, _, n in browser.finished)
        wasm = [r for r in browser.responses.values() if r["url"].endswith(".wasm")]
        encodings = {r["url"].rsplit("/", 1)[-1].split("?")[0]: r["headers"].get("content-encoding", r["headers"].get("Content-Encoding", ""))
                     for r in browser.responses.values() if r["kind"] == "page"}
        # remote-settings.json is the publisher's file beside the page, not the build's: this site has none.
        plain = sorted(n for n, e in encodings.items()
                       if e != "br" and not n.endswith(".png") and n != "remote-settings.json")
        # The page compiles the WebAssembly whole, and says so, only when it did not come as application/wasm.
        whole = [t for t in browser.console() if "compiling it whole" in t]
        check(ready and sent <= TRANSFER_BYTES and wasm and wasm[0]["mimeType"] == "application/wasm" and not plain
              and not whole,
              "the first visit carries %d KB (budget %d KB; %d files, the service worker's %d copies included), "
              "all brotli (not: %s), the WebAssembly as %s, compiled as it streamed in: %s"
              % (sent // 1000, TRANSFER_BYTES // 1000, len(browser.finished), ready or 0, ", ".join(plain) or "none",
                 wasm[0]["mimeType"] if wasm else "nothing", not whole))

        # The bot plays on, on virtual time; the page saves the level it reaches.
        browser.set_network(page)
        page.send("Emulation.setVirtualTimePolicy", policy="pauseIfNetworkFetchesPending",
                  budget=frames * 20 + 60000)
        summary = page.wait_for("document.getElementById('result').textContent.indexOf('digest: ') >= 0 &&"
                                " document.getElementById('result').textContent", TIMEOUT) or ""
        saved = field(summary, "pref Level")
        check(native_digest is not None and field(summary, "digest") == native_digest and
              field(summary, "frames") == str(frames) and saved not in (None, "1"),
              "played page, %s, %d frames, seed %d: digest %s, desktop %s; level %s saved"
              % (scene, frames, seed, field(summary, "digest"), native_digest, saved))
        page.send("Page.close")

        # Offline: the network cut for the page and its service worker, and the server refusing too.
        again = browser.new_page()
        browser.set_network(again, offline=True)
        server.offline = True
        try:
            again.send("Page.navigate", url=server.url(frames=30))
            summary = again.wait_for("document.getElementById('result').textContent.indexOf('digest: ') >= 0 &&"
                                     " document.getElementById('result').textContent", 60) or ""
            shown = again.evaluate("performance.getEntriesByName('suds-first-frame').length")
        finally:
            server.offline = False
        # The browser itself still asks for sw.js (its update check), which DevTools does not hold back.
        reached = [p for p in server.refused if urllib.parse.urlsplit(p).path != "/sw.js"]
        check(shown and field(summary, "frames") == "30" and field(summary, "pref Level") == saved and not reached,
              "offline, the page opens again from the service worker's cache: %s frames played, level %s "
              "(saved %s), requests that reached the server: %s" % (field(summary, "frames"),
                                                                     field(summary, "pref Level"), saved,
                                                                     " ".join(reached) or "none"))

        # A new build: a worker of another version takes over and leaves only its own cache.
        browser.set_network(again)
        old = again.evaluate("caches.keys()")
        worker = open(os.path.join(server.site, "sw.js"), encoding="utf-8").read()
        version = re.search(r'const VERSION = "([0-9a-f]+)"', worker)
        server.extra["/sw.js"] = ("text/javascript", worker.replace(version.group(1), "0" * 12).encode())
        try:
            again.send("Page.navigate", url=server.url(frames=0))
            new = again.wait_for("caches.keys().then(k => k.length == 1 && k[0] == 'suds-000000000000' && k)", 60)
        finally:
            del server.extra["/sw.js"]
        check(new == ["suds-000000000000"] and old == ["suds-" + version.group(1)],
              "a new build's service worker replaces the cache: %s, then %s" % (old, new))


FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ATLAS_SOURCE = os.path.join(HERE, "..", "..", "src", "app", "desktop", "FontAtlas.cpp")


def check_font(server, work, check):
    """The page's font (in its pack, with only the glyphs the game bakes) draws every one of those
    glyphs as the whole font does, with the same metrics and kerning (tests/web/font_check.cpp,
    built here with the host's compiler and Debian's stb_truetype)."""
    import json
    import struct
    import make_site
    pack = open(os.path.join(server.site, next(n for n in os.listdir(server.site) if n.endswith(".pack"))), "rb").read()
    length = struct.unpack("<I", pack[:4])[0]
    at = 4 + length
    trimmed = None
    for path, size in json.loads(pack[4:at]):
        if path.endswith(".ttf"):
            trimmed = pack[at:at + size]
        at += size
    tool = os.path.join(work, "font_check")
    built = subprocess.run(["c++", "-std=c++17", "-O1", "-w", "-I/usr/include/stb", "-o", tool,
                            os.path.join(HERE, "font_check.cpp")], capture_output=True, text=True)
    if built.returncode != 0 or trimmed is None:
        check(False, "the page's font: %s" % (built.stderr.strip() or "no font in the pack"))
        return
    with open(os.path.join(work, "trimmed.ttf"), "wb") as f:
        f.write(trimmed)
    points = sorted(make_site.baked_codepoints(ATLAS_SOURCE))
    r = subprocess.run([tool, FONT, os.path.join(work, "trimmed.ttf")] + [str(p) for p in points],
                       capture_output=True, text=True, timeout=TIMEOUT)
    check(r.returncode == 0, "the page's font (%d KB) draws the game's glyphs as the whole font (%d KB): %s"
          % (len(trimmed) // 1024, os.path.getsize(FONT) // 1024, r.stdout.strip().replace("\n", "; ")))


# What the server sends for (path, Accept-Encoding): (status, Content-Encoding, Content-Type start).
SERVED = [
    ("/", "gzip, deflate, br", 200, "br", "text/html"),
    ("/", "gzip", 200, "gzip", "text/html"),
    ("/", "br;q=0, gzip;q=0.5", 200, "gzip", "text/html"),
    ("/", "", 200, None, "text/html"),
    ("/sw.js", "br", 200, "br", "text/javascript"),
    ("/manifest.webmanifest", "identity", 200, None, "application/manifest+json"),
    ("WASM", "br", 200, "br", "application/wasm"),
    ("/%2e%2e/%2e%2e/CMakeCache.txt", "br", 404, None, None),
    ("/missing.js", "br", 404, None, None),
]


def check_server(server, check):
    """The page's server: compressed copies as the browser accepts them, the files' own types,
    nothing from outside the site, bodies that unpack to the file."""
    import gzip
    import http.client
    wasm = "/" + next(n for n in os.listdir(server.site) if n.endswith(".wasm"))
    problems = []
    for path, accept, status, encoding, kind in SERVED:
        path = wasm if path == "WASM" else path
        c = http.client.HTTPConnection("127.0.0.1", server.httpd.server_address[1], timeout=30)
        c.request("GET", path, headers={"Accept-Encoding": accept} if accept else {})
        r = c.getresponse()
        body = r.read()
        got = (r.status, r.getheader("Content-Encoding"), (r.getheader("Content-Type") or "").split(";")[0])
        if got[0] != status or (status == 200 and (got[1] != encoding or not got[2].startswith(kind))):
            problems.append("%s with '%s': %s" % (path, accept, got))
        if status == 200 and encoding in (None, "gzip"):
            name = "index.html" if path == "/" else path.lstrip("/")
            plain = gzip.decompress(body) if encoding == "gzip" else body
            if plain != open(os.path.join(server.site, name), "rb").read():
                problems.append("%s with '%s': the body is not the file's" % (path, accept))
        c.close()
    check(not problems, "the server sends brotli or gzip as accepted, with the files' types%s"
          % "".join("\n      " + p for p in problems))


# Query options the page refuses, each shown on the page (the reason's start), and sizes at the
# desktop's limits it takes (the headless screen it then has).
BAD_QUERIES = [
    ("size=1x1", "size needs WIDTHxHEIGHT with sides from 64 to 8192"),
    ("size=100000x100000", "size needs WIDTHxHEIGHT"),
    ("size=63x960", "size needs WIDTHxHEIGHT"),
    ("size=540", "size needs WIDTHxHEIGHT"),
    ("frames=-5", "unknown or bad option 'frames=-5'"),
    ("colour=red", "unknown or bad option 'colour=red'"),
    ("scene=Nowhere", "unknown scene 'Nowhere'"),
]
GOOD_SIZES = ["64x64", "8192x64"]


def check_page(server, work, check):
    """What a player meets around the game: a bad address says why on the page; the phone's back
    gesture opens the pause panel during play and leaves the page with the panel up; the sound
    comes back after something else (a call) took it away."""
    sys.path.insert(0, HERE)
    import cdp
    error = "getComputedStyle(document.getElementById('error')).display != 'none' && " \
            "document.getElementById('error').textContent"
    with cdp.Browser(chromium_command(tempfile.mkdtemp(dir=work), "--autoplay-policy=no-user-gesture-required")) as browser:
        problems = []
        for query, shown in BAD_QUERIES:
            page = browser.new_page()
            page.send("Page.navigate", url=server.url() + "&" + query)
            text = page.wait_for(error, 30) or ""
            if not text.startswith(shown):
                problems.append("%s: '%s'" % (query, text))
            page.send("Page.close")
        for size in GOOD_SIZES:
            page = browser.new_page()
            page.send("Page.navigate", url=server.url(headless=1, frames=1, size=size))
            text = page.wait_for(SUMMARY, 60) or ""
            if field(text, "screen") != size:
                problems.append("size=%s: screen %s" % (size, field(text, "screen")))
            page.send("Page.close")
        check(not problems, "bad query options are shown on the page, sizes from 64 to 8192 are taken%s"
              % "".join("\n      " + p for p in problems))

        # A real tap (the browser's own input, which a page's history entry needs) starts Level 1.
        page = browser.new_page()
        page.send("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=1, mobile=False)
        url = server.url(scene=LEVEL_SCENE, seed=1)
        page.send("Page.navigate", url=url)
        page.wait_for("performance.getEntriesByName('suds-first-frame').length", 60)
        for kind in ("mousePressed", "mouseReleased"):
            page.send("Input.dispatchMouseEvent", type=kind, x=270, y=700, button="left", clickCount=1)
        time.sleep(0.5)

        def said(line):
            return any(line in text for text in browser.console())
        page.evaluate("setTimeout(() => history.back(), 0), 1")
        deadline = time.time() + 10
        while time.time() < deadline and not said("The back gesture"):
            time.sleep(0.05)
        time.sleep(0.2)
        stayed = said("The back gesture goes to the game") and page.evaluate("location.href") == url
        # With the pause panel up, a key (the player's doing again) and back: the page goes.
        time.sleep(0.3)
        for kind in ("keyDown", "keyUp"):
            page.send("Input.dispatchKeyEvent", type=kind, key="Shift", code="ShiftLeft", windowsVirtualKeyCode=16)
        time.sleep(0.1)
        page.evaluate("setTimeout(() => history.back(), 0), 1")
        left = page.wait_for("location.href == 'about:blank'", 5)
        check(stayed and left and said("The back gesture leaves the page"),
              "the back gesture opens the pause panel in play (the page stays: %s), and leaves the page with "
              "the panel up (%s)" % (stayed, bool(left)))

        # Sound: started by the tap, taken away (a call), back by itself.
        page = browser.new_page()
        page.send("Page.navigate", url=server.url(scene=LEVEL_SCENE, seed=1))
        page.wait_for("performance.getEntriesByName('suds-first-frame').length", 60)
        for kind in ("mousePressed", "mouseReleased"):
            page.send("Input.dispatchMouseEvent", type=kind, x=100, y=100, button="left", clickCount=1)
        before = page.wait_for("Module.sudsAudio && Module.sudsAudio.ctx.state == 'running' && 'running'", 10)
        page.evaluate("Module.sudsAudio.ctx.suspend().then(() => 1)")
        after = page.wait_for("Module.sudsAudio.ctx.state == 'running' && 'running'", 10)
        check(before and after, "the sound plays after the first tap (%s) and comes back after something took it "
              "away (%s)" % (before, after))


def check_input(native, server, work, shots, check):
    """Touch, mouse, keys, pauses and a resize sent to the page by probe.js: each frame received what
    the event meant, and the desktop build replaying what the page recorded ends in the same game."""
    scene, frames, seed = INPUT_RUN
    page = page_summary(work, server.url("probe.html", "input", scene=scene, fixed=1, record=1, seed=seed,
                                         frames=frames))
    lines = replay_of(page)
    problems = frame_problems(lines, INPUT_FRAMES) if lines else ["no replay in the page's summary"]
    check(not problems, "touch, mouse, keys, pause on blur and hide, resize reach the game's frames%s"
          % ("".join("\n      " + p for p in problems)))
    replay = os.path.join(shots, "web-input.replay")
    with open(replay, "w") as f:
        f.write("\n".join(lines) + "\n")
    desktop = field(run_native(native, "--replay", replay, "--digest"), "digest")
    check(desktop is not None and desktop == field(page, "digest") and field(page, "screen") == "450x800",
          "the desktop replaying the page's input ends in the page's game: digest %s, page %s, page screen %s"
          % (desktop, field(page, "digest"), field(page, "screen")))

    # A device pixel ratio of 2: the canvas has twice its CSS size in pixels, and touches scale too.
    page = page_summary(work, server.url("probe.html", "dpr", scene=scene, fixed=1, record=1, seed=seed, frames=6),
                        width=270, height=480, scale=2)
    lines = replay_of(page)
    problems = frame_problems(lines, [(1, "---", None, None, 0, "size=400x600"), (3, "hp-", 100, 50, 1, ""),
                                      (4, "--r", 100, 50, 0, "")], dpr=2) if lines else ["no replay"]
    problems = [p for p in problems if not p.startswith("pauses")]
    check(not problems, "device pixel ratio 2: a 200x300 canvas is 400x600 pixels, touches in pixels%s"
          % ("".join("\n      " + p for p in problems)))


def block_agreement(a, b, levels=8):
    """The share of blocks whose mean colours differ by at most `levels` in every channel."""
    diffs = [max(abs(x[k] - y[k]) for k in range(3)) for x, y in zip(a, b)]
    return sum(1 for d in diffs if d <= levels) / max(len(diffs), 1) if len(a) == len(b) else 0.0


def check_screenshot(native, server, work, shots, check):
    """The browser's picture of Level 1 (WebGL2, software) against the desktop's of the same frame,
    and again after the WebGL context was lost and restored."""
    web = os.path.join(shots, "web-%s.png" % LEVEL_SCENE.replace(" ", "_"))
    desktop = os.path.join(shots, "desktop-%s.png" % LEVEL_SCENE.replace(" ", "_"))
    for path in (web, desktop):
        if os.path.exists(path):
            os.remove(path)
    page_summary(work, server.url(scene=LEVEL_SCENE, frames=30, seed=1, fixed=1), screenshot=web)
    run_native(native, "--scene", LEVEL_SCENE, "--frames", "30", "--seed", "1", "--size", "540x960",
               "--screenshot", desktop)
    if not (os.path.exists(web) and os.path.exists(desktop)):
        check(False, "screenshots of %s: browser %s, desktop %s" % (LEVEL_SCENE, os.path.exists(web),
                                                                     os.path.exists(desktop)))
        return
    a, b = blocks(read_png(web)), blocks(read_png(desktop))
    # Two blank pictures would agree too: the desktop's must show a scene.
    kinds = len({tuple(int(c) // 16 for c in block) for block in b})
    close = block_agreement(a, b)
    check(kinds >= 40 and close >= 0.98,
          "%s in the browser looks as on the desktop: %.1f%% of 20-pixel blocks within 8 levels, %d block "
          "colours (%s, %s)" % (LEVEL_SCENE, close * 100, kinds, web, desktop))
    # The track (light blue-grey, below the horizon) and the character's blue cap where the desktop
    # draws them, whatever the desktop shows: the browser's picture is the game's, not only alike.
    width, height, rows = read_png(web)
    def px(fx, fy):
        r = rows[int(fy * (height - 1))]
        x = int(fx * (width - 1)) * 3
        return tuple(r[x:x + 3])
    track, cap = px(0.5, 0.38), px(0.5, 0.54)
    check(track[2] > 200 and track[2] >= track[0] and abs(track[0] - track[1]) < 30 and
          cap[2] > 150 and cap[2] > cap[0] + 80,
          "the track %s and the character's cap %s are drawn where they belong" % (track, cap))
    # An autoplay page (stepped on a timer, drawn in animation frames) as a real-time screenshot
    # shows it: the game, not a black page.
    auto = os.path.join(shots, "web-autoplay.png")
    if os.path.exists(auto):
        os.remove(auto)
    page_summary(work, server.url(autoplay=1, seed=3, frames=120), screenshot=auto)
    shown = blocks(read_png(auto)) if os.path.exists(auto) else []
    kinds = len({tuple(int(c) // 16 for c in block) for block in shown})
    check(kinds >= 40, "the autoplay page's screenshot shows the game: %d block colours (%s)" % (kinds, auto))
    # The browser tells of a lost context on its real clock, which a virtual one does not wait for.
    import base64
    lost = os.path.join(shots, "web-%s-context-lost.png" % LEVEL_SCENE.replace(" ", "_"))
    report = real_time(server, tempfile.mkdtemp(dir=work),
                       server.url("probe.html", "lost", scene=LEVEL_SCENE, frames=60, seed=1, size="540x960"))
    picture = field(report, "canvas") or ""
    if picture.startswith("data:image/png;base64,"):
        with open(lost, "wb") as f:
            f.write(base64.b64decode(picture.split(",", 1)[1]))
    back = "The WebGL context is back" in report
    again = block_agreement(blocks(read_png(lost)), a) if os.path.exists(lost) else 0.0
    check(back and again >= 0.98, "the WebGL context lost at frame 5 comes back (%s) and the page draws "
          "Level 1 again: %.1f%% of blocks as before (%s)" % (back, again * 100, lost))


def real_time(server, profile, url):
    """The probe page's summary (and its canvas) from a run on the real clock: no virtual time and no
    DOM dump, the summary comes back to the server (probe.js) and Chromium is stopped then."""
    import time
    server.reports.clear()
    browser = subprocess.Popen(chromium_command(profile, "--window-size=540,960", url),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + TIMEOUT
        while not server.reports and time.time() < deadline and browser.poll() is None:
            time.sleep(0.2)
    finally:
        browser.terminate()
        browser.wait(timeout=30)
    return server.reports[0] if server.reports else ""


def shoot(site, png, query):
    """A screenshot of the page in real time (headless Chromium's --screenshot runs the page on
    virtual time, and a page stepping on a timer may never be painted then: its picture is black)."""
    sys.path.insert(0, HERE)
    import cdp
    server = Server(site)
    work = tempfile.mkdtemp(prefix="suds-web-")
    try:
        with cdp.Browser(chromium_command(work)) as browser:
            page = browser.new_page()
            page.send("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=1, mobile=False)
            page.send("Page.navigate", url=server.url() + "&" + query.lstrip("?"))
            wanted = SUMMARY if re.search(r"(^|&)frames=", query) else \
                "performance.getEntriesByName('suds-first-frame').length"
            if not page.wait_for(wanted, TIMEOUT):
                print("the page showed no game in %d s" % TIMEOUT)
                return 1
            page.evaluate("document.getElementById('result').style.display = 'none'")
            page.wait_for("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(1))))", 30)
            page.screenshot(png)
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)
    print(png)
    return 0


def measure(site, scene, frames=1800):
    """The page's frame times with the bot playing `scene`, in real time."""
    server = Server(site)
    try:
        out = real_time(server, tempfile.mkdtemp(), server.url("probe.html", scene=scene, autoplay=1, stats=1,
                                                               seed=1, frames=frames, size="540x960"))
    finally:
        server.close()
    for name in ("screen", "frame work ms", "simulation ms", "frame interval ms", "last frame"):
        print("%s: %s" % (name, field(out, name)))
    return 0 if field(out, "frame work ms") else 1


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    import struct
    import zlib
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, width, height, bpp = 8, b"", 0, 0, 3
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB or RGBA")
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
        prev = line
        rgb = bytearray(line)
        if bpp == 4:
            del rgb[3::4]
        rows.append(bytes(rgb))
    return width, height, rows


def blocks(png, n=20):
    """Mean colours of n x n pixel blocks, row by row."""
    width, height, rows = png
    out = []
    for by in range(0, height, n):
        band = rows[by:by + n]
        for bx in range(0, width, n):
            x0, x1 = bx * 3, min(bx + n, width) * 3
            sums = [sum(r[x0 + k:x1:3]) for k in range(3) for r in band]
            count = len(band) * (x1 - x0) // 3
            out.append(tuple(sum(sums[k * len(band):(k + 1) * len(band)]) / count for k in range(3)))
    return out


if __name__ == "__main__":
    sys.exit(main())

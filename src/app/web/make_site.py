#!/usr/bin/env python3
"""Makes the browser page from what the linker wrote:

    make_site.py --built OUT --page PAGE --site SITE --font TTF --font-source FontAtlas.cpp
                 --assets ASSETS [--brotli BROTLI]

SITE then holds index.html (the loading screen and the loader), sw.js (the service worker) and
manifest.webmanifest, and beside them content-hashed files: the script, the WebAssembly, the pack
(the font and the asset files, which the loader writes into the game's file system) and the icons.
Every text or binary file a browser may take compressed gets a .gz and a .br copy; serve.py sends
them with the right Content-Encoding. Files of earlier builds are removed.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import zlib

THEME = "#1d2b33"  # the page's background, the manifest's theme and the icon's ground
COMPRESSED = (".html", ".js", ".wasm", ".pack", ".webmanifest")
HASHED = re.compile(r"\.[0-9a-f]{12}\.")


def content_name(stem, ext, data):
    return "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)


# --- The font, with only the glyphs the game bakes --------------------------------------------------

def baked_codepoints(font_source):
    """The codepoints FontAtlas bakes: printable ASCII, Latin-1 and its list of extra symbols."""
    text = open(font_source, encoding="utf-8").read()
    extra = re.search(r"kExtraCodepoints\[\]\s*=\s*\{([^}]*)\}", text)
    ranges = re.findall(r"for \(int cp = (\d+); cp < (\d+); \+\+cp\) codepoints", text)
    if not extra or not ranges:
        sys.exit("make_site.py: %s no longer lists its codepoints as this script reads them" % font_source)
    points = {cp for lo, hi in ranges for cp in range(int(lo), int(hi))}
    points.update(int(v, 0) for v in re.findall(r"0x[0-9A-Fa-f]+|\d+", extra.group(1)))
    points.add(0xFFFD)
    return points


def tables_of(font):
    count = struct.unpack(">H", font[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        out[tag] = font[offset:offset + length]
    return out


def cmap_glyphs(cmap, points):
    """Glyph indices of `points` through the font's format 4 (BMP) subtable."""
    count = struct.unpack(">H", cmap[2:4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack(">H", cmap[offset:offset + 2])[0] == 4:
            break
    else:
        sys.exit("make_site.py: the font has no format 4 character map")
    t = cmap[offset:]
    segs = struct.unpack(">H", t[6:8])[0] // 2
    ends = struct.unpack(">%dH" % segs, t[14:14 + 2 * segs])
    starts = struct.unpack(">%dH" % segs, t[16 + 2 * segs:16 + 4 * segs])
    deltas = struct.unpack(">%dh" % segs, t[16 + 4 * segs:16 + 6 * segs])
    range_at = 16 + 6 * segs
    offsets = struct.unpack(">%dH" % segs, t[range_at:range_at + 2 * segs])
    glyphs = set()
    for cp in points:
        for s in range(segs):
            if starts[s] <= cp <= ends[s]:
                if offsets[s] == 0:
                    glyphs.add((cp + deltas[s]) & 0xFFFF)
                else:
                    at = range_at + 2 * s + offsets[s] + 2 * (cp - starts[s])
                    g = struct.unpack(">H", t[at:at + 2])[0]
                    if g:
                        glyphs.add((g + deltas[s]) & 0xFFFF)
                break
    return glyphs


def trimmed_font(font, points):
    """The font with the outlines of every glyph the game never bakes emptied: glyph numbers, metrics,
    the character map and kerning stay as they were, so the baked glyphs and their layout are the
    same as from the whole file. The glyph names and hinting programs (which nothing reads) go."""
    tables = tables_of(font)
    long_loca = struct.unpack(">h", tables[b"head"][50:52])[0] == 1
    n = struct.unpack(">H", tables[b"maxp"][4:6])[0]
    loca = tables[b"loca"]
    where = (struct.unpack(">%dI" % (n + 1), loca[:4 * (n + 1)]) if long_loca else
             [2 * v for v in struct.unpack(">%dH" % (n + 1), loca[:2 * (n + 1)])])
    glyf = tables[b"glyf"]
    keep = {0} | cmap_glyphs(tables[b"cmap"], points)
    todo = list(keep)
    while todo:  # composite glyphs are drawn from other glyphs
        g = todo.pop()
        data = glyf[where[g]:where[g + 1]]
        if len(data) < 10 or struct.unpack(">h", data[:2])[0] >= 0:
            continue
        at = 10
        while True:
            flags, part = struct.unpack(">HH", data[at:at + 4])
            if part not in keep:
                keep.add(part)
                todo.append(part)
            at += 4 + (4 if flags & 1 else 2)
            at += 8 if flags & 0x80 else 4 if flags & 0x40 else 2 if flags & 0x08 else 0
            if not flags & 0x20:
                break
    new_glyf, new_where = bytearray(), []
    for g in range(n):
        new_where.append(len(new_glyf))
        if g in keep:
            new_glyf += glyf[where[g]:where[g + 1]]
            new_glyf += b"\0" * (-len(new_glyf) % 4)
    new_where.append(len(new_glyf))
    tables[b"glyf"] = bytes(new_glyf)
    tables[b"loca"] = struct.pack(">%dI" % (n + 1), *new_where)
    head = bytearray(tables[b"head"])
    head[50:52] = struct.pack(">h", 1)
    head[8:12] = b"\0\0\0\0"  # the checksum adjustment, set below
    tables[b"head"] = bytes(head)
    tables[b"post"] = struct.pack(">I", 0x30000) + tables[b"post"][4:32]  # version 3: no glyph names
    for tag in (b"fpgm", b"prep", b"cvt ", b"FFTM"):
        tables.pop(tag, None)
    return font_file(tables)


def font_file(tables):
    def checksum(data):
        data += b"\0" * (-len(data) % 4)
        return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF
    tags = sorted(tables)
    count = len(tags)
    power = 1 << (count.bit_length() - 1)
    header = struct.pack(">IHHHH", 0x10000, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    directory, body = b"", b""
    offset = 12 + 16 * count
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    out = bytearray(header + directory + body)
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
    out[head_at + 8:head_at + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF)
    return bytes(out)


# --- The pack: the files the game opens, in one download --------------------------------------------

def pack(files):
    """[(path in the game's file system, bytes)] as: the index's length (4 bytes, little-endian), the
    index (JSON: [[path, size], ...]), then the files one after the other."""
    index = json.dumps([[path, len(data)] for path, data in files], separators=(",", ":")).encode()
    return struct.pack("<I", len(index)) + index + b"".join(data for _, data in files)


# --- The icon: a soap bubble on the theme colour -----------------------------------------------------

def icon_png(size):
    """A square PNG, drawn here so that the build needs no image tool. Maskable: the bubble keeps
    inside the middle 80 %, the ground fills the rest."""
    ground = tuple(int(THEME[i:i + 2], 16) for i in (1, 3, 5))
    cx = cy = size / 2
    r = size * 0.34
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            d = (dx * dx + dy * dy) ** 0.5
            c = ground
            if d < 1.0:
                # Light blue, brighter towards the rim, with a white highlight up and to the left.
                rim = d ** 4
                base = (70 + 120 * rim, 160 + 80 * rim, 220 + 35 * rim)
                hx, hy = dx + 0.38, dy + 0.38
                spot = max(0.0, 1 - (hx * hx + hy * hy) / 0.06)
                c = tuple(min(255, int(b + (255 - b) * spot)) for b in base)
                edge = min(1.0, (1.0 - d) * r)  # one pixel of blending at the rim
                c = tuple(int(g + (v - g) * edge) for g, v in zip(ground, c))
            rows += bytes(c)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# --- The site ----------------------------------------------------------------------------------------

def compress(path, brotli):
    data = open(path, "rb").read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))
    subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)


def main():
    ap = argparse.ArgumentParser()
    for name in ("built", "page", "site", "font", "font-source", "assets"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--brotli", default="brotli")
    a = ap.parse_args()
    os.makedirs(a.site, exist_ok=True)
    written = {}

    def put(name, data):
        with open(os.path.join(a.site, name), "wb") as f:
            f.write(data)
        written[name] = data
        return name

    script = open(os.path.join(a.built, "suds.js"), "rb").read()
    wasm = open(os.path.join(a.built, "suds.wasm"), "rb").read()
    files = [("/fonts/DejaVuSans.ttf", trimmed_font(open(a.font, "rb").read(), baked_codepoints(a.font_source)))]
    assets = os.path.abspath(a.assets)
    for top, dirs, names in os.walk(assets):
        dirs.sort()
        for n in sorted(names):
            path = os.path.join(top, n)
            files.append((path, open(path, "rb").read()))  # where the game looks: the source tree's path
    data = pack(files)
    names = {
        "script": put(content_name("suds", ".js", script), script),
        "wasm": put(content_name("suds", ".wasm", wasm), wasm),
        "pack": put(content_name("suds", ".pack", data), data),
    }
    icons = []
    for size in (192, 512):
        png = icon_png(size)
        icons.append({"src": put(content_name("icon-%d" % size, ".png", png), png),
                      "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": "any maskable"})
    manifest = {
        "name": "Suds", "short_name": "Suds", "start_url": "./", "scope": "./", "display": "fullscreen",
        "orientation": "portrait", "theme_color": THEME, "background_color": THEME, "icons": icons,
    }
    put("manifest.webmanifest", json.dumps(manifest, indent=1).encode())

    # The loader's table: each download's size unpacked (what it counts) and its weight on the bar
    # (its brotli size: what the network carries).
    for name in names.values():
        compress(os.path.join(a.site, name), a.brotli)
    loads = {key: {"url": name, "size": len(written[name]),
                   "weight": os.path.getsize(os.path.join(a.site, name + ".br"))}
             for key, name in names.items()}
    page = open(os.path.join(a.page, "index.html"), encoding="utf-8").read()
    page = (page.replace("@SUDS_LOADS@", json.dumps(loads, separators=(",", ":")))
                .replace("@SUDS_SCRIPT@", names["script"]).replace("@SUDS_ICON@", icons[0]["src"]))
    if "@SUDS_" in page:
        sys.exit("make_site.py: index.html has a placeholder this script does not fill")
    put("index.html", page.encode())

    # The service worker keeps every file of this build under one cache named by its version.
    cached = ["./", "manifest.webmanifest"] + sorted(n for n in written if HASHED.search(n))
    version = hashlib.sha256(b"".join(written[n] for n in sorted(written))).hexdigest()[:12]
    worker = open(os.path.join(a.page, "sw.js"), encoding="utf-8").read()
    worker = worker.replace("@SUDS_VERSION@", version).replace("@SUDS_FILES@", json.dumps(cached))
    put("sw.js", worker.encode())

    for name in ("index.html", "sw.js", "manifest.webmanifest"):
        compress(os.path.join(a.site, name), a.brotli)
    keep = set(written) | {n + ext for n in written if n.endswith(COMPRESSED) for ext in (".gz", ".br")}
    for n in os.listdir(a.site):
        if n not in keep and os.path.isfile(os.path.join(a.site, n)):
            os.remove(os.path.join(a.site, n))
    total = sum(os.path.getsize(os.path.join(a.site, n + ".br")) for n in ("index.html", *names.values()))
    print("site: %s, version %s, %d KB with brotli (the page, script, WebAssembly and pack)"
          % (a.site, version, total // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())

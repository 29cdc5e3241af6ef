#!/usr/bin/env python3
"""Writes the desktop icons, packaging/icons/hicolor/NxN/apps/vorlan-didir.png: the hero's '@'
from the game's own font, in the hero's colour, on a dark tile with a wall-grey rim.

  tools/make_icons.py          write the icons
  tools/make_icons.py --check  exit 1 when a committed icon differs from what this makes
"""
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FONT = os.path.join(ROOT, "data", "DXData", "font10x18")
OUT = os.path.join(ROOT, "packaging", "icons", "hicolor")
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

HERO = (155, 0, 155)   # the hero's colour on the map
TILE = (16, 16, 20)
RIM = (120, 120, 120)  # the colour of walls
MARGIN = 0.04          # of the icon's side, left clear around the tile
RADIUS = 0.16
RIM_WIDTH = 0.05


def read_font():
    """The font description and its bitmap as rows of booleans (ink or not)."""
    desc = {}
    with open(FONT + ".ini") as f:
        for line in f:
            if "=" in line:
                key, value = line.split("=", 1)
                desc[key.strip()] = int(value)
    with open(FONT + ".bmp", "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24:
        sys.exit("make_icons: the font bitmap must have 24 bits per pixel")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        base = offset + (height - 1 - y) * stride
        rows.append([data[base + x * 3] > 127 for x in range(width)])
    return desc, rows


def glyph(desc, rows, char):
    """The ink of one character, cropped to its bounding box."""
    index = ord(char) - 32
    left = (index % desc["cx"]) * desc["w"]
    top = (index // desc["cx"]) * desc["h"]
    cells = [rows[top + y][left:left + desc["w"]] for y in range(desc["h"])]
    ys = [y for y, row in enumerate(cells) if any(row)]
    xs = [x for x in range(desc["w"]) if any(row[x] for row in cells)]
    return [row[xs[0]:xs[-1] + 1] for row in cells[ys[0]:ys[-1] + 1]]


def inside_rounded(x, y, inset):
    """Whether the point (in 0..1) lies in the tile, shrunk by inset on every side."""
    lo, hi = MARGIN + inset, 1.0 - MARGIN - inset
    r = max(RADIUS - inset, 0.0)
    if x < lo or x > hi or y < lo or y > hi:
        return False
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size, ink):
    """RGBA bytes of one icon: every pixel averages a grid of samples."""
    gh = len(ink)
    gw = len(ink[0])
    # The glyph stands 0.62 of the side high, centred, its pixels kept square.
    scale = 0.62 / gh
    gx0 = 0.5 - gw * scale / 2
    gy0 = 0.5 - gh * scale / 2
    samples = max(2, 256 // size)
    out = bytearray()
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                y = (py + (sy + 0.5) / samples) / size
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    if not inside_rounded(x, y, 0.0):
                        continue
                    colour = TILE
                    if not inside_rounded(x, y, RIM_WIDTH):
                        colour = RIM
                    else:
                        gx = int((x - gx0) / scale) if x >= gx0 else -1
                        gy = int((y - gy0) / scale) if y >= gy0 else -1
                        if 0 <= gx < gw and 0 <= gy < gh and ink[gy][gx]:
                            colour = HERO
                    r += colour[0]
                    g += colour[1]
                    b += colour[2]
                    a += 1
            n = samples * samples
            if a == 0:
                out += bytes(4)
            else:
                # Colour averaged over the covered samples; coverage becomes alpha.
                out += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
    return bytes(out)


def png(size, rgba):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    stride = size * 4
    raw = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    check = sys.argv[1:] == ["--check"]
    desc, rows = read_font()
    ink = glyph(desc, rows, "@")
    stale = []
    for size in SIZES:
        path = os.path.join(OUT, "%dx%d" % (size, size), "apps", "vorlan-didir.png")
        data = png(size, render(size, ink))
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() == data:
                        continue
            except OSError:
                pass
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("make_icons: not what tools/make_icons.py makes:\n  " + "\n  ".join(stale))
        sys.exit(1)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Renders a tmux pane capture with colours (tmux capture-pane -p -e) as a PNG picture, each
cell drawn from the game's own bitmap font, so a terminal screen can be shown where a terminal
cannot (the README).

    tools/terminal_shot.py CAPTURE.txt OUT.png [COLUMNS ROWS]
"""
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FONT = ROOT / "data" / "DXData" / "font10x18"
DEFAULT_FG = (229, 229, 229)
DEFAULT_BG = (0, 0, 0)
BASIC = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205), (0, 205, 205),
         (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0), (255, 255, 0), (92, 92, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette256(n):
    if n < 16:
        return BASIC[n]
    if n < 232:
        n -= 16
        levels = [0, 95, 135, 175, 215, 255]
        return (levels[n // 36], levels[n // 6 % 6], levels[n % 6])
    v = 8 + 10 * (n - 232)
    return (v, v, v)


def read_font():
    ini = dict(line.strip().split("=") for line in FONT.with_suffix(".ini").read_text().split() if "=" in line)
    w, h, cx = int(ini["w"]), int(ini["h"]), int(ini["cx"])
    data = FONT.with_suffix(".bmp").read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 24:
        sys.exit("terminal_shot: the font bitmap is not 24-bit")
    row_bytes = (width * 3 + 3) & ~3

    def lit(x, y):  # bottom-up rows
        i = offset + (height - 1 - y) * row_bytes + x * 3
        return data[i] > 127

    return w, h, cx, lit


def parse(text, columns, rows):
    cells = [[(" ", DEFAULT_FG, DEFAULT_BG) for _ in range(columns)] for _ in range(rows)]
    for y, line in enumerate(text.split("\n")[:rows]):
        fg, bg, x = DEFAULT_FG, DEFAULT_BG, 0
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            if part.startswith("\x1b["):
                p = [int(v) if v else 0 for v in part[2:-1].split(";")]
                i = 0
                while i < len(p):
                    v = p[i]
                    if v == 0:
                        fg, bg = DEFAULT_FG, DEFAULT_BG
                    elif v in (38, 48) and i + 1 < len(p):
                        if p[i + 1] == 2 and i + 4 < len(p):
                            colour = tuple(p[i + 2:i + 5])
                            i += 4
                        elif p[i + 1] == 5 and i + 2 < len(p):
                            colour = palette256(p[i + 2])
                            i += 2
                        else:
                            colour = None
                        if colour is not None:
                            fg, bg = (colour, bg) if v == 38 else (fg, colour)
                    elif v == 39:
                        fg = DEFAULT_FG
                    elif v == 49:
                        bg = DEFAULT_BG
                    elif 30 <= v <= 37 or 90 <= v <= 97:
                        fg = BASIC[v - 30 if v < 90 else v - 82]
                    elif 40 <= v <= 47 or 100 <= v <= 107:
                        bg = BASIC[v - 40 if v < 100 else v - 92]
                    i += 1
                continue
            for ch in part:
                if x < columns:
                    cells[y][x] = (ch, fg, bg)
                x += 1
    return cells


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    columns, rows = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) == 5 else (80, 33)
    w, h, cx, lit = read_font()
    cells = parse(Path(sys.argv[1]).read_text(errors="replace"), columns, rows)
    width, height = columns * w, rows * h
    pixels = bytearray(width * height * 3)
    for y, row in enumerate(cells):
        for x, (ch, fg, bg) in enumerate(row):
            code = ord(ch) if ord(ch) < 128 else 32
            n = code - 31 if code > 32 else 0
            for py in range(h):
                for px in range(w):
                    on = n > 0 and lit(((n - 1) % cx) * w + px, ((n - 1) // cx) * h + py)
                    i = ((y * h + py) * width + x * w + px) * 3
                    pixels[i:i + 3] = bytes(fg if on else bg)
    write_png(sys.argv[2], width, height, pixels)


if __name__ == "__main__":
    main()

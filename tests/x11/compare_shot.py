#!/usr/bin/env python3
"""Compares an X screenshot (xwd) with the game's own last frame (BMP).

usage: compare_shot.py SHOT.xwd FRAME.bmp
Pixels may differ by a little in each channel (16-bit colour is widened to 24 bits on two
paths); more than a few pixels that differ more than that fail the comparison.
"""
import struct
import sys


def read_xwd(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, width, height = h[0], h[4], h[5]
    byte_order, bpp, bpl, ncolors = h[7], h[11], h[12], h[19]
    masks = h[14], h[15], h[16]
    if bpp != 32:
        sys.exit(f"xwd: {bpp} bits per pixel; only 32 is read")
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    pixels = []
    for y in range(height):
        row = struct.unpack_from(f"{order}{width}I", data, start + y * bpl)
        pixels.append([tuple((p & m) >> s for m, s in zip(masks, shifts)) for p in row])
    return width, height, pixels


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit("bmp: not a bitmap")
    offset = struct.unpack_from("<I", data, 10)[0]
    info = struct.unpack_from("<I", data, 14)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp, compression = struct.unpack_from("<HI", data, 28)
    top_down = height < 0
    height = abs(height)
    if compression == 3 or bpp in (16, 32):
        if compression == 3:
            masks = struct.unpack_from("<III", data, 14 + info) if info == 40 else struct.unpack_from("<III", data, 54)
        else:
            masks = (0x7C00, 0x03E0, 0x001F) if bpp == 16 else (0xFF0000, 0xFF00, 0xFF)
    stride = (width * bpp // 8 + 3) & ~3
    pixels = []
    for row in range(height):
        y = row if top_down else height - 1 - row
        base = offset + y * stride
        line = []
        for x in range(width):
            if bpp == 24:
                b, g, r = data[base + 3 * x: base + 3 * x + 3]
                line.append((r, g, b))
            else:
                size = bpp // 8
                p = int.from_bytes(data[base + size * x: base + size * x + size], "little")
                channel = []
                for m in masks:
                    s = (m & -m).bit_length() - 1
                    bits = bin(m).count("1")
                    v = (p & m) >> s
                    channel.append(v * 255 // ((1 << bits) - 1))
                line.append(tuple(channel))
        pixels.append(line)
    return width, height, pixels


def main():
    sw, sh, shot = read_xwd(sys.argv[1])
    fw, fh, frame = read_bmp(sys.argv[2])
    if (sw, sh) != (fw, fh):
        sys.exit(f"the screenshot is {sw}x{sh}, the game's frame {fw}x{fh}")
    differ = 0
    lit = 0
    for y in range(fh):
        for x in range(fw):
            a, b = shot[y][x], frame[y][x]
            if any(abs(p - q) > 8 for p, q in zip(a, b)):
                differ += 1
            if any(b):
                lit += 1
    print(f"{differ} of {fw * fh} pixels differ; {lit} lit in the game's frame")
    if lit < 1000:
        sys.exit("the game's frame is nearly black")
    if differ > 16:
        sys.exit("the screenshot does not show the game's last frame")


main()

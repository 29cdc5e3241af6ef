#!/usr/bin/env python3
"""Writes data/DXData/mouse.bmp: a 32 x 32 arrow pointer on magenta (the transparent colour),
its tip, the hot spot, at the top-left pixel."""
import os
import struct

SIZE = 32
# The arrow: '#' outline (black), '.' fill (white), anything else transparent.
ARROW = [
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.........#",
    "#..........#",
    "#...........#",
    "#............#",
    "#.............#",
    "#........######",
    "#....#...#",
    "#...##...#",
    "#..#  #...#",
    "#.#   #...#",
    "##     #...#",
    "#      #...#",
    "        #...#",
    "        #...#",
    "         ###",
]
COLOURS = {"#": (0, 0, 0), ".": (255, 255, 255)}
MAGENTA = (255, 0, 255)


def main():
    rows = []
    for y in range(SIZE):
        line = ARROW[y] if y < len(ARROW) else ""
        rows.append([COLOURS.get(line[x], MAGENTA) if x < len(line) else MAGENTA for x in range(SIZE)])
    row_bytes = SIZE * 3
    image = b"".join(bytes(c for (r, g, b) in row for c in (b, g, r)) for row in reversed(rows))
    header = b"BM" + struct.pack("<IHHI", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    assert row_bytes % 4 == 0
    out = os.path.join(os.path.dirname(__file__), "..", "data", "DXData", "mouse.bmp")
    with open(out, "wb") as f:
        f.write(header + info + image)


if __name__ == "__main__":
    main()

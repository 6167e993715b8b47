#!/usr/bin/env python3
"""Draws the module's pictures and writes them where the resource scripts
expect them:

  extension/art/Toolbar.bmp       toolbar bitmap 31242: 16 x 16, 24 bits per pixel
  extension/art/SubmenuArrow.svg  the sub-menu arrow ("SVG" resource)
  ui/art/MenuRoot.ico             icon 235: a blue tree structure ("Menu")
  ui/art/MenuItem.ico             icon 236: a small window with lines of text (items)
  ui/art/Page.ico                 icon 31717: a blank page
  ui/art/WebSite.ico              icon 31718: a house ("Web Site")
  ui/art/Folder.ico               icon 131: a folder

Icons are 16 x 16 with 32-bit colour (alpha) and an AND mask. Every picture
is a grid of letters below, one letter per pixel, with a palette per picture.

  tools/make_art.py            writes the files
  tools/make_art.py --check    exits 1 when a file differs from what it would write
  tools/make_art.py --preview DIR
                               also writes each picture enlarged 16 times as PNG
"""

import argparse
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Palettes: letter -> (red, green, blue, alpha). "." is transparent in icons.
TRANSPARENT = (0, 0, 0, 0)

TOOLBAR = {
    "palette": {
        ".": (192, 192, 192, 255),  # the classic button face, taken as the toolbar's mask colour
        "d": (64, 64, 64, 255),     # frame
        "m": (128, 128, 128, 255),  # list rows
        "l": (224, 224, 224, 255),  # row background
        "c": (32, 32, 32, 255),     # chevron
    },
    "rows": [
        ".dddddddddddddd.",
        ".dlllllllllllld.",
        ".dlmmmmmmmlllld.",
        ".dlllllllllllld.",
        ".dddddddddddddd.",
        ".dlllllllllllld.",
        ".dlllllcclllccd.",
        ".dlmmmllcclccld.",
        ".dlllllllccclld.",
        ".dllllllllcllld.",
        ".dddddddddddddd.",
        ".dlllllllllllld.",
        ".dlmmmmmmllllld.",
        ".dlllllllllllld.",
        ".dddddddddddddd.",
        "................",
    ],
}

MENU_ROOT = {  # 235: a tree structure: a root box, a trunk, two branches with boxes
    "palette": {
        ".": TRANSPARENT,
        "b": (30, 100, 200, 255),
        "B": (10, 50, 130, 255),
        "w": (210, 230, 255, 255),
        "l": (90, 120, 170, 255),
    },
    "rows": [
        "................",
        ".BBBBBB.........",
        ".BwwwwB.........",
        ".BwbbwB.........",
        ".BwwwwB.........",
        ".BBBBBB.........",
        "...l............",
        "...l....BBBBBB..",
        "...lllllBwbbwB..",
        "...l....BwwwwB..",
        "...l....BBBBBB..",
        "...l............",
        "...l....BBBBBB..",
        "...lllllBwbbwB..",
        "........BwwwwB..",
        "........BBBBBB..",
    ],
}

MENU_ITEM = {  # 236: a small window with lines of text
    "palette": {
        ".": TRANSPARENT,
        "f": (70, 70, 70, 255),
        "t": (40, 110, 200, 255),
        "w": (255, 255, 255, 255),
        "g": (150, 150, 150, 255),
    },
    "rows": [
        "................",
        "................",
        ".ffffffffffffff.",
        ".fttttttttttttf.",
        ".fttttttttttttf.",
        ".ffffffffffffff.",
        ".fwwwwwwwwwwwwf.",
        ".fwggggggggwwwf.",
        ".fwwwwwwwwwwwwf.",
        ".fwggggggwwwwwf.",
        ".fwwwwwwwwwwwwf.",
        ".fwgggggggggwwf.",
        ".fwwwwwwwwwwwwf.",
        ".ffffffffffffff.",
        "................",
        "................",
    ],
}

PAGE = {  # 31717: a blank page with a folded corner
    "palette": {
        ".": TRANSPARENT,
        "f": (90, 90, 90, 255),
        "w": (255, 255, 255, 255),
        "s": (200, 200, 200, 255),
    },
    "rows": [
        "................",
        "..fffffffff.....",
        "..fwwwwwwwff....",
        "..fwwwwwwwfsf...",
        "..fwwwwwwwfssf..",
        "..fwwwwwwwffff..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..fwwwwwwwwwwf..",
        "..ffffffffffff..",
        "................",
    ],
}

WEB_SITE = {  # 31718: a house
    "palette": {
        ".": TRANSPARENT,
        "r": (190, 50, 40, 255),
        "R": (120, 25, 20, 255),
        "w": (245, 235, 210, 255),
        "f": (110, 80, 50, 255),
        "d": (130, 80, 40, 255),
        "g": (120, 180, 230, 255),
    },
    "rows": [
        "................",
        ".......RR.......",
        "......RrrR......",
        ".....RrrrrR.....",
        "....RrrrrrrR....",
        "...RrrrrrrrrR...",
        "..RrrrrrrrrrrR..",
        ".RRRRRRRRRRRRRR.",
        "..fwwwwwwwwwwf..",
        "..fwggwwwwggwf..",
        "..fwggwddwggwf..",
        "..fwwwwddwwwwf..",
        "..fwwwwddwwwwf..",
        "..fwwwwddwwwwf..",
        "..ffffffffffff..",
        "................",
    ],
}

FOLDER = {  # 131: a folder
    "palette": {
        ".": TRANSPARENT,
        "o": (160, 110, 20, 255),
        "y": (245, 200, 70, 255),
        "Y": (255, 225, 120, 255),
    },
    "rows": [
        "................",
        "................",
        "................",
        ".ooooo..........",
        ".oYYYYo.........",
        ".oYYYYYoooooooo.",
        ".oyyyyyyyyyyyyo.",
        ".oyyyyyyyyyyyyo.",
        ".oyyyyyyyyyyyyo.",
        ".oyyyyyyyyyyyyo.",
        ".oyyyyyyyyyyyyo.",
        ".oyyyyyyyyyyyyo.",
        ".oyyyyyyyyyyyyo.",
        ".oooooooooooooo.",
        "................",
        "................",
    ],
}

SUBMENU_ARROW_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
  <path d="M2 3.5 L5 6.5 L8 3.5" fill="none" stroke="#FFFFFF" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""


def pixels(picture):
    """Rows of (r, g, b, a), top row first."""
    rows = picture["rows"]
    palette = picture["palette"]
    if len(rows) != 16 or any(len(row) != 16 for row in rows):
        raise ValueError("every picture is 16 x 16")
    return [[palette[ch] for ch in row] for row in rows]


def bmp24(picture):
    """A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up BGR rows padded to 4 bytes."""
    grid = pixels(picture)
    width, height = 16, 16
    stride = (width * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(grid):
        line = bytearray()
        for r, g, b, _ in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        body += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(body), 0, 0, 14 + len(info))
    return header + info + bytes(body)


def ico32(picture):
    """An ICO file with one 16 x 16 image: 32-bit BGRA (bottom-up) and a 1-bit AND mask."""
    grid = pixels(picture)
    width, height = 16, 16
    xor = bytearray()
    for row in reversed(grid):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = bytearray()
    mask_stride = (width + 31) // 32 * 4
    for row in reversed(grid):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 0x80000000 >> x
        mask += bits.to_bytes(4, "big")[:mask_stride]
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def png(grid, scale, background=(255, 255, 255)):
    """An enlarged PNG of the grid, transparency shown over the background."""
    raw = bytearray()
    for row in grid:
        line = bytearray()
        for r, g, b, a in row:
            mixed = tuple((c * a + bg * (255 - a)) // 255 for c, bg in zip((r, g, b), background))
            line += bytes(mixed) * scale
        for _ in range(scale):
            raw += b"\x00" + line
    width, height = len(grid[0]) * scale, len(grid) * scale

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


OUTPUTS = [
    ("extension/art/Toolbar.bmp", lambda: bmp24(TOOLBAR), TOOLBAR),
    ("extension/art/SubmenuArrow.svg", lambda: SUBMENU_ARROW_SVG.encode("utf-8"), None),
    ("ui/art/MenuRoot.ico", lambda: ico32(MENU_ROOT), MENU_ROOT),
    ("ui/art/MenuItem.ico", lambda: ico32(MENU_ITEM), MENU_ITEM),
    ("ui/art/Page.ico", lambda: ico32(PAGE), PAGE),
    ("ui/art/WebSite.ico", lambda: ico32(WEB_SITE), WEB_SITE),
    ("ui/art/Folder.ico", lambda: ico32(FOLDER), FOLDER),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged PNG previews into DIR")
    args = parser.parse_args()

    stale = []
    for relative, make, picture in OUTPUTS:
        path = ROOT / relative
        data = make()
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(relative)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
        if args.preview and picture:
            preview = pathlib.Path(args.preview)
            preview.mkdir(parents=True, exist_ok=True)
            (preview / (path.stem + ".png")).write_bytes(png(pixels(picture), 16))
    if stale:
        print("make_art.py: out of date (run tools/make_art.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

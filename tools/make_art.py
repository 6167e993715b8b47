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

Each icon holds the picture at 16, 24 and 32 pixels, with 32-bit colour
(alpha) and an AND mask, so that a window picks the one drawn for its
resolution instead of a 16-pixel picture scaled. The 16-pixel pictures are
grids of letters below, one letter per pixel, with a palette per picture; the
larger ones are drawn on such a grid by the functions after them, from
rectangles and lines at whole pixels, the same picture with the same letters.

  tools/make_art.py            writes the files
  tools/make_art.py --check    exits 1 when a file differs from what it would write
  tools/make_art.py --preview DIR
                               also writes each picture enlarged as PNG (16 times;
                               the larger sizes 8 times, as NAME-24.png, NAME-32.png)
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


# --- the larger sizes ----------------------------------------------------------


class Grid:
    """A square of letters, "." everywhere at first; coordinates inclusive."""

    def __init__(self, size):
        self.cells = [["."] * size for _ in range(size)]

    def fill(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.cells[y][x] = ch

    def frame(self, x0, y0, x1, y1, ch, inside=None):
        if inside:
            self.fill(x0, y0, x1, y1, inside)
        self.fill(x0, y0, x1, y0, ch)
        self.fill(x0, y1, x1, y1, ch)
        self.fill(x0, y0, x0, y1, ch)
        self.fill(x1, y0, x1, y1, ch)

    def rows(self):
        return ["".join(row) for row in self.cells]


def menu_root(size):
    """A root box, a trunk, two branches with boxes; each box with a bar."""
    g = Grid(size)
    if size == 24:
        boxes = [(1, 1, 9, 7), (12, 8, 20, 14), (12, 16, 20, 22)]
        bar, trunk, branch = 1, (5, 5), 1
    else:
        boxes = [(1, 2, 12, 10), (16, 11, 27, 19), (16, 22, 27, 30)]
        bar, trunk, branch = 2, (6, 7), 2
    (rx0, ry0, rx1, ry1) = boxes[0]
    mids = [(y0 + y1 + 1 - branch) // 2 for (_, y0, _, y1) in boxes[1:]]
    g.fill(trunk[0], ry1 + 1, trunk[1], mids[-1] + branch - 1, "l")
    for mid, (x0, _, _, _) in zip(mids, boxes[1:]):
        g.fill(trunk[0], mid, x0 - 1, mid + branch - 1, "l")
    for (x0, y0, x1, y1) in boxes:
        g.frame(x0, y0, x1, y1, "B", "w")
        top = (y0 + y1 + 1 - bar) // 2
        g.fill(x0 + 3, top, x1 - 3, top + bar - 1, "b")
    return g.rows()


def menu_item(size):
    """A window: its frame, a title bar, a rule, three lines of text."""
    g = Grid(size)
    if size == 24:
        x0, y0, x1, y1, title, line = 1, 3, 22, 20, 3, 1
        lines = [(10, 16), (13, 13), (16, 18)]
    else:
        x0, y0, x1, y1, title, line = 1, 4, 30, 27, 4, 2
        lines = [(12, 21), (16, 17), (20, 24)]
    g.frame(x0, y0, x1, y1, "f", "w")
    g.fill(x0 + 1, y0 + 1, x1 - 1, y0 + title, "t")
    g.fill(x0 + 1, y0 + title + 1, x1 - 1, y0 + title + 1, "f")
    for (y, x_end) in lines:
        g.fill(x0 + 3, y, x_end, y + line - 1, "g")
    return g.rows()


def page(size):
    """A blank page whose top right corner is folded down."""
    g = Grid(size)
    x0, y0, x1, y1, corner = (3, 1, 20, 22, 15) if size == 24 else (4, 1, 27, 30, 20)
    g.frame(x0, y0, x1, y1, "f", "w")
    fold = x1 - corner + 1
    g.fill(corner + 1, y0, x1, y0 + fold - 1, ".")
    for k in range(1, fold):
        g.fill(corner, y0 + k, corner, y0 + k, "f")
        if k > 1:
            g.fill(corner + 1, y0 + k, corner + k - 1, y0 + k, "s")
        g.fill(corner + k, y0 + k, corner + k, y0 + k, "f")
        g.fill(corner + k + 1, y0 + k, x1, y0 + k, ".")
    g.fill(corner, y0 + fold, x1, y0 + fold, "f")
    return g.rows()


def web_site(size):
    """A house: a roof widening by a pixel a side each row, walls, two
    windows and a door."""
    g = Grid(size)
    if size == 24:
        apex, roof_rows, walls, windows, door = 11, 10, (3, 20, 22), [(6, 14, 8, 16), (15, 14, 17, 16)], (10, 16, 13, 21)
    else:
        apex, roof_rows, walls, windows, door = 15, 14, (4, 27, 30), [(8, 19, 11, 22), (20, 19, 23, 22)], (14, 22, 17, 29)
    for k in range(roof_rows):
        y = 1 + k
        g.fill(apex - k, y, apex + 1 + k, y, "r")
        g.fill(apex - k, y, apex - k, y, "R")
        g.fill(apex + 1 + k, y, apex + 1 + k, y, "R")
    g.fill(apex - roof_rows, 1 + roof_rows, apex + 1 + roof_rows, 1 + roof_rows, "R")
    (wx0, wx1, wy1) = walls
    g.fill(wx0, 2 + roof_rows, wx1, wy1, "w")
    g.fill(wx0, 2 + roof_rows, wx0, wy1, "f")
    g.fill(wx1, 2 + roof_rows, wx1, wy1, "f")
    g.fill(wx0, wy1, wx1, wy1, "f")
    for (x0, y0, x1, y1) in windows:
        g.fill(x0, y0, x1, y1, "g")
    g.fill(*door, "d")
    return g.rows()


def folder(size):
    """A folder: a tab whose edge slants, the body below."""
    g = Grid(size)
    if size == 24:
        tab_top, tab_end, x1, y1 = 4, 8, 22, 20
    else:
        tab_top, tab_end, x1, y1 = 5, 11, 30, 27
    g.fill(1, tab_top, tab_end, tab_top, "o")
    g.fill(1, tab_top + 1, tab_end, tab_top + 1, "Y")
    g.fill(tab_end + 1, tab_top + 1, tab_end + 1, tab_top + 1, "o")
    g.fill(1, tab_top + 2, tab_end + 1, tab_top + 2, "Y")
    g.fill(tab_end + 2, tab_top + 2, x1, tab_top + 2, "o")
    g.fill(2, tab_top + 3, x1 - 1, y1 - 1, "y")
    g.fill(1, tab_top, 1, y1, "o")
    g.fill(x1, tab_top + 2, x1, y1, "o")
    g.fill(1, y1, x1, y1, "o")
    return g.rows()


for picture, draw in ((MENU_ROOT, menu_root), (MENU_ITEM, menu_item), (PAGE, page), (WEB_SITE, web_site),
                      (FOLDER, folder)):
    picture["larger"] = {size: draw(size) for size in (24, 32)}

SUBMENU_ARROW_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
  <path d="M2 3.5 L5 6.5 L8 3.5" fill="none" stroke="#FFFFFF" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""


def pixels(picture, size=16):
    """Rows of (r, g, b, a), top row first, of the picture at that size."""
    rows = picture["rows"] if size == 16 else picture["larger"][size]
    palette = picture["palette"]
    if len(rows) != size or any(len(row) != size for row in rows):
        raise ValueError(f"every picture at {size} pixels is {size} x {size}")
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


ICON_SIZES = (16, 24, 32)


def icon_image(grid):
    """One image of an icon: BITMAPINFOHEADER (twice the height, for the
    mask), 32-bit BGRA rows bottom-up, then the 1-bit AND mask."""
    size = len(grid)
    xor = bytearray()
    for row in reversed(grid):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for row in reversed(grid):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (mask_stride * 8 - 1 - x)
        mask += bits.to_bytes(mask_stride, "big")
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def ico32(picture):
    """An ICO file with the picture at 16, 24 and 32 pixels."""
    images = [icon_image(pixels(picture, size)) for size in ICON_SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, image in zip(ICON_SIZES, images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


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
            for size in picture.get("larger", {}):
                (preview / f"{path.stem}-{size}.png").write_bytes(png(pixels(picture, size), 8))
    if stale:
        print("make_art.py: out of date (run tools/make_art.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

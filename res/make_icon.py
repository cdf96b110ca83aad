#!/usr/bin/env python3
"""Writes mainicon.ico: a 32 x 32, 16-colour application icon.

The picture is held below as 32 rows of 32 characters. Each character is a
hexadecimal digit naming an entry of the standard 16-colour palette, or '.'
for a transparent pixel. Run from any directory:

    python3 make_icon.py [output.ico]

Without an argument the icon is written next to this script.

    python3 make_icon.py --png SIZE output.png

writes the same picture as a PNG of SIZE x SIZE pixels with an alpha channel, for the Linux
desktop: each target pixel averages the source pixels it covers (transparent ones count as
transparent), so that 48 x 48 keeps the picture's proportions without doubled rows.

    python3 make_icon.py --hicolor DIR

writes the Linux package's icons into DIR as the hicolor theme lays them out: a PNG at each of the
theme's sizes up to 256 (DIR/48x48/apps/morvane.png, ...) and the picture as SVG, one square per
pixel (DIR/scalable/apps/morvane.svg).
"""

import os
import struct
import sys
import zlib

# The standard 16-colour palette as (red, green, blue), index 0 to 15.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 dark red
    (0x00, 0x80, 0x00),  # 2 dark green
    (0x80, 0x80, 0x00),  # 3 dark yellow
    (0x00, 0x00, 0x80),  # 4 dark blue
    (0x80, 0x00, 0x80),  # 5 dark magenta
    (0x00, 0x80, 0x80),  # 6 dark cyan
    (0xC0, 0xC0, 0xC0),  # 7 light grey
    (0x80, 0x80, 0x80),  # 8 dark grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # A green
    (0xFF, 0xFF, 0x00),  # B yellow
    (0x00, 0x00, 0xFF),  # C blue
    (0xFF, 0x00, 0xFF),  # D magenta
    (0x00, 0xFF, 0xFF),  # E cyan
    (0xFF, 0xFF, 0xFF),  # F white
]

TRANSPARENT = "."

# A clock face with a mouse pointer clicking on it. Top row first.
PICTURE = [
    "..........444444................",
    ".......4444CCCC4444.............",
    "......44CCCCCCCCCC44............",
    "....44CCCFFFFFFFFCCC44..........",
    "...44CCFFFFF00FFFFFCC44.........",
    "...4CCFF8FFFFFFFF8FFCC4.........",
    "..4CCFFFFFFFFFFFFFFFFCC4........",
    ".44CFFFFFFFFFFFFFFFFFFC44.......",
    ".4CCF8FFFFFFFFFFFFF00FCC4.......",
    ".4CFFFFF0FFFFFFFF0000FFC4.......",
    "44CFFFF0000FFFF0000FFFFC44......",
    "4CCFFFFF0000FF0000FFFFFCC4......",
    "4CCF0FFFFF009900FFFFF0FCC4......",
    "4CCF0FFFFFFF99FFFFFFF0FCC4......",
    "4CCFFFFFFFFFFFF07FFFFFFCC4......",
    "44CFFFFFFFFFFFF007FFFFFC44......",
    ".4CFFFFFFFFFFFF0F07FFFFC4.......",
    ".4CCF8FFFFFFFFF0FF078FCC4.......",
    ".44CFFFFFFFFFFF0FFF07FC44.......",
    "..4CCFFFFFFFFFF0FFFF0CC4........",
    "...4CCFF8FFFFFF0FFFFF04.........",
    "...44CCFFFFF00F0FFFFFF08........",
    "....44CCCFFFFFF0FFFFFFF08.......",
    "......44CCCCCCC0FFFFFFFF08......",
    ".......4444CCCC0FFFFF000008.....",
    "..........444440FF0FF088888.....",
    "...............0F080FF08........",
    "...............00880FF08........",
    "...............088..0FF08.......",
    "................8...0FF08.......",
    ".....................0088.......",
    "......................88........",
]

SIZE = 32

# The sizes of the hicolor theme's folders, up to 256 x 256.
HICOLOR_SIZES = [16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256]


def check_picture(rows):
    """Stops with a message if the picture is not 32 rows of 32 known characters."""
    if len(rows) != SIZE:
        sys.exit("picture has %d rows, expected %d" % (len(rows), SIZE))
    for number, row in enumerate(rows):
        if len(row) != SIZE:
            sys.exit("row %d has %d characters, expected %d" % (number, len(row), SIZE))
        for ch in row:
            if ch != TRANSPARENT and ch not in "0123456789ABCDEF":
                sys.exit("row %d holds unknown character %r" % (number, ch))


def colour_index(ch):
    """Palette index stored in the colour bitmap; transparent pixels use black."""
    return 0 if ch == TRANSPARENT else int(ch, 16)


def xor_bitmap(rows):
    """Colour bitmap, 4 bits per pixel, bottom row first, high nibble = left pixel."""
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, SIZE, 2):
            line.append((colour_index(row[x]) << 4) | colour_index(row[x + 1]))
        while len(line) % 4:  # each row is padded to a multiple of 32 bits
            line.append(0)
        data += line
    return bytes(data)


def and_mask(rows):
    """Transparency mask, 1 bit per pixel (1 = transparent), bottom row first."""
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, SIZE, 8):
            byte = 0
            for bit in range(8):
                if row[x + bit] == TRANSPARENT:
                    byte |= 0x80 >> bit
            line.append(byte)
        while len(line) % 4:  # each row is padded to a multiple of 32 bits
            line.append(0)
        data += line
    return bytes(data)


def icon_bytes(rows):
    """Complete .ico file holding the one image."""
    pixels = xor_bitmap(rows) + and_mask(rows)
    # BITMAPINFOHEADER: the height counts the colour bitmap and the mask together.
    header = struct.pack(
        "<IiiHHIIiiII",
        40,           # biSize
        SIZE,         # biWidth
        SIZE * 2,     # biHeight
        1,            # biPlanes
        4,            # biBitCount
        0,            # biCompression (none)
        len(pixels),  # biSizeImage: colour bitmap plus mask
        0, 0,         # biXPelsPerMeter, biYPelsPerMeter
        16,           # biClrUsed
        0,            # biClrImportant
    )
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    image = header + palette + pixels

    # ICONDIR: reserved, type 1 (icon), one image.
    directory = struct.pack("<HHH", 0, 1, 1)
    # ICONDIRENTRY: width, height, colour count, reserved, planes, bits per
    # pixel, size of the image data and its offset from the start of the file.
    offset = 6 + 16
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), offset)
    return directory + entry + image


def resampled_rgba(rows, size):
    """The picture at size x size, RGBA rows, by area averaging with premultiplied alpha."""
    scale = SIZE / size
    out = []
    for ty in range(size):
        line = bytearray()
        for tx in range(size):
            r = g = b = a = 0.0
            y0, y1 = ty * scale, (ty + 1) * scale
            x0, x1 = tx * scale, (tx + 1) * scale
            for sy in range(int(y0), min(SIZE, int(-(-y1 // 1)))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(SIZE, int(-(-x1 // 1)))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    ch = rows[sy][sx]
                    if w <= 0 or ch == TRANSPARENT:
                        continue
                    cr, cg, cb = PALETTE[int(ch, 16)]
                    r += w * cr
                    g += w * cg
                    b += w * cb
                    a += w
            area = scale * scale
            if a == 0:
                line += bytes(4)
            else:
                line += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / area)))
        out.append(bytes(line))
    return out


def png_bytes(rows, size):
    """A PNG file: 8-bit RGBA, no interlace."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + line for line in resampled_rgba(rows, size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def svg_text(rows):
    """An SVG of the picture: one path per colour, made of the rows' runs of that colour."""
    runs = {}
    for y, row in enumerate(rows):
        x = 0
        while x < SIZE:
            ch = row[x]
            end = x
            while end < SIZE and row[end] == ch:
                end += 1
            if ch != TRANSPARENT:
                runs.setdefault(int(ch, 16), []).append("M%d %dh%dv1h-%dz" % (x, y, end - x, end - x))
            x = end
    paths = "".join('  <path fill="#%02x%02x%02x" d="%s"/>\n' % (PALETTE[i] + ("".join(runs[i]),))
                    for i in sorted(runs))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
            ' shape-rendering="crispEdges">\n%s</svg>\n' % (SIZE, SIZE, SIZE, SIZE, paths))


def write_hicolor(folder):
    """The package's icons under folder, in the hicolor theme's layout."""
    for size in HICOLOR_SIZES:
        apps = os.path.join(folder, "%dx%d" % (size, size), "apps")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "morvane.png"), "wb") as f:
            f.write(png_bytes(PICTURE, size))
    apps = os.path.join(folder, "scalable", "apps")
    os.makedirs(apps, exist_ok=True)
    with open(os.path.join(apps, "morvane.svg"), "w", encoding="ascii", newline="\n") as f:
        f.write(svg_text(PICTURE))


def main():
    check_picture(PICTURE)
    if len(sys.argv) == 4 and sys.argv[1] == "--png":
        with open(sys.argv[3], "wb") as f:
            f.write(png_bytes(PICTURE, int(sys.argv[2])))
        print("wrote %s" % sys.argv[3])
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--hicolor":
        write_hicolor(sys.argv[2])
        return
    if len(sys.argv) > 1:
        out = sys.argv[1]
    else:
        out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mainicon.ico")
    with open(out, "wb") as f:
        f.write(icon_bytes(PICTURE))
    print("wrote %s" % out)


if __name__ == "__main__":
    main()

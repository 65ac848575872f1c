#!/usr/bin/env python3
"""Draws velplot3's bitmaps and icons into app/res (run from anywhere).

Every picture is drawn here from small character maps, so the resource
script only includes files this script made:
  tool palette: tool<n>.bmp, tool<n>p.bmp, tool<n>g.bmp (18 x 18), toolnone.bmp
  spin arrows:  arrowup*.bmp, arrowdown*.bmp (16 x 16)
  busy pattern: busy.bmp (8 x 8)
  splash:       splash_left.bmp, splash_title.bmp
  icons:        text.ico, note.ico (32 x 32)
  cursors:      surf_rotate.cur, surf_grip.cur, surf_resize_xz.cur,
                surf_resize_xy.cur (32 x 32, black on white with a clear field)
"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Shared 8-bit palette (red, green, blue).
PAL = [
    (0, 0, 0),        # 0 black
    (255, 255, 255),  # 1 white
    (192, 192, 192),  # 2 button face
    (128, 128, 128),  # 3 shadow
    (0, 0, 160),      # 4 blue
    (200, 0, 0),      # 5 red
    (0, 140, 0),      # 6 green
    (240, 220, 0),    # 7 yellow
    (224, 224, 224),  # 8 light
]
# Indexes 16..255: a rainbow for the splash picture.
for i in range(240):
    t = i / 239.0
    r = int(255 * max(0.0, min(1.0, 1.5 - abs(4 * t - 3))))
    g = int(255 * max(0.0, min(1.0, 1.5 - abs(4 * t - 2))))
    b = int(255 * max(0.0, min(1.0, 1.5 - abs(4 * t - 1))))
    PAL.append((r, g, b))
while len(PAL) < 256:
    PAL.insert(9, (0, 0, 0))
PAL = PAL[:256]
RAINBOW = 16


def write_bmp(name, pixels):
    """pixels: rows top first, each a list of palette indexes."""
    h = len(pixels)
    w = len(pixels[0])
    stride = (w + 3) & ~3
    data = b""
    for row in reversed(pixels):
        data += bytes(row) + b"\0" * (stride - w)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PAL)
    off = 14 + 40 + len(pal)
    head = struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(head + info + pal + data)


def write_ico(name, pixels):
    """A 32 x 32 icon in 32 bits per pixel with its AND mask (None = clear)."""
    size = len(pixels)
    xor = b""
    for row in reversed(pixels):
        for p in row:
            if p is None:
                xor += b"\0\0\0\0"
            else:
                r, g, b = PAL[p]
                xor += struct.pack("<BBBB", b, g, r, 255)
    mask = b""
    for row in reversed(pixels):
        bits = 0
        out = b""
        for x, p in enumerate(row):
            bits = (bits << 1) | (1 if p is None else 0)
            if x % 8 == 7:
                out += bytes([bits])
                bits = 0
        mask += out + b"\0" * ((4 - len(out) % 4) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    img = info + xor + mask
    head = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(img), 22)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(head + img)


def grid(w, h, fill):
    return [[fill] * w for _ in range(h)]


def stamp(img, art, x0, y0, colours):
    for y, line in enumerate(art):
        for x, ch in enumerate(line):
            if ch in colours:
                img[y0 + y][x0 + x] = colours[ch]


# ---- tool palette: select, minmax, fiddle, resize, overlay, axis, label, contour, vector
TOOLS = [
    [  # 0 select: dashed rectangle with a pointer
        "##.##.##.##.",
        "#..........#",
        "............",
        "#..........#",
        "#....X.....#",
        ".....XX.....",
        "#....XXX...#",
        "#....XXXX..#",
        ".....XXXXX..",
        "#....XXX...#",
        "#....X.XX..#",
        "##.##.##.##.",
    ],
    [  # 1 minmax: up and down markers over a bar
        ".....XX.....",
        "....XXXX....",
        "...XXXXXX...",
        "............",
        "############",
        "#RRRRYYYGGG#",
        "#RRRRYYYGGG#",
        "############",
        "............",
        "...XXXXXX...",
        "....XXXX....",
        ".....XX.....",
    ],
    [  # 2 fiddle: colour strip with a hand-drawn wave
        "############",
        "#RRRYYYGGBB#",
        "#RRRYYYGGBB#",
        "############",
        "............",
        "X..........X",
        ".X........X.",
        "..X......X..",
        "...X....X...",
        "....X..X....",
        ".....XX.....",
        "............",
    ],
    [  # 3 resize: corner arrows
        "XXXXX.......",
        "XXX.........",
        "X.X.........",
        "X..X........",
        "X...X.......",
        ".....X......",
        "......X.....",
        ".......X...X",
        "........X..X",
        ".........X.X",
        ".........XXX",
        ".......XXXXX",
    ],
    [  # 4 overlay: two stacked sheets
        "XXXXXXXX....",
        "X......X....",
        "X......X....",
        "X...XXXXXXXX",
        "X...X......X",
        "X...X.BBBB.X",
        "XXXXX.BBBB.X",
        "....X.BBBB.X",
        "....X......X",
        "....X......X",
        "....XXXXXXXX",
        "............",
    ],
    [  # 5 axis: L-shaped axes with ticks
        ".X..........",
        ".X..........",
        "XX..........",
        ".X..........",
        ".X..........",
        "XX..........",
        ".X..........",
        ".X..........",
        "XX..........",
        ".XXXXXXXXXXX",
        "....X...X...",
        "............",
    ],
    [  # 6 label: the letter A
        ".....XX.....",
        ".....XX.....",
        "....X..X....",
        "....X..X....",
        "...X....X...",
        "...X....X...",
        "..XXXXXXXX..",
        "..X......X..",
        ".X........X.",
        ".X........X.",
        "XXX......XXX",
        "............",
    ],
    [  # 7 contour: nested closed curves
        "...XXXXXX...",
        "..X......X..",
        ".X..XXXX..X.",
        "X..X....X..X",
        "X.X..XX..X.X",
        "X.X.X..X.X.X",
        "X.X.X..X.X.X",
        "X.X..XX..X.X",
        "X..X....X..X",
        ".X..XXXX..X.",
        "..X......X..",
        "...XXXXXX...",
    ],
    [  # 8 vector: arrows
        "............",
        ".......X....",
        ".......XX...",
        "XXXXXXXXXX..",
        ".......XX...",
        ".......X....",
        "....X.......",
        "...XXX......",
        "..X.X.X.....",
        "....X.......",
        "....X.......",
        "....X.......",
    ],
]


def tool_bitmap(art, look):
    """look: normal, pressed, greyed."""
    face = {"normal": 2, "pressed": 3, "greyed": 2}[look]
    img = grid(18, 18, face)
    light, dark = (1, 3) if look != "pressed" else (0, 8)
    for i in range(18):
        img[0][i] = light
        img[i][0] = light
        img[17][i] = dark
        img[i][17] = dark
    if look == "greyed":
        colours = {c: 3 for c in "X#RYGB"}
        colours.update({})
        stamp(img, art, 4, 4, {c: 1 for c in "X#RYGB"})
        stamp(img, art, 3, 3, colours)
    else:
        ink = 0 if look == "normal" else 1
        colours = {"X": ink, "#": ink, "R": 5, "Y": 7, "G": 6, "B": 4}
        off = 3 if look == "normal" else 4
        stamp(img, art, off, off, colours)
    return img


for n, art in enumerate(TOOLS):
    write_bmp("tool%d.bmp" % n, tool_bitmap(art, "normal"))
    write_bmp("tool%dp.bmp" % n, tool_bitmap(art, "pressed"))
    write_bmp("tool%dg.bmp" % n, tool_bitmap(art, "greyed"))
write_bmp("toolnone.bmp", grid(18, 18, 2))

# ---- spin arrows (16 x 16)
UP = [
    ".......XX.......",
    "......XXXX......",
    ".....XXXXXX.....",
    "....XXXXXXXX....",
    "...XXXXXXXXXX...",
    "..XXXXXXXXXXXX..",
]


def arrow(art, look, down):
    img = grid(16, 16, 2 if look != "pressed" else 3)
    for i in range(16):
        img[0][i] = img[i][0] = 1 if look != "pressed" else 3
        img[15][i] = img[i][15] = 3 if look != "pressed" else 1
    ink = {"normal": 0, "pressed": 1, "disabled": 3}[look]
    rows = list(reversed(art)) if down else art
    stamp(img, rows, 0, 5, {"X": ink})
    return img


for look, suffix in (("normal", ""), ("pressed", "p"), ("disabled", "g")):
    write_bmp("arrowup%s.bmp" % suffix, arrow(UP, look, False))
    write_bmp("arrowdown%s.bmp" % suffix, arrow(UP, look, True))

# ---- busy pattern: diagonal stripes that move one pixel per step
write_bmp("busy.bmp", [[0 if (x + y) % 8 < 3 else 3 for x in range(8)] for y in range(8)])

# ---- splash: a contoured field (stretched to 300 x 300) and a title band
N = 100


def field(x, y):
    u = (x - N / 2) / (N / 5.0)
    v = (y - N / 2) / (N / 5.0)
    return (math.sin(u) * math.cos(v) + 0.3 * math.sin(0.7 * u * v) + 1.4) / 2.8


left = grid(N, N, 1)
for y in range(N):
    for x in range(N):
        level = field(x, y)
        band = int(level * 10)
        # a black line wherever a tenth of the range is crossed
        edge = band != int(field(x + 1, y) * 10) or band != int(field(x, y + 1) * 10)
        left[y][x] = 0 if edge else RAINBOW + int(max(0.0, min(0.999, level)) * 240)
write_bmp("splash_left.bmp", left)

title = grid(200, 40, 1)
for x in range(200):
    idx = RAINBOW + int(x / 200.0 * 239)
    for y in range(4):
        title[y][x] = idx
        title[39 - y][x] = idx
for y in range(8, 32):
    for x in range(8, 192):
        wave = 20 + 9 * math.sin(x / 12.0)
        if abs(y - wave) < 1.2:
            title[y][x] = 4
write_bmp("splash_title.bmp", title)

# ---- icons: spreadsheet grid and notebook page
text_icon = [[None] * 32 for _ in range(32)]
for y in range(2, 30):
    for x in range(2, 30):
        if x in (2, 29) or y in (2, 29):
            text_icon[y][x] = 0
        elif y < 8 or x < 10:
            text_icon[y][x] = 2
        elif (y - 8) % 6 == 0 or (x - 10) % 7 == 0:
            text_icon[y][x] = 3
        else:
            text_icon[y][x] = 1
write_ico("text.ico", text_icon)

note_icon = [[None] * 32 for _ in range(32)]
for y in range(2, 30):
    for x in range(5, 27):
        if x in (5, 26) or y in (2, 29):
            note_icon[y][x] = 0
        elif x == 9:
            note_icon[y][x] = 5
        elif y % 4 == 0 and x > 10:
            note_icon[y][x] = 4
        else:
            note_icon[y][x] = 7 if y < 6 else 1
write_ico("note.ico", note_icon)

# ---- strip buttons: the command's number on a raised face (normal), on a
# sunken face (pressed), in grey (own disabled pictures). The strips' button
# table: command, pressed picture, own disabled picture (0 none).
STRIP_BUTTONS = [
    (45, 32669, 0), (47, 32670, 0), (70, 32640, 0), (71, 32641, 0), (72, 32642, 0),
    (73, 32643, 0), (74, 32644, 0), (75, 32645, 0), (76, 32646, 0), (77, 32647, 0),
    (78, 32648, 0), (79, 32649, 0), (80, 32650, 0), (81, 32651, 0), (82, 32652, 0),
    (83, 32653, 0), (84, 32654, 0), (85, 32655, 0), (86, 32656, 0), (87, 32657, 32681),
    (88, 32658, 32682), (89, 32659, 0), (90, 32660, 32676), (91, 32661, 0), (92, 32662, 0),
    (93, 32663, 0), (94, 32664, 0), (95, 32665, 0), (96, 32666, 0), (98, 32667, 32677),
    (102, 32671, 0), (103, 32672, 0), (104, 32673, 0), (107, 32679, 0), (110, 32683, 0),
    (111, 32684, 0), (112, 32685, 0), (113, 32686, 0), (116, 32688, 0), (118, 32689, 0),
    (119, 32691, 0), (120, 32692, 0), (121, 32693, 0), (122, 32694, 0), (123, 32695, 0),
    (125, 32696, 0), (126, 32697, 0), (127, 32698, 0), (128, 32699, 0), (129, 32700, 0),
    (130, 32701, 0), (131, 32704, 0), (132, 32705, 0), (134, 32707, 0), (135, 32708, 0),
    (136, 32709, 0), (137, 32710, 0),
]
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}


def strip_button(number, face, ink, light, dark, shift):
    img = grid(18, 18, face)
    for i in range(18):
        img[0][i] = img[i][0] = light
        img[17][i] = img[i][17] = dark
    text = str(number)
    x = (18 - (4 * len(text) - 1)) // 2 + shift
    for ch in text:
        stamp(img, DIGITS[ch], x, 6 + shift, {"#": ink})
        x += 4
    return img


os.makedirs(os.path.join(OUT, "strip"), exist_ok=True)
rc = ["/* Strip button pictures, written by art/draw.py: normal (command number),",
      "   pressed and own disabled pictures. */"]
for cmd, pressed, disabled in STRIP_BUTTONS:
    write_bmp("strip/b%d.bmp" % cmd, strip_button(cmd, 2, 0, 1, 3, 0))
    write_bmp("strip/b%d.bmp" % pressed, strip_button(cmd, 3, 1, 0, 8, 1))
    rc.append('%d BITMAP "strip/b%d.bmp"' % (cmd, cmd))
    rc.append('%d BITMAP "strip/b%d.bmp"' % (pressed, pressed))
    if disabled:
        write_bmp("strip/b%d.bmp" % disabled, strip_button(cmd, 2, 3, 8, 3, 0))
        rc.append('%d BITMAP "strip/b%d.bmp"' % (disabled, disabled))
with open(os.path.join(OUT, "strip_buttons.rc"), "w") as f:
    f.write("\n".join(rc) + "\n")

# ---- cursors of the surface tools (monochrome, 32 x 32)
def write_cur(name, art, hot):
    """art: rows of '#' black, '.' white, anything else clear; hot: (x, y)."""
    size = 32
    rows = [(line + " " * size)[:size] for line in art] + [" " * size] * (size - len(art))
    def bits(test):
        out = b""
        for line in reversed(rows):
            v = 0
            for ch in line:
                v = (v << 1) | (1 if test(ch) else 0)
            out += v.to_bytes(4, "big")
        return out
    xor = bits(lambda ch: ch == ".")
    mask = bits(lambda ch: ch not in "#.")
    pal = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    img = info + pal + xor + mask
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, hot[0], hot[1], len(img), 22)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(head + img)


CURSORS = {
    "surf_rotate.cur": ([  # a circle of arrows
        "      .....       ",
        "    ..#####..     ",
        "   .##.....##.    ",
        "  .#.       .#. . ",
        " .#.         .#.#.",
        " .#.         .###.",
        ".#.           ####.",
        ".#.       .......",
        ".#.       ",
        ".#.     ....... ",
        ".###.    .#. ",
        " .#.     .#.",
        "  .#.   .#.",
        "   .##.##.",
        "    .###.",
        "     ...",
    ], (8, 8)),
    "surf_grip.cur": ([  # a cross with a dot: the grip point moves
        "       ...       ",
        "       .#.       ",
        "       .#.       ",
        "       .#.       ",
        "       .#.       ",
        "     ...#...     ",
        "     .#####.     ",
        "......#.#.#......",
        ".######...######.",
        "......#.#.#......",
        "     .#####.     ",
        "     ...#...     ",
        "       .#.       ",
        "       .#.       ",
        "       .#.       ",
        "       .#.       ",
        "       ...       ",
    ], (8, 8)),
    "surf_resize_xz.cur": ([  # a vertical and a horizontal double arrow
        "        .        ",
        "       .#.       ",
        "      .###.      ",
        "     .#####.     ",
        "       .#.       ",
        "  .    .#.    .  ",
        " .#.   .#.   .#. ",
        ".##.....#.....##.",
        "#################",
        ".##.....#.....##.",
        " .#.   .#.   .#. ",
        "  .    .#.    .  ",
        "       .#.       ",
        "     .#####.     ",
        "      .###.      ",
        "       .#.       ",
        "        .        ",
    ], (8, 8)),
    "surf_resize_xy.cur": ([  # a horizontal and a slanting double arrow
        "           .....  ",
        "            .###. ",
        "             .##. ",
        "            .#.#. ",
        "           .#. .  ",
        "  .       .#.     ",
        " .#.     .#.   .  ",
        ".##...........##.",
        "#################",
        ".##...........##.",
        " .#.  .#.      .  ",
        "  .  .#.          ",
        "  . .#.           ",
        " .#.#.            ",
        " .##.             ",
        " .###.            ",
        "  .....           ",
    ], (8, 8)),
}
for cur_name, (cur_art, cur_hot) in CURSORS.items():
    write_cur(cur_name, cur_art, cur_hot)

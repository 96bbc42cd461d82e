#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what kavelo-cli --format=json and --svg wrote for the same tilings.

Usage: check_pictures.py TEXT JSON SVG PNG PNG_WIDTH

TEXT is the text output of the same run, PNG the SVG rendered PNG_WIDTH
pixels wide. The JSON must parse and agree with the text grids; the SVG must
parse as XML, draw one board a tiling, and, rendered, show at the centre of
every cell of every board the colour its legend gives the letter the text
has there, and white on the page's margin. With SVG "-" only the text and
the JSON are checked.

A solid (a box: its text grids layer after layer, a line of '-' between
two; its JSON cells [C, R, Z]) must be covered by each tiling, each piece
flat in one plane and the pentomino of its letter; its pictures show the
layers side by side, a cell apart.

With the pieces of another set (a JSON document that lists "pieces"), on a
flat board: each tiling covers the board with the set's pieces, each in one
of its orientations (turned only when one-sided), the names on the cells
where the text has them; every edge between two pieces, copies of one
piece too, and no other inside a piece, is drawn; each name written on a
piece reads at a contrast of at least 4.5:1.
"""
import json
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def text_grids(path):
    """Each tiling's layers (one for a flat board), each a list of rows."""
    grids = {}
    for block in open(path).read().split("\n\n"):
        lines = block.strip("\n").split("\n")
        if lines[0].startswith("#"):
            layers = [[]]
            for line in lines[1:]:
                if line and set(line) == {"-"}:
                    layers.append([])
                else:
                    layers[-1].append(line)
            grids[int(lines[0][1:])] = layers
    return grids


# The twelve pieces as drawn in the plane, each in one of its orientations.
PENTOMINOES = {
    "X": [".#.", "###", ".#."], "W": ["#..", "##.", ".##"], "T": ["###", ".#.", ".#."],
    "Z": ["##.", ".#.", ".##"], "N": ["##..", ".###"], "F": [".##", "##.", ".#."],
    "U": ["#.#", "###"], "Y": ["####", ".#.."], "V": ["#..", "#..", "###"],
    "L": ["####", "#..."], "I": ["#####"], "P": ["##", "##", "#."],
}


def shapes_of(cells):
    """Every turn and mirror image of a set of plane cells, normalised."""
    out = set()
    for flip in (1, -1):
        pts = [(x * flip, y) for x, y in cells]
        for _ in range(4):
            pts = [(-y, x) for x, y in pts]
            mx, my = min(x for x, _ in pts), min(y for _, y in pts)
            out.add(frozenset((x - mx, y - my) for x, y in pts))
    return out


PIECE_SHAPES = {
    letter: shapes_of([(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"])
    for letter, rows in PENTOMINOES.items()
}


def flat_piece(letter, cubes):
    """Whether five cubes lie in one plane and form the pentomino of letter."""
    for axis in range(3):
        if len({c[axis] for c in cubes}) == 1:
            plane = [tuple(v for i, v in enumerate(c) if i != axis) for c in cubes]
            mx, my = min(x for x, _ in plane), min(y for _, y in plane)
            return frozenset((x - mx, y - my) for x, y in plane) in PIECE_SHAPES[letter]
    return False


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    pos, chunks, idat = 8, {}, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour not in (2, 6):
        fail("unexpected PNG kind: depth %d colour type %d" % (depth, colour))
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line

    def pixel(x, y):
        o = x * bpp
        return tuple(rows[y][o:o + 3])

    return width, height, pixel


def turned(cells, mirrored):
    """The turns of plane cells (and their mirror images), normalised."""
    return {shape for shape in shapes_of(cells)
            if mirrored or shape in turns_of(cells)}


def turns_of(cells):
    out = set()
    pts = list(cells)
    for _ in range(4):
        pts = [(-y, x) for x, y in pts]
        mx, my = min(x for x, _ in pts), min(y for _, y in pts)
        out.add(frozenset((x - mx, y - my) for x, y in pts))
    return out


def check_set_tilings(doc, grids, cells):
    """The tilings of a set's JSON against its pieces and the text grids:
    for each tiling, the piece (its index in the tiling) on each cell."""
    shapes = {p["name"]: turned([tuple(c) for c in p["cells"]], not p["one-sided"])
              for p in doc["pieces"]}
    owners = {}
    for t in doc["tilings"]:
        grid, owner = grids[t["number"]][0], {}
        for k, p in enumerate(t["pieces"]):
            here = [tuple(c) for c in p["cells"]]
            mx, my = min(x for x, _ in here), min(y for _, y in here)
            if frozenset((x - mx, y - my) for x, y in here) not in shapes[p["name"]]:
                fail("tiling %d: %s is not its piece: %s" % (t["number"], p["name"], here))
            for col, row in here:
                if grid[row][col - 1] != p["name"] or (col, row) in owner:
                    fail("tiling %d: %s at %s" % (t["number"], p["name"], (col, row)))
                owner[(col, row)] = k
        if set(owner) != cells:
            fail("tiling %d covers %d of %d cells" % (t["number"], len(owner), len(cells)))
        owners[t["number"]] = (owner, [p["name"] for p in t["pieces"]],
                               {c for k, c in enumerate(owner) if t["pieces"][owner[c]]["fixed"]})
    return owners


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = map(channel, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def check_set_board(number, g, owner, names, _, colour, rgb):
    """One set's board: its edges and the names written on it."""
    left = min(c for c, _ in owner)
    top = min(r for _, r in owner)
    edges = set()
    for path in g.iter(SVG + "path"):
        if path.get("stroke"):
            edges |= set(re.findall(r"M-?\d+ -?\d+[vh]1", path.get("d")))
    for (col, row), k in owner.items():
        x, y = col - left, row - top
        for there, edge in (((col + 1, row), "M%d %dv1" % (x + 1, y)),
                            ((col, row + 1), "M%d %dh1" % (x, y + 1))):
            if there in owner and (owner[there] != k) != (edge in edges):
                fail("board %d: the edge %s between %s and %s %s"
                     % (number, edge, (col, row), there,
                        "is missing" if owner[there] != k else "cuts a piece"))
    for text in g.iter(SVG + "text"):
        col = round(float(text.get("x")) - 0.5) + left
        row = round(float(text.get("y")) - 0.78) + top
        fill = rgb(colour[names[owner[(col, row)]]])
        lum = sorted([luminance(fill), luminance(rgb(text.get("fill")))])
        if text.text != names[owner[(col, row)]] or (lum[1] + 0.05) / (lum[0] + 0.05) < 4.5:
            fail("board %d: the name %s on %s in %s" % (number, text.text, (col, row), text.get("fill")))


def main():
    text_path, json_path, svg_path, png_path, png_width = sys.argv[1:6]
    grids = text_grids(text_path)

    doc = json.load(open(json_path))
    board = doc["board"]
    rows, columns = board["rows"], board["columns"]
    solid = "layers" in board
    layers = board["cells"] if solid else [board["cells"]]
    if solid and len(layers) != board["layers"]:
        fail("board cells do not match the layers")
    if any(len(layer) != rows or any(len(r) != columns for r in layer) for layer in layers):
        fail("board cells do not match rows and columns")
    if doc["count"] != len(doc["tilings"]) or sorted(grids) != [t["number"] for t in doc["tilings"]]:
        fail("JSON lists other tilings than the text")
    owners = None
    if "pieces" in doc:
        cells = {(c + 1, r) for r, line in enumerate(layers[0]) for c, v in enumerate(line) if v == "."}
        owners = check_set_tilings(doc, grids, cells)
    for t in doc["tilings"] if owners is None else []:
        grid = grids[t["number"]]
        seen = set()
        if [p["letter"] for p in t["pieces"]] != list("XWTZNFUYVLIP"):
            fail("tiling %d: pieces %s" % (t["number"], [p["letter"] for p in t["pieces"]]))
        for p in t["pieces"]:
            if len(p["cells"]) != 5 or p["cells"][0] != p["anchor"]:
                fail("tiling %d: piece %s cells %s" % (t["number"], p["letter"], p["cells"]))
            if not flat_piece(p["letter"], [tuple(c) + (0,) * (3 - len(c)) for c in p["cells"]]):
                fail("tiling %d: piece %s is not its pentomino: %s"
                     % (t["number"], p["letter"], p["cells"]))
            for cell in p["cells"]:
                col, row, layer = (cell + [0])[:3]
                if (grid[layer][row][col - 1] != p["letter"]
                        or layers[layer][row][col - 1] != "."):
                    fail("tiling %d: %s at %s, text has %s"
                         % (t["number"], p["letter"], cell, grid[layer][row][col - 1]))
                seen.add((col, row, layer))
        if len(seen) != 60:
            fail("tiling %d covers %d cells" % (t["number"], len(seen)))

    if svg_path == "-":
        print("ok: %d tilings, text and JSON agree" % len(grids))
        return
    root = ET.parse(svg_path).getroot()
    if root.tag != SVG + "svg" or root.get("width") != "210mm" or root.get("height") != "297mm":
        fail("not an A4 SVG page: %s %s" % (root.tag, root.attrib))
    page_w = float(root.get("viewBox").split()[2])
    boards = [g for g in root.iter(SVG + "g") if "scale(" in (g.get("transform") or "")]
    if len(boards) != len(grids):
        fail("%d boards drawn for %d tilings" % (len(boards), len(grids)))
    colour = {}
    for legend in root.iter(SVG + "g"):
        kids = list(legend)
        for swatch, label in zip(kids, kids[1:]):
            if swatch.tag == SVG + "rect" and label.tag == SVG + "text":
                colour[label.text] = swatch.get("fill")
    names = [p["name"] for p in doc["pieces"]] if owners else list("XWTZNFUYVLIP")
    if sorted(colour) != sorted(names) or len(set(colour.values())) != len(names):
        fail("the legend does not give %d colours to the pieces: %s" % (len(names), colour))

    width, height, pixel = read_png(png_path)
    scale = int(png_width) / page_w
    if pixel(2, 2) != (255, 255, 255):
        fail("the page's margin is %s, not white" % (pixel(2, 2),))
    # The header stays within the page's right margin, however long.
    for y in range(int(25 * scale)):
        for x in range(int((page_w - 11) * scale), width):
            if sum(pixel(x, y)) < 3 * 128:
                fail("the header runs past the right margin at (%d, %d)" % (x, y))

    def rgb(hex_colour):
        return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))

    for number, g in enumerate(boards, start=1):
        x, y, s = map(float, re.findall(r"[-0-9.]+", g.get("transform")))
        for layer, grid in enumerate(grids[number]):
            for row, line in enumerate(grid):
                for col, letter in enumerate(line):
                    if letter == "#" or (owners and (col + 1, row) in owners[number][2]):
                        continue  # outside, or hatched
                    col += layer * (columns + 1)  # the layers side by side
                    # Off the centre where a set's pictures write a name.
                    at = 0.5 if owners is None else 0.12
                    px = round((x + (col + at) * s) * scale)
                    py = round((y + (row + at) * s) * scale)
                    got, want = pixel(px, py), rgb(colour[letter])
                    if max(abs(a - b) for a, b in zip(got, want)) > 8:
                        fail("board %d, column %d, row %d: pixel %s, the colour of %s is %s"
                             % (number, col + 1, row, got, letter, want))
        if owners is not None:
            check_set_board(number, g, *owners[number], colour, rgb)
    print("ok: %d tilings, JSON, SVG and %dx%d pixels agree" % (len(grids), width, height))


main()

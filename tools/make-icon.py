#!/usr/bin/env python3
"""Draws the game's icon, a ball flying at a hoop in the game's colours, as PNGs.

    tools/make-icon.py assets/icons

writes hoophop-N.png for every size a desktop's icon theme asks for (16 to 512) and the same
picture as hoophop.svg. Every shape is a distance function, so each size is drawn sharp and
anti-aliased on its own, and each has a plain SVG element of the same geometry. Only the standard
library is needed.
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def hex_colour(rgb, alpha=1.0):
    return ((rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0, alpha)


SKY_TOP = hex_colour(0x5CC8FF)
SKY_BOTTOM = hex_colour(0x3DA5FF)
NAVY = hex_colour(0x1B2A4A)
WHITE = hex_colour(0xFFFFFF)
RED = hex_colour(0xFF5A3C)
NET = hex_colour(0xF4F4F8)
STEEL = hex_colour(0x2F3A5C)
BALL = hex_colour(0xFF8A1E)
BALL_LIGHT = hex_colour(0xFFB13C, 0.55)
SEAM = hex_colour(0x7A3410)
TRAIL = hex_colour(0xFFFFFF, 0.75)


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def round_rect(px, py, x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    qx = abs(px - cx) - (x1 - x0) / 2 + radius
    qy = abs(py - cy) - (y1 - y0) / 2 + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - width / 2


def ellipse_ring(px, py, cx, cy, rx, ry, width):
    qx, qy = (px - cx) / rx, (py - cy) / ry
    length = math.hypot(qx, qy)
    if length == 0.0:
        return min(rx, ry)
    # First-order distance: the implicit function over the length of its gradient.
    grad = math.hypot(qx / rx, qy / ry) / length
    return abs((length - 1.0) / grad) - width / 2


# The ball: centre, radius, and the turn of its seams.
BX, BY, BR = 0.36, 0.64, 0.235
TURN = math.radians(-25)


def ball_seams(px, py, width):
    # Seams are drawn in the ball's own turned frame.
    x, y = px - BX, py - BY
    c, s = math.cos(TURN), math.sin(TURN)
    x, y = c * x - s * y, s * x + c * y
    d = min(abs(x), abs(y))
    for side in (-1, 1):
        # The two curved seams: arcs of circles centred outside the ball.
        d = min(d, abs(math.hypot(x - side * BR * 1.32, y) - BR * 0.98))
    return d - width / 2


def layers(px, py):
    """The icon's shapes, back to front: (signed distance, colour)."""
    tile = round_rect(px, py, 0.03, 0.03, 0.97, 0.97, 0.2)
    t = min(1.0, max(0.0, (py - 0.03) / 0.94))
    sky = tuple(a + (b - a) * t for a, b in zip(SKY_TOP, SKY_BOTTOM))
    yield tile, sky
    # Backboard with its target square, and the bracket holding the rim.
    yield round_rect(px, py, 0.49, 0.09, 0.93, 0.39, 0.035), NAVY
    yield round_rect(px, py, 0.505, 0.105, 0.915, 0.375, 0.025), WHITE
    square = round_rect(px, py, 0.62, 0.2, 0.8, 0.35, 0.012)
    yield abs(square) - 0.009, RED
    yield round_rect(px, py, 0.675, 0.35, 0.725, 0.43, 0.01), STEEL
    # The net: strands from the rim down to its narrower foot, and two rows across.
    top_y, foot_y = 0.445, 0.63
    strands = []
    for i in range(6):
        f = i / 5
        strands.append(segment(px, py, 0.555 + f * 0.29, top_y, 0.61 + f * 0.18, foot_y, 0.014))
    for f in (0.45, 0.9):
        y = top_y + (foot_y - top_y) * f
        half = 0.145 - 0.055 * f
        strands.append(segment(px, py, 0.7 - half, y, 0.7 + half, y, 0.012))
    yield min(strands), NET
    yield ellipse_ring(px, py, 0.7, 0.445, 0.16, 0.042, 0.034), RED
    # A trail behind the ball, the way it came.
    for i, (ax, ay, bx, by) in enumerate(((0.05, 0.93, 0.14, 0.82), (0.1, 0.97, 0.2, 0.88))):
        yield segment(px, py, ax, ay, bx, by, 0.03 - i * 0.006), TRAIL
    ball = circle(px, py, BX, BY, BR)
    yield ball - 0.018, NAVY
    yield ball, BALL
    yield max(circle(px, py, BX - BR * 0.35, BY - BR * 0.4, BR * 0.42), ball), BALL_LIGHT
    yield max(ball_seams(px, py, 0.022), ball + 0.004), SEAM


def over(dst, src, coverage):
    a = src[3] * coverage
    out_a = a + dst[3] * (1 - a)
    if out_a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((s * a + d * dst[3] * (1 - a)) / out_a for s, d in zip(src[:3], dst[:3]))
    return rgb + (out_a,)


def render(size):
    rows = []
    pixel = 1.0 / size
    for y in range(size):
        row = bytearray([0])  # PNG filter: none
        for x in range(size):
            px, py = (x + 0.5) * pixel, (y + 0.5) * pixel
            colour = (0.0, 0.0, 0.0, 0.0)
            for distance, layer in layers(px, py):
                coverage = min(1.0, max(0.0, 0.5 - distance / pixel))
                if coverage > 0.0:
                    colour = over(colour, layer, coverage)
            row += bytes(round(c * 255) for c in colour)
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(
        b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


SIZES = (16, 32, 48, 64, 128, 256, 512)


def svg_paint(kind, rgba):
    """An SVG fill or stroke attribute, with its opacity when the colour is see-through."""
    r, g, b = (round(c * 255) for c in rgba[:3])
    paint = f'{kind}="#{r:02x}{g:02x}{b:02x}"'
    return paint if rgba[3] >= 1.0 else f'{paint} {kind}-opacity="{rgba[3]:g}"'


def svg():
    """The same picture as layers(), as SVG elements in a 1 x 1 view box, back to front."""
    def num(v):
        return f"{v:.4f}".rstrip("0").rstrip(".")

    def rect(x0, y0, x1, y1, radius, paint):
        return (f'<rect x="{num(x0)}" y="{num(y0)}" width="{num(x1 - x0)}" '
                f'height="{num(y1 - y0)}" rx="{num(radius)}" {paint}/>')

    def fill(colour):
        return svg_paint("fill", colour)

    def stroke(colour, width, cap="round"):
        return (f'fill="none" {svg_paint("stroke", colour)} stroke-width="{num(width)}" '
                f'stroke-linecap="{cap}"')

    def line(ax, ay, bx, by, paint):
        return f'<line x1="{num(ax)}" y1="{num(ay)}" x2="{num(bx)}" y2="{num(by)}" {paint}/>'

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" '
           'viewBox="0 0 1 1">', '<defs>',
           '<linearGradient id="sky" x1="0" y1="0.03" x2="0" y2="0.97" '
           'gradientUnits="userSpaceOnUse">',
           f'<stop offset="0" {svg_paint("stop-color", SKY_TOP)}/>',
           f'<stop offset="1" {svg_paint("stop-color", SKY_BOTTOM)}/>', '</linearGradient>',
           f'<clipPath id="ball"><circle cx="{num(BX)}" cy="{num(BY)}" r="{num(BR)}"/></clipPath>',
           f'<clipPath id="seams"><circle cx="{num(BX)}" cy="{num(BY)}" '
           f'r="{num(BR - 0.004)}"/></clipPath>', '</defs>']
    out.append(rect(0.03, 0.03, 0.97, 0.97, 0.2, 'fill="url(#sky)"'))
    out.append(rect(0.49, 0.09, 0.93, 0.39, 0.035, fill(NAVY)))
    out.append(rect(0.505, 0.105, 0.915, 0.375, 0.025, fill(WHITE)))
    out.append(rect(0.62, 0.2, 0.8, 0.35, 0.012, stroke(RED, 0.018)))
    out.append(rect(0.675, 0.35, 0.725, 0.43, 0.01, fill(STEEL)))
    top_y, foot_y = 0.445, 0.63
    for i in range(6):
        f = i / 5
        out.append(line(0.555 + f * 0.29, top_y, 0.61 + f * 0.18, foot_y, stroke(NET, 0.014)))
    for f in (0.45, 0.9):
        y = top_y + (foot_y - top_y) * f
        half = 0.145 - 0.055 * f
        out.append(line(0.7 - half, y, 0.7 + half, y, stroke(NET, 0.012)))
    out.append(f'<ellipse cx="0.7" cy="0.445" rx="0.16" ry="0.042" {stroke(RED, 0.034)}/>')
    for i, (ax, ay, bx, by) in enumerate(((0.05, 0.93, 0.14, 0.82), (0.1, 0.97, 0.2, 0.88))):
        out.append(line(ax, ay, bx, by, stroke(TRAIL, 0.03 - i * 0.006)))
    out.append(f'<circle cx="{num(BX)}" cy="{num(BY)}" r="{num(BR + 0.018)}" {fill(NAVY)}/>')
    out.append(f'<circle cx="{num(BX)}" cy="{num(BY)}" r="{num(BR)}" {fill(BALL)}/>')
    out.append(f'<circle cx="{num(BX - BR * 0.35)}" cy="{num(BY - BR * 0.4)}" '
               f'r="{num(BR * 0.42)}" {fill(BALL_LIGHT)} clip-path="url(#ball)"/>')
    # The seams in the ball's turned frame: two straight ones across it and two arcs of circles
    # centred outside it, clipped just inside its edge as the distance picture is.
    seam = stroke(SEAM, 0.022, cap="butt")
    turn = math.degrees(-TURN)
    out.append(f'<g clip-path="url(#seams)"><g transform="translate({num(BX)} {num(BY)}) '
               f'rotate({num(turn)})">')
    out.append(line(-BR, 0, BR, 0, seam))
    out.append(line(0, -BR, 0, BR, seam))
    for side in (-1, 1):
        out.append(f'<circle cx="{num(side * BR * 1.32)}" cy="0" r="{num(BR * 0.98)}" {seam}/>')
    out.append('</g></g>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/icons")
    folder.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        write_png(folder / f"hoophop-{size}.png", size, render(size))
    (folder / "hoophop.svg").write_text(svg())


if __name__ == "__main__":
    main()

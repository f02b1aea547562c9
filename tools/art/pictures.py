#!/usr/bin/python3
"""Draws Mapvale's pictures from scratch: the panel background strip, the push-pin drag
picture, the application icon (ICO, PNGs in every desktop size and SVG), the hand cursor and
the splash picture.

Usage: pictures.py ASSETS_DIR FONTS_DIR
Prints one line per file with the measures that show it is right.
"""

import io
import subprocess
import sys
from pathlib import Path

import numpy

from PIL import Image, ImageDraw, ImageFilter, ImageFont
from shapely.geometry import Polygon

sys.path.insert(0, str(Path(__file__).resolve().parent))
import africa  # noqa: E402
import icofile  # noqa: E402

ASSETS = Path(sys.argv[1])
FONTS = Path(sys.argv[2])

# The blues of the panel, top to bottom; the white panel texts sit on every one of them.
PANEL_STOPS = [(0.00, (50, 110, 192)), (0.35, (33, 84, 164)), (1.00, (12, 40, 96))]
# Flat map colours shared by the icon and the splash
MAP_PALETTE = [(242, 193, 78), (239, 125, 87), (111, 176, 92), (93, 163, 196), (196, 108, 156)]


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def gradient_colour(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return lerp(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def vertical_gradient(size, stops):
    width, height = size
    strip = Image.new("RGB", (1, height))
    for y in range(height):
        strip.putpixel((0, y), gradient_colour(stops, y / max(1, height - 1)))
    return strip.resize(size, Image.NEAREST)


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_with_white(rgb):
    return 1.05 / (luminance(rgb) + 0.05)


def report(path, image, extra=""):
    rel = path.relative_to(ASSETS)
    print(f"  {str(rel):28s} {image.size[0]:4d} x {image.size[1]:<4d} {image.mode:5s}"
          f" {path.stat().st_size:7d} bytes  {extra}")


# ---------------------------------------------------------------- panel background

def make_panel():
    image = vertical_gradient((16, 512), PANEL_STOPS)
    path = ASSETS / "panel.png"
    image.save(path, optimize=True)
    worst = min(contrast_with_white(image.getpixel((0, y))) for y in range(image.height))
    report(path, image, f"white text contrast >= {worst:.2f}:1")


# ---------------------------------------------------------------- push-pin

# The push-pin, laid out lying horizontally (head left, needle right) on a 512 grid whose
# middle line is y = 0, then turned 45 degrees clockwise so that the head is at the top left.
# The same numbers draw the PNG pictures and the SVG icon.
PIN_OUTLINE = (10, 30, 80)
PIN_PLASTIC = ((150, 200, 255), (36, 110, 225), (12, 46, 130))  # lit top, middle, underside
PIN_STEEL = ((235, 238, 245), (170, 176, 190), (95, 100, 115))
PIN_STEEL_OUTLINE = (70, 76, 90)
PIN_NEEDLE = [(300, -13), (440, -11), (500, 0), (440, 11), (300, 13)]  # a steel point
PIN_NEEDLE_HALF, PIN_NEEDLE_RIM, PIN_RIM = 13, 6, 7
# (x0, x1, half height at x0, at x1, corner radius): grip, tapered body, collar
PIN_PIECES = [(18, 96, 118, 118, 26), (92, 250, 66, 50, 0), (244, 304, 100, 100, 18)]
# a soft gloss on the grip and collar: (x0, y0, x1, y1), corner radius, opacity of 255
PIN_GLOSS = [((30, -96, 84, -62), 14, 150), ((254, -82, 294, -56), 10, 120)]
PIN_GLOSS_BLUR = 6


def shade_stops(top, mid, bottom):
    """Light from above: a lit upper edge, a bright band, a deep shadowed underside."""
    return [(0.0, top), (0.30, lerp(top, mid, 0.3)), (0.55, mid), (1.0, bottom)]


def pin_picture(size):
    """A blue push-pin lying diagonally, head at the top left, needle to the bottom right,
    on a transparent square of `size` pixels."""
    scale = max(2, 1024 // size)
    big = size * scale
    # Drawn lying horizontally (head left, needle right) on a square canvas, then turned.
    canvas = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    u = big / 512  # design units: the pin is laid out on a 512 grid
    cy = big / 2

    def part(x0, x1, half0, half1, radius=0):
        mask = Image.new("L", canvas.size, 0)
        d = ImageDraw.Draw(mask)
        if half0 == half1:
            d.rounded_rectangle((x0 * u, cy - half0 * u, x1 * u, cy + half0 * u), radius=radius * u,
                                fill=255)
        else:
            d.polygon([(x0 * u, cy - half0 * u), (x1 * u, cy - half1 * u),
                       (x1 * u, cy + half1 * u), (x0 * u, cy + half0 * u)], fill=255)
        return mask

    def shaded(mask, colours, half):
        stops = shade_stops(*colours)
        lines = Image.new("RGBA", (1, big))
        for y in range(big):
            t = (y - (cy - half * u)) / (2 * half * u)
            lines.putpixel((0, y), gradient_colour(stops, min(1, max(0, t))) + (255,))
        grad = lines.resize(canvas.size, Image.NEAREST)
        canvas.paste(grad, (0, 0), mask)

    needle = Image.new("L", canvas.size, 0)
    ImageDraw.Draw(needle).polygon([(x * u, cy + y * u) for x, y in PIN_NEEDLE], fill=255)
    needle_outline = needle.filter(ImageFilter.MaxFilter(2 * int(PIN_NEEDLE_RIM * u) + 1))
    canvas.paste(PIN_STEEL_OUTLINE + (255,), (0, 0), needle_outline)
    shaded(needle, PIN_STEEL, PIN_NEEDLE_HALF)

    pieces = [part(x0, x1, h0, h1, radius=r) for x0, x1, h0, h1, r in PIN_PIECES]
    union = Image.new("L", canvas.size, 0)
    for mask in pieces:
        union.paste(255, (0, 0), mask)
    ring = union.filter(ImageFilter.MaxFilter(2 * int(PIN_RIM * u) + 1))
    canvas.paste(PIN_OUTLINE + (255,), (0, 0), ring)
    for mask, (_, _, half, _, _) in zip(pieces, PIN_PIECES):
        shaded(mask, PIN_PLASTIC, half)
    gloss = Image.new("L", canvas.size, 0)
    g = ImageDraw.Draw(gloss)
    for (x0, y0, x1, y1), radius, opacity in PIN_GLOSS:
        g.rounded_rectangle((x0 * u, cy + y0 * u, x1 * u, cy + y1 * u), radius=radius * u, fill=opacity)
    gloss = gloss.filter(ImageFilter.GaussianBlur(PIN_GLOSS_BLUR * u))
    canvas.paste((255, 255, 255, 255), (0, 0), Image.composite(gloss, Image.new("L", canvas.size, 0), union))

    turned = canvas.rotate(-45, resample=Image.BICUBIC, center=(big / 2, big / 2))
    return turned.resize((size, size), Image.LANCZOS)


def make_pushpin():
    image = pin_picture(32)
    path = ASSETS / "pushpin.png"
    image.save(path, optimize=True)
    alpha = image.getchannel("A")
    opaque = sum(1 for a in alpha.getdata() if a == 255)
    clear = sum(1 for a in alpha.getdata() if a == 0)
    report(path, image, f"opaque {opaque} px, transparent {clear} px")


# ---------------------------------------------------------------- application icon

# Every size desktops ask for in the hicolor theme; the Windows icon file holds four of them.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (32, 48, 128, 256)
# The icon's drawing, in fractions of its side or, for line widths, in 256ths of it: a
# rounded tile in the panel's blues with a thin darker rim, the continent with a soft shadow,
# and a push-pin stuck in it. The same numbers draw the PNGs and the SVG.
ICON_INSET, ICON_RADIUS, ICON_RIM = 0.03, 0.2, 1 / 64
ICON_RIM_STOPS = [(0, (20, 60, 130)), (1, (6, 24, 64))]
ICON_TILE_STOPS = [(0, (88, 152, 232)), (0.5, (38, 96, 184)), (1, (16, 52, 118))]
ICON_MAP_BOX = (0.14, 0.10, 0.72, 0.80)  # left, top, width, height
ICON_SMALL = 48  # up to this size the continent is one gold silhouette, without borders
ICON_GOLD = (246, 196, 72, 255)
ICON_COAST = (8, 30, 80, 200)
ICON_COAST_WIDTH = {True: 3, False: 2.2}  # small, large
ICON_BORDER_WIDTH = 1.6
ICON_SHADOW, ICON_SHADOW_OFFSET, ICON_SHADOW_BLUR = (0, 10, 40, 150), (0.012, 0.02), 1 / 80
ICON_PIN = (0.30, 0.15, 0.48)  # left, top, side
# The SVG's outlines are simplified to a tenth of a pixel at 256 pixels.
SVG_TOLERANCE = 0.1


def icon_picture(size):
    scale = 4
    big = size * scale
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    inset = max(1, round(big * ICON_INSET))
    radius = big * ICON_RADIUS
    # tile: the panel's blues with a thin darker rim
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((inset, inset, big - inset - 1, big - inset - 1),
                                           radius=radius, fill=255)
    rim = vertical_gradient((big, big), ICON_RIM_STOPS)
    image.paste(rim, (0, 0), mask)
    inner = mask.filter(ImageFilter.MinFilter(2 * max(1, big // round(1 / ICON_RIM)) + 1))
    image.paste(vertical_gradient((big, big), ICON_TILE_STOPS), (0, 0), inner)
    # the continent
    small = size <= ICON_SMALL
    africa_img = africa.draw_map(
        (big, big), tuple(v * big for v in ICON_MAP_BOX), MAP_PALETTE,
        border=(255, 255, 255, 255) if not small else (255, 255, 255, 0),
        border_width=0 if small else big / 256 * ICON_BORDER_WIDTH,
        solid=ICON_GOLD if small else None,
        coast=ICON_COAST, coast_width=big / 256 * ICON_COAST_WIDTH[small], scale=2)
    shadow = africa_img.getchannel("A").filter(ImageFilter.GaussianBlur(big * ICON_SHADOW_BLUR))
    image.paste(ICON_SHADOW, (round(big * ICON_SHADOW_OFFSET[0]), round(big * ICON_SHADOW_OFFSET[1])),
                Image.composite(shadow, Image.new("L", shadow.size, 0), inner))
    image.alpha_composite(africa_img)
    # a push-pin stuck in the middle of the continent, head up-left
    left, top, side = ICON_PIN
    pin = pin_picture(round(big * side))
    image.alpha_composite(pin, (round(big * left), round(big * top)))
    # keep everything inside the rounded tile
    out = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    out.paste(image, (0, 0), mask)
    out = out.resize((size, size), Image.LANCZOS)
    # The reduction rings faintly past the tile's edge at the smallest sizes; a pixel wholly
    # outside the tile stays transparent.
    outside = mask.resize((size, size), Image.BOX).point(lambda a: 255 if a == 0 else 0)
    out.paste((0, 0, 0, 0), (0, 0), outside)
    return out


def svg_colour(rgb):
    return "#%02x%02x%02x" % tuple(rgb[:3])


def svg_opacity(rgba):
    return f"{rgba[3] / 255:.3f}"


def svg_gradient(name, stops, y0, y1):
    """A vertical linear gradient from y0 to y1 in the drawing's own units."""
    body = "".join(f'<stop offset="{t:g}" stop-color="{svg_colour(c)}"/>' for t, c in stops)
    return (f'<linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{y0:g}" '
            f'x2="0" y2="{y1:g}">{body}</linearGradient>')


def svg_points(points):
    return " ".join(f"{x:.2f},{y:.2f}".replace(".00", "") for x, y in points)


def pin_svg():
    """The push-pin as SVG in its 512 grid (middle line at y = 256), not yet turned."""
    defs, body = [], []
    defs.append(svg_gradient("pin-steel", shade_stops(*PIN_STEEL), 256 - PIN_NEEDLE_HALF,
                             256 + PIN_NEEDLE_HALF))
    needle = svg_points((x, 256 + y) for x, y in PIN_NEEDLE)
    body.append(f'<polygon points="{needle}" fill="{svg_colour(PIN_STEEL_OUTLINE)}" '
                f'stroke="{svg_colour(PIN_STEEL_OUTLINE)}" stroke-width="{2 * PIN_NEEDLE_RIM}" '
                f'stroke-linejoin="round"/>')
    body.append(f'<polygon points="{needle}" fill="url(#pin-steel)"/>')
    shapes = []
    for x0, x1, h0, h1, r in PIN_PIECES:
        if h0 == h1:
            shapes.append(f'<rect x="{x0}" y="{256 - h0}" width="{x1 - x0}" height="{2 * h0}" '
                          f'rx="{r}"')
        else:
            shapes.append(f'<polygon points="{svg_points([(x0, 256 - h0), (x1, 256 - h1), (x1, 256 + h1), (x0, 256 + h0)])}"')
    outline = svg_colour(PIN_OUTLINE)
    for shape in shapes:
        body.append(f'{shape} fill="{outline}" stroke="{outline}" stroke-width="{2 * PIN_RIM}" '
                    f'stroke-linejoin="round"/>')
    for index, (shape, (_, _, half, _, _)) in enumerate(zip(shapes, PIN_PIECES)):
        defs.append(svg_gradient(f"pin-{index}", shade_stops(*PIN_PLASTIC), 256 - half, 256 + half))
        body.append(f'{shape} fill="url(#pin-{index})"/>')
    defs.append('<clipPath id="pin-body">' + "".join(f"{shape}/>" for shape in shapes) + "</clipPath>")
    defs.append(f'<filter id="pin-gloss" x="-50%" y="-50%" width="200%" height="200%">'
                f'<feGaussianBlur stdDeviation="{PIN_GLOSS_BLUR}"/></filter>')
    gloss = "".join(f'<rect x="{x0}" y="{256 + y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" '
                    f'fill="#ffffff" fill-opacity="{o / 255:.3f}"/>'
                    for (x0, y0, x1, y1), r, o in PIN_GLOSS)
    body.append(f'<g clip-path="url(#pin-body)"><g filter="url(#pin-gloss)">{gloss}</g></g>')
    return defs, body


def icon_svg():
    """The icon as SVG on a 256 grid, drawn as the large PNGs are."""
    side = 256
    countries = africa.load_countries()
    projection = africa.Projection(countries, tuple(v * side for v in ICON_MAP_BOX))
    colours = africa.colouring(len(MAP_PALETTE))
    by_colour = {}
    for name in sorted(countries):
        for ring in countries[name]:
            outline = Polygon(projection.ring(ring)).simplify(SVG_TOLERANCE, preserve_topology=True)
            by_colour.setdefault(colours[name], []).append(
                "M" + svg_points(outline.exterior.coords[:-1]) + "Z")

    inset, radius, rim = side * ICON_INSET, side * ICON_RADIUS, side * ICON_RIM
    defs = [svg_gradient("rim", ICON_RIM_STOPS, 0, side), svg_gradient("tile", ICON_TILE_STOPS, 0, side)]
    tile = (f'x="{inset:g}" y="{inset:g}" width="{side - 2 * inset:g}" height="{side - 2 * inset:g}" '
            f'rx="{radius:g}"')
    inner = (f'x="{inset + rim:g}" y="{inset + rim:g}" width="{side - 2 * (inset + rim):g}" '
             f'height="{side - 2 * (inset + rim):g}" rx="{radius - rim:g}"')
    defs.append(f'<clipPath id="tile-clip"><rect {tile}/></clipPath>')
    defs.append(f'<clipPath id="inner-clip"><rect {inner}/></clipPath>')
    for index, paths in sorted(by_colour.items()):
        defs.append(f'<path id="countries-{index}" d="{"".join(paths)}"/>')
    defs.append('<g id="africa">' + "".join(f'<use xlink:href="#countries-{i}"/>' for i in sorted(by_colour))
                + "</g>")
    defs.append(f'<filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">'
                f'<feGaussianBlur stdDeviation="{side * ICON_SHADOW_BLUR:g}"/></filter>')
    coast = side / 256 * ICON_COAST_WIDTH[False] * 2  # half of it outside the coast
    pin_defs, pin_body = pin_svg()
    defs += pin_defs
    left, top, pin_side = ICON_PIN
    dx, dy = (side * v for v in ICON_SHADOW_OFFSET)
    body = [
        f'<rect {tile} fill="url(#rim)"/>',
        f'<rect {inner} fill="url(#tile)"/>',
        f'<g clip-path="url(#inner-clip)"><use xlink:href="#africa" transform="translate({dx:g} {dy:g})" '
        f'fill="{svg_colour(ICON_SHADOW)}" stroke="{svg_colour(ICON_SHADOW)}" stroke-width="{coast:g}" '
        f'stroke-linejoin="round" opacity="{svg_opacity(ICON_SHADOW)}" filter="url(#shadow)"/></g>',
        f'<use xlink:href="#africa" fill="none" stroke="{svg_colour(ICON_COAST)}" '
        f'stroke-opacity="{svg_opacity(ICON_COAST)}" stroke-width="{coast:g}" stroke-linejoin="round"/>',
    ]
    body += [f'<use xlink:href="#countries-{i}" fill="{svg_colour(MAP_PALETTE[i])}"/>' for i in sorted(by_colour)]
    body.append(f'<use xlink:href="#africa" fill="none" stroke="#ffffff" '
                f'stroke-width="{side / 256 * ICON_BORDER_WIDTH:g}" stroke-linejoin="round"/>')
    body.append(f'<g transform="translate({side * left:g} {side * top:g}) scale({side * pin_side / 512:g}) '
                f'rotate(45 256 256)">' + "".join(pin_body) + "</g>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{side}" height="{side}" '
            f'viewBox="0 0 {side} {side}">\n<defs>' + "\n".join(defs) + "</defs>\n"
            '<g clip-path="url(#tile-clip)">\n' + "\n".join(body) + "\n</g>\n</svg>\n")


def svg_likeness(path, png):
    """How far the SVG, drawn at the PNG's size by librsvg, is from the PNG: the mean
    difference of the colour channels over white, and the pixels that differ by more than 32."""
    drawn = subprocess.run(["rsvg-convert", "-w", str(png.width), "-h", str(png.height), str(path)],
                           check=True, capture_output=True).stdout
    on_white = [numpy.asarray(Image.alpha_composite(Image.new("RGBA", png.size, (255,) * 4),
                                                    image.convert("RGBA")), dtype=float)[:, :, :3]
                for image in (Image.open(io.BytesIO(drawn)), png)]
    difference = numpy.abs(on_white[0] - on_white[1])
    return (f"drawn at {png.width} px: mean difference {difference.mean():.1f}/255 from the PNG, "
            f"{(difference.max(axis=2) > 32).mean():.1%} of pixels off by more than 32")


def make_icons():
    folder = ASSETS / "icons"
    folder.mkdir(exist_ok=True)
    images = {}
    for size in ICON_SIZES:
        image = icon_picture(size)
        path = folder / f"mapvale-{size}.png"
        image.save(path, optimize=True)
        report(path, image)
        images[size] = image
    path = folder / "mapvale.svg"
    path.write_text(icon_svg(), encoding="utf-8")
    print(f"  {'icons/mapvale.svg':28s} 256 x 256  SVG   {path.stat().st_size:7d} bytes  "
          f"{svg_likeness(path, images[256])}")
    path = ASSETS / "mapvale.ico"
    icofile.write_ico(path, [images[size] for size in ICO_SIZES])
    print(f"  {'mapvale.ico':28s} images 32, 48, 128 (bitmaps), 256 (PNG)"
          f" {path.stat().st_size:7d} bytes")


# ---------------------------------------------------------------- hand cursor

HAND = [
    ".....XX...........",
    "....XooX..........",
    "....XooX..........",
    "....XooX..........",
    "....XooX..........",
    "....XooXXX........",
    "....XooXooXXX.....",
    "....XooXooXooXX...",
    "....XooXooXooXoX..",
    ".XX.XooXooXooXooX.",
    "XooXXooXooXooXooX.",
    "XoooXoooooooooooX.",
    ".XooXoooooooooooX.",
    ".XoooooooooooooX..",
    "..XooooooooooooX..",
    "..XooooooooooooX..",
    "...XooooooooooX...",
    "...XooooooooooX...",
    "....XooooooooX....",
    "....XooooooooX....",
    "....XXXXXXXXXX....",
]
HAND_TIP = (5, 0)  # the top of the index finger in the drawing above


def make_cursor():
    ox, oy = 2, 1
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    shape = Image.new("L", (32, 32), 0)
    for y, row in enumerate(HAND):
        for x, ch in enumerate(row):
            if ch != ".":
                shape.putpixel((ox + x, oy + y), 255)
    # a faint shadow down and to the right, then the hand itself
    shadow = Image.new("L", (32, 32), 0)
    shadow.paste(shape, (1, 1))
    shadow = shadow.point(lambda a: a * 70 // 255)
    image.paste((0, 0, 0, 255), (0, 0), shadow)
    for y, row in enumerate(HAND):
        for x, ch in enumerate(row):
            if ch == "X":
                image.putpixel((ox + x, oy + y), (0, 0, 0, 255))
            elif ch == "o":
                image.putpixel((ox + x, oy + y), (255, 255, 255, 255))
    hotspot = (ox + HAND_TIP[0], oy + HAND_TIP[1])
    path = ASSETS / "HAND-M.CUR"
    icofile.write_cur(path, image, hotspot)
    report(path, image, f"type 2, hotspot {hotspot}")


# ---------------------------------------------------------------- splash

def make_splash():
    width, height, strip = 480, 320, 40
    scale = 2
    big = Image.new("RGBA", (width * scale, height * scale), (255, 255, 255, 255))
    top = (height - strip) * scale
    big.paste(vertical_gradient((width * scale, top), PANEL_STOPS), (0, 0))
    # a soft light behind the continent
    glow = Image.new("L", big.size, 0)
    ImageDraw.Draw(glow).ellipse((250 * scale, 20 * scale, 470 * scale, 250 * scale), fill=90)
    glow = glow.filter(ImageFilter.GaussianBlur(40 * scale))
    glow.paste(0, (0, top, big.width, big.height))
    big.paste((140, 190, 255, 255), (0, 0), glow)
    # the map with a drop shadow
    map_box = (262, 22, 196, 236)
    africa_img = africa.draw_map((width, height), map_box, MAP_PALETTE,
                                 border=(255, 255, 255, 255), border_width=0.9,
                                 coast=(8, 30, 80, 255), coast_width=0.6, scale=6)
    africa_img = africa_img.resize(big.size, Image.LANCZOS)
    shadow = africa_img.getchannel("A").filter(ImageFilter.GaussianBlur(3 * scale))
    big.paste((0, 12, 45, 255), (3 * scale, 4 * scale), shadow.point(lambda a: a * 110 // 255))
    big.alpha_composite(africa_img)
    pin = pin_picture(46 * scale)
    big.alpha_composite(pin, (322 * scale, 64 * scale))
    # the name and the line about the game
    draw = ImageDraw.Draw(big)
    title = ImageFont.truetype(str(FONTS / "LiberationSans-Bold.ttf"), 52 * scale)
    line = ImageFont.truetype(str(FONTS / "LiberationSans-Regular.ttf"), 17 * scale)
    small = ImageFont.truetype(str(FONTS / "LiberationSans-Bold.ttf"), 12 * scale)
    x = 26 * scale
    draw.text((x + 2 * scale, 92 * scale + 3 * scale), "Mapvale", font=title,
              fill=(5, 20, 55, 140), anchor="ls")
    draw.text((x, 92 * scale), "Mapvale", font=title, fill=(255, 255, 255, 255), anchor="ls")
    draw.line((x, 112 * scale, x + 64 * scale, 112 * scale), fill=(246, 196, 72, 255),
              width=3 * scale)
    for i, text in enumerate(["Learn the countries", "of Africa: drag each name", "to its place on the map."]):
        draw.text((x, (142 + 24 * i) * scale), text, font=line, fill=(235, 243, 255, 255),
                  anchor="ls")
    draw.text((x, 254 * scale), "48 COUNTRIES", font=small, fill=(246, 196, 72, 255), anchor="ls")
    image = big.resize((width, height), Image.LANCZOS).convert("RGB")
    folder = ASSETS / "Splash"
    folder.mkdir(exist_ok=True)
    path = folder / "splash.png"
    image.save(path, optimize=True)
    report(path, image, f"bottom {strip} px left white for the check box")


if __name__ == "__main__":
    print("pictures:")
    make_panel()
    make_pushpin()
    make_icons()
    make_cursor()
    make_splash()

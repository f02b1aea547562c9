#!/usr/bin/python3
"""Draws Mapvale's pictures from scratch: the panel background strip, the push-pin drag
picture, the application icon (ICO + PNGs), the hand cursor and the splash picture.

Usage: pictures.py ASSETS_DIR FONTS_DIR
Prints one line per file with the measures that show it is right.
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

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

    def shaded(mask, top, mid, bottom, half):
        # light from above: a lit upper edge, a bright band, a deep shadowed underside
        stops = [(0.0, top), (0.30, lerp(top, mid, 0.3)), (0.55, mid), (1.0, bottom)]
        lines = Image.new("RGBA", (1, big))
        for y in range(big):
            t = (y - (cy - half * u)) / (2 * half * u)
            lines.putpixel((0, y), gradient_colour(stops, min(1, max(0, t))) + (255,))
        grad = lines.resize(canvas.size, Image.NEAREST)
        canvas.paste(grad, (0, 0), mask)

    outline = (10, 30, 80)
    light, mid, dark = (150, 200, 255), (36, 110, 225), (12, 46, 130)
    # needle: steel, tapering to a point
    needle = Image.new("L", canvas.size, 0)
    ImageDraw.Draw(needle).polygon([(300 * u, cy - 13 * u), (440 * u, cy - 11 * u),
                                    (500 * u, cy), (440 * u, cy + 11 * u),
                                    (300 * u, cy + 13 * u)], fill=255)
    needle_outline = needle.filter(ImageFilter.MaxFilter(2 * int(6 * u) + 1))
    canvas.paste((70, 76, 90, 255), (0, 0), needle_outline)
    shaded(needle, (235, 238, 245), (170, 176, 190), (95, 100, 115), 13)

    pieces = [part(18, 96, 118, 118, radius=26),    # grip
              part(92, 250, 66, 50),                 # tapered body
              part(244, 304, 100, 100, radius=18)]   # collar
    halves = [118, 66, 100]
    union = Image.new("L", canvas.size, 0)
    for mask in pieces:
        union.paste(255, (0, 0), mask)
    ring = union.filter(ImageFilter.MaxFilter(2 * int(7 * u) + 1))
    canvas.paste(outline + (255,), (0, 0), ring)
    for mask, half in zip(pieces, halves):
        shaded(mask, light, mid, dark, half)
    # a soft gloss on the grip and collar
    gloss = Image.new("L", canvas.size, 0)
    g = ImageDraw.Draw(gloss)
    g.rounded_rectangle((30 * u, cy - 96 * u, 84 * u, cy - 62 * u), radius=14 * u, fill=150)
    g.rounded_rectangle((254 * u, cy - 82 * u, 294 * u, cy - 56 * u), radius=10 * u, fill=120)
    gloss = gloss.filter(ImageFilter.GaussianBlur(6 * u))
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

def icon_picture(size):
    scale = 4
    big = size * scale
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    inset = max(1, round(big * 0.03))
    radius = big * 0.2
    # tile: the panel's blues with a thin darker rim
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((inset, inset, big - inset - 1, big - inset - 1),
                                           radius=radius, fill=255)
    rim = vertical_gradient((big, big), [(0, (20, 60, 130)), (1, (6, 24, 64))])
    image.paste(rim, (0, 0), mask)
    inner = mask.filter(ImageFilter.MinFilter(2 * max(1, big // 64) + 1))
    image.paste(vertical_gradient((big, big), [(0, (88, 152, 232)), (0.5, (38, 96, 184)),
                                               (1, (16, 52, 118))]), (0, 0), inner)
    # the continent
    small = size <= 48
    box = (0.14, 0.10, 0.72, 0.80)
    africa_img = africa.draw_map(
        (big, big), tuple(v * big for v in box), MAP_PALETTE,
        border=(255, 255, 255, 255) if not small else (255, 255, 255, 0),
        border_width=0 if small else big / 256 * 1.6,
        solid=(246, 196, 72, 255) if small else None,
        coast=(8, 30, 80, 200), coast_width=big / 256 * (3 if small else 2.2), scale=2)
    shadow = africa_img.getchannel("A").filter(ImageFilter.GaussianBlur(big / 80))
    image.paste((0, 10, 40, 150), (round(big * 0.012), round(big * 0.02)),
                Image.composite(shadow, Image.new("L", shadow.size, 0), inner))
    image.alpha_composite(africa_img)
    # a push-pin stuck in the middle of the continent, head up-left
    pin_size = round(big * 0.48)
    pin = pin_picture(pin_size)
    image.alpha_composite(pin, (round(big * 0.30), round(big * 0.15)))
    # keep everything inside the rounded tile
    out = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    out.paste(image, (0, 0), mask)
    return out.resize((size, size), Image.LANCZOS)


def make_icons():
    folder = ASSETS / "icons"
    folder.mkdir(exist_ok=True)
    images = []
    for size in (32, 48, 128, 256):
        image = icon_picture(size)
        path = folder / f"mapvale-{size}.png"
        image.save(path, optimize=True)
        report(path, image)
        images.append(image)
    path = ASSETS / "mapvale.ico"
    icofile.write_ico(path, images)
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

"""Draws small pictures of Africa from the Natural Earth country outlines (public domain).

The outlines are plain longitude/latitude; near the equator a plate carree projection keeps
the continent's familiar shape, so x is longitude and y is minus latitude.  Neighbouring
countries get different colours: the countries are rasterised once, pairs that touch are
read off the raster, and a greedy colouring (largest first) picks from the palette.
"""

import functools
import json
from pathlib import Path

import numpy

from PIL import Image, ImageDraw

GEOJSON = Path(__file__).resolve().parent.parent / "data" / "naturalearth" / "countries50m_africa.geojson"

# Mainland Africa and Madagascar as Natural Earth names them; the small island states are
# left out because they vanish at icon and splash sizes.
AFRICA = {
    "Algeria", "Angola", "Benin", "Botswana", "Burkina Faso", "Burundi", "Cameroon",
    "Central African Rep.", "Chad", "Congo", "Dem. Rep. Congo", "Côte d'Ivoire", "Djibouti",
    "Egypt", "Eq. Guinea", "Eritrea", "eSwatini", "Ethiopia", "Gabon", "Gambia", "Ghana",
    "Guinea", "Guinea-Bissau", "Kenya", "Lesotho", "Liberia", "Libya", "Madagascar", "Malawi",
    "Mali", "Mauritania", "Morocco", "Mozambique", "Namibia", "Niger", "Nigeria", "Rwanda",
    "Senegal", "Sierra Leone", "Somalia", "Somaliland", "S. Sudan", "South Africa", "Sudan",
    "Tanzania", "Togo", "Tunisia", "Uganda", "W. Sahara", "Zambia", "Zimbabwe",
}


@functools.lru_cache(maxsize=None)
def load_countries():
    """{name: [ring, ...]} with each ring a list of (lon, lat), outer rings only."""
    data = json.loads(GEOJSON.read_text(encoding="utf-8"))
    countries = {}
    for feature in data["features"]:
        name = feature["properties"]["name"]
        if name not in AFRICA:
            continue
        geometry = feature["geometry"]
        polygons = geometry["coordinates"]
        if geometry["type"] == "Polygon":
            polygons = [polygons]
        rings = [polygon[0] for polygon in polygons]
        # drop specks (tiny islands) that only add noise at these sizes
        rings = [r for r in rings if _ring_area(r) > 0.05]
        countries.setdefault(name, []).extend(rings)
    missing = AFRICA - countries.keys()
    if missing:
        raise SystemExit(f"outline data lacks: {sorted(missing)}")
    return countries


def _ring_area(ring):
    area = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        area += x0 * y1 - x1 * y0
    return abs(area) / 2


def bounds(countries):
    xs = [p[0] for rings in countries.values() for r in rings for p in r]
    ys = [p[1] for rings in countries.values() for r in rings for p in r]
    return min(xs), min(ys), max(xs), max(ys)


class Projection:
    """Fits the continent into a box (left, top, width, height) in pixels, keeping its shape."""

    def __init__(self, countries, box):
        lon0, lat0, lon1, lat1 = bounds(countries)
        left, top, width, height = box
        self.scale = min(width / (lon1 - lon0), height / (lat1 - lat0))
        self.x0 = left + (width - (lon1 - lon0) * self.scale) / 2 - lon0 * self.scale
        self.y0 = top + (height - (lat1 - lat0) * self.scale) / 2 + lat1 * self.scale

    def __call__(self, lon, lat):
        return self.x0 + lon * self.scale, self.y0 - lat * self.scale

    def ring(self, ring):
        return [self(lon, lat) for lon, lat in ring]


def neighbours(countries):
    """Pairs of country names whose outlines touch, read off a coarse raster."""
    names = sorted(countries)
    size = 900
    proj = Projection(countries, (0, 0, size, size))
    raster = Image.new("I", (size, size), 0)
    draw = ImageDraw.Draw(raster)
    for index, name in enumerate(names, start=1):
        for ring in countries[name]:
            draw.polygon(proj.ring(ring), fill=index)
    labels = numpy.asarray(raster, dtype=numpy.int32)
    pairs = set()
    # two pixels apart, so that a one-pixel gap along a border still counts as touching
    for a, b in ((labels[:, :-2], labels[:, 2:]), (labels[:-2, :], labels[2:, :])):
        touch = (a != 0) & (b != 0) & (a != b)
        for i, j in set(zip(a[touch].tolist(), b[touch].tolist())):
            pairs.add(frozenset((names[i - 1], names[j - 1])))
    return pairs


@functools.lru_cache(maxsize=None)
def colouring(palette_size):
    """{name: colour index} such that touching countries differ."""
    countries = load_countries()
    touching = neighbours(countries)
    degree = {n: sum(1 for p in touching if n in p) for n in countries}
    colour = {}
    for name in sorted(countries, key=lambda n: (-degree[n], n)):
        used = {colour[o] for p in touching if name in p for o in p if o != name and o in colour}
        free = [c for c in range(palette_size) if c not in used]
        if not free:
            raise SystemExit(f"palette too small for {name}")
        # spread the colours: take the least used of the free ones
        colour[name] = min(free, key=lambda c: (sum(1 for v in colour.values() if v == c), c))
    return colour


def draw_map(size, box, palette, border, border_width, scale=4, solid=None, coast=None,
             coast_width=0):
    """An RGBA picture of `size` with the continent fitted into `box`.

    Countries are filled from `palette` (or all with `solid`), separated by `border` lines;
    `coast` draws an outline around the whole continent.  Drawn `scale` times larger and
    reduced for smooth edges.
    """
    countries = load_countries()
    big = (size[0] * scale, size[1] * scale)
    box = tuple(v * scale for v in box)
    proj = Projection(countries, box)
    image = Image.new("RGBA", big, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if coast is not None and coast_width:
        for rings in countries.values():
            for ring in rings:
                points = proj.ring(ring)
                draw.line(points + points[:1], fill=coast, width=int(coast_width * scale * 2),
                          joint="curve")
    colours = colouring(len(palette)) if solid is None else None
    for name, rings in countries.items():
        fill = solid if solid is not None else palette[colours[name]]
        for ring in rings:
            draw.polygon(proj.ring(ring), fill=fill)
    if border_width:
        for rings in countries.values():
            for ring in rings:
                points = proj.ring(ring)
                draw.line(points + points[:1], fill=border, width=max(1, int(border_width * scale)),
                          joint="curve")
    return image.resize(size, Image.LANCZOS)

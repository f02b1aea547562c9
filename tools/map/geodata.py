"""Natural Earth countries and lakes as the quiz draws them, projected and rasterised.

The quiz map shows South Sudan as part of Sudan, Eritrea as part of Ethiopia, Somaliland as part
of Somalia, all of Western Sahara (everything of Morocco south of 27 deg 40 min N) on its own,
and Eswatini under the name "Swaziland". Islands of quiz countries (not connected to any other
quiz country) and every country outside the quiz are drawn as neutral land.
"""
import json
import math
import pathlib

import numpy as np
from PIL import Image, ImageDraw
from shapely.geometry import shape, box, Polygon, MultiPolygon
from shapely.ops import unary_union

DATA = pathlib.Path(__file__).resolve().parents[1] / "data" / "naturalearth"

# Natural Earth name -> quiz name (names not listed are the same in both)
RENAME = {
    "Central African Rep.": "Central African Rep",
    "Dem. Rep. Congo": "Democratic Republic of Congo",
    "Eq. Guinea": "Equatorial Guinea",
    "Guinea-Bissau": "Guinea Bissau",
    "eSwatini": "Swaziland",
    "W. Sahara": "Western Sahara",
    "S. Sudan": "Sudan",
    "Eritrea": "Ethiopia",
    "Somaliland": "Somalia",
}
WESTERN_SAHARA_NORTH = 27.0 + 40.0 / 60.0
BLUE_LAKES = ("Lake Tanganyika", "Lake Malawi", "Lake Victoria")

OTHER_LAND = 100  # label of neutral land in the rasters
LAKE = 101        # label of the drawn lakes

LON0 = 17.0  # central meridian
CLIP = (-32.0, -44.0, 68.0, 52.0)  # lon/lat window kept for the picture


def winkel_tripel(lon, lat):
    """Winkel tripel projection (radians of the sphere), x east, y north."""
    lam = np.radians(np.asarray(lon, float) - LON0)
    phi = np.radians(np.asarray(lat, float))
    phi1 = math.acos(2.0 / math.pi)
    alpha = np.arccos(np.cos(phi) * np.cos(lam / 2.0))
    sinc = np.where(alpha < 1e-12, 1.0, np.sin(alpha) / np.where(alpha < 1e-12, 1.0, alpha))
    x = 0.5 * (lam * math.cos(phi1) + 2.0 * np.cos(phi) * np.sin(lam / 2.0) / sinc)
    y = 0.5 * (phi + np.sin(phi) / sinc)
    return x, y


def _polys(g):
    if g.is_empty:
        return []
    if isinstance(g, Polygon):
        parts = [g]
    elif isinstance(g, MultiPolygon):
        parts = list(g.geoms)
    else:
        parts = [p for p in getattr(g, "geoms", []) if isinstance(p, Polygon)]
    # slivers left where a ring crossing the date line meets the clipping window
    def real(p):
        w, h = p.bounds[2] - p.bounds[0], p.bounds[3] - p.bounds[1]
        return p.area > 1e-5 and min(w, h) > 0.02 and w < 100 * h
    return [p for p in parts if real(p)]


def load(quiz_names):
    """Returns (countries: name -> list of lon/lat polygons, other: list, lakes: list)."""
    feats = json.loads((DATA / "countries50m_africa.geojson").read_text())["features"]
    window = box(*CLIP)
    geoms = {}
    for f in feats:
        name = RENAME.get(f["properties"]["name"], f["properties"]["name"])
        g = shape(f["geometry"]).buffer(0).intersection(window)
        geoms.setdefault(name, []).append(g)
    geoms = {n: unary_union(gs) for n, gs in geoms.items()}
    south = box(-40, -90, 80, WESTERN_SAHARA_NORTH)
    moved = geoms["Morocco"].intersection(south)
    geoms["Morocco"] = geoms["Morocco"].difference(south)
    geoms["Western Sahara"] = unary_union([geoms["Western Sahara"], moved])
    missing = [n for n in quiz_names if n not in geoms]
    assert not missing, missing
    quiz = {n: geoms[n] for n in quiz_names}
    other = [p for n, g in geoms.items() if n not in quiz for p in _polys(g)]
    # islands of quiz countries become neutral land; the mainland and exclaves stay
    countries = {}
    for n, g in quiz.items():
        parts = sorted(_polys(g), key=lambda p: -p.area)
        keep = [parts[0]]
        for p in parts[1:]:
            grown = p.buffer(0.02)
            if any(grown.intersects(q) for m, q in quiz.items() if m != n):
                keep.append(p)
            else:
                other.append(p)
        countries[n] = keep
    lakes = []
    for f in json.loads((DATA / "lakes50m_africa.geojson").read_text())["features"]:
        if f["properties"]["name"].split(":")[0] in BLUE_LAKES:
            lakes.extend(_polys(shape(f["geometry"]).buffer(0)))
    return countries, other, lakes


class Raster:
    """A label raster of the projected map: pixel (col, row) = (x - x0) * s, (y0 - y) * s."""

    def __init__(self, scale):
        x0, _ = winkel_tripel(CLIP[0], 0.0)
        x1, _ = winkel_tripel(CLIP[2], 0.0)
        _, y0 = winkel_tripel(LON0, CLIP[3])
        _, y1 = winkel_tripel(LON0, CLIP[1])
        self.x0, self.y0, self.s = float(x0), float(y0), scale
        self.width = int(math.ceil((float(x1) - self.x0) * scale))
        self.height = int(math.ceil((self.y0 - float(y1)) * scale))

    def to_px(self, lon, lat):
        x, y = winkel_tripel(lon, lat)
        return (x - self.x0) * self.s, (self.y0 - y) * self.s

    def _draw(self, draw, poly, value):
        def ring(r):
            lon, lat = np.asarray(r.coords).T
            u, v = self.to_px(lon, lat)
            return list(zip(u.tolist(), v.tolist()))
        # holes are lakes or enclosed countries: lakes take the country's colour unless
        # drawn on their own, enclosed countries are drawn later on top
        draw.polygon(ring(poly.exterior), fill=value)

    def render(self, countries, other, lakes, slot_of, leave_out=()):
        """uint8 labels: slot + 1 for quiz countries, OTHER_LAND, LAKE, 0 for sea."""
        img = Image.new("L", (self.width, self.height), 0)
        draw = ImageDraw.Draw(img)
        for p in other:
            self._draw(draw, p, OTHER_LAND)
        order = sorted(countries, key=lambda n: -sum(p.area for p in countries[n]))
        for n in order:
            if n in leave_out:
                continue
            for p in countries[n]:
                self._draw(draw, p, slot_of[n] + 1)
        for p in lakes:
            self._draw(draw, p, LAKE)
        out = np.asarray(img).copy()
        # pixels pulled back from beyond the raster read its edge: keep the edge sea
        out[[0, 1, -2, -1], :] = 0
        out[:, [0, 1, -2, -1]] = 0
        return out

    def render_one(self, polys, value=1):
        img = Image.new("L", (self.width, self.height), 0)
        draw = ImageDraw.Draw(img)
        for p in polys:
            self._draw(draw, p, value)
        return np.asarray(img).copy()

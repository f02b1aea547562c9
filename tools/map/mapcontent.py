"""Reads the fixed map tables from content/MapContent.{h,cpp} and measures how well a
country mask fits them.

The tables in the C++ source are the single source of truth: the drop rectangles, the answer
slots, the leader lines and the placement of the map picture are parsed from there.

Mask encoding: one byte per pixel, slot + 1 for the pixels of quiz country `slot`
(1..48), 0 for everything else (sea, lakes, other land). Pixel (i, j) of a mask W x H wide
covers Twips x in [left + i*w/W, left + (i+1)*w/W) of the map picture's rectangle, and its
centre is the point the measures test.
"""
import pathlib
import re

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[2]

_INT = r"(-?\d+)"


def _block(text, name):
    return text.split(name + "{{", 1)[1].split("}};", 1)[0]


def load_tables(root=ROOT):
    cpp = (root / "content" / "MapContent.cpp").read_text(encoding="utf-8")
    hdr = (root / "content" / "MapContent.h").read_text(encoding="utf-8")
    regions = []
    for m in re.finditer(r'\{\s*(\d+),\s*u"([^"]+)",\s*\{\s*' + r",\s*".join([_INT] * 4) + r"\s*\}\s*\}",
                         _block(cpp, "kRegions")):
        i, tag, l, t, w, h = m.groups()
        regions.append({"index": int(i), "tag": tag, "rect": (int(l), int(t), int(w), int(h))})
    countries = []
    for m in re.finditer(r'\{\s*(\d+),\s*u"([^"]+)",\s*(\d+),\s*(\d+),\s*\{\s*' + r",\s*".join([_INT] * 4)
                         + r"\s*\},\s*(\d+)\s*\}", _block(cpp, "kCountries")):
        s, name, first, last, l, t, w, h, line = m.groups()
        countries.append({"slot": int(s), "name": name, "first": int(first), "last": int(last),
                          "slotRect": (int(l), int(t), int(w), int(h)), "leaderLine": int(line)})
    lines = []
    for m in re.finditer(r'\{\s*(\d+),\s*u"([^"]+)",\s*(\d+),\s*\{\s*' + _INT + r",\s*" + _INT
                         + r"\s*\},\s*\{\s*" + _INT + r",\s*" + _INT + r"\s*\},\s*LineEnd::(First|Second)\s*\}",
                         _block(cpp, "kLeaderLines")):
        n, country, slot, x1, y1, x2, y2, end = m.groups()
        p1, p2 = (int(x1), int(y1)), (int(x2), int(y2))
        lines.append({"number": int(n), "country": country, "slot": int(slot), "p1": p1, "p2": p2,
                      "countryEnd": p1 if end == "First" else p2, "slotEnd": p2 if end == "First" else p1})
    m = re.search(r"kMapPicture\{\s*" + r",\s*".join([_INT] * 4) + r"\s*\}", hdr)
    picture = tuple(int(v) for v in m.groups())
    assert len(regions) == 156 and len(countries) == 48 and len(lines) == 15, \
        (len(regions), len(countries), len(lines))
    slot_of = {c["name"]: c["slot"] for c in countries}
    for r in regions:
        r["slot"] = slot_of[r["tag"]]
    return {"regions": regions, "countries": countries, "lines": lines, "picture": picture}


def pixel_centres(picture, width, height):
    """Twips coordinates of the pixel centres of a width x height picture on the map rectangle."""
    left, top, w, h = picture
    xs = left + (np.arange(width) + 0.5) * w / width
    ys = top + (np.arange(height) + 0.5) * h / height
    return xs, ys


def topmost_slot_grid(tables, xs, ys):
    """For every point of the grid xs x ys: slot + 1 of the country whose drop region receives a
    drop there (the highest-indexed region containing the point), or 0 where none does."""
    out = np.zeros((len(ys), len(xs)), np.int16)
    for r in sorted(tables["regions"], key=lambda r: r["index"]):
        l, t, w, h = r["rect"]
        cols = (xs >= l) & (xs < l + w)
        rows = (ys >= t) & (ys < t + h)
        out[np.ix_(rows, cols)] = r["slot"] + 1
    return out


def twips_to_pixel(picture, width, height, x, y):
    left, top, w, h = picture
    return int((x - left) * width // w), int((y - top) * height // h)


def measure(tables, mask):
    """All fit measures of a country mask (numpy array, slot + 1 per pixel, 0 elsewhere)."""
    height, width = mask.shape
    pic = tables["picture"]
    xs, ys = pixel_centres(pic, width, height)
    top = topmost_slot_grid(tables, xs, ys)
    res = {}
    on_own = total = 0
    per_region = []
    for r in tables["regions"]:
        l, t, w, h = r["rect"]
        cols = (xs >= l) & (xs < l + w)
        rows = (ys >= t) & (ys < t + h)
        sub = mask[np.ix_(rows, cols)]
        n = sub.size
        k = int((sub == r["slot"] + 1).sum())
        on_own += k
        total += n
        per_region.append((r["index"], r["tag"], k / n if n else 0.0))
    res["coverage"] = on_own / total
    res["regions"] = per_region
    per_country = {}
    right_all = area_all = 0
    for c in tables["countries"]:
        v = c["slot"] + 1
        drawn = mask == v
        area = int(drawn.sum())
        right = int((drawn & (top == v)).sum())
        wrong = int((drawn & (top != v) & (top != 0)).sum())
        per_country[c["name"]] = {"area": area, "accuracy": right / area if area else 0.0,
                                  "falseWrong": wrong / area if area else 1.0}
        right_all += right
        area_all += area
    res["countries"] = per_country
    res["accuracy"] = right_all / area_all
    name_slot = {c["name"]: c["slot"] for c in tables["countries"]}
    ends = []
    for ln in tables["lines"]:
        i, j = twips_to_pixel(pic, width, height, *ln["countryEnd"])
        ok = 0 <= i < width and 0 <= j < height and mask[j, i] == name_slot[ln["country"]] + 1
        ends.append((ln["country"], bool(ok)))
    res["lineEnds"] = ends
    # a slot centre counts when its country lies within 10 logical pixels (150 Twips)
    rad_x = 150 * width / pic[2]
    rad_y = 150 * height / pic[3]
    slots = []
    for c in tables["countries"]:
        if c["leaderLine"]:
            continue
        l, t, w, h = c["slotRect"]
        i, j = twips_to_pixel(pic, width, height, l + w / 2, t + h / 2)
        jj, ii = np.ogrid[:height, :width]
        near = ((ii - i) / rad_x) ** 2 + ((jj - j) / rad_y) ** 2 <= 1.0
        slots.append((c["name"], bool(mask[j, i] == c["slot"] + 1), bool((mask[near] == c["slot"] + 1).any())))
    res["slotCentres"] = slots
    return res


def report(res):
    lines = []
    lines.append(f"coverage (rectangle area on its own country): {100 * res['coverage']:.1f} %")
    lines.append(f"drop accuracy (drawn area judged right):      {100 * res['accuracy']:.1f} %")
    cs = res["countries"]
    worst = min(cs, key=lambda n: cs[n]["accuracy"])
    worst_fw = max(cs, key=lambda n: cs[n]["falseWrong"])
    lines.append(f"worst country accuracy: {100 * cs[worst]['accuracy']:.1f} % ({worst})")
    lines.append(f"worst false wrong:      {100 * cs[worst_fw]['falseWrong']:.1f} % ({worst_fw})")
    ok_ends = sum(ok for _n, ok in res["lineEnds"])
    lines.append(f"leader-line ends on their country: {ok_ends} of {len(res['lineEnds'])}"
                 + "".join(f" [miss: {n}]" for n, ok in res["lineEnds"] if not ok))
    on = sum(ok for _n, ok, _near in res["slotCentres"])
    near = sum(nr for _n, _ok, nr in res["slotCentres"])
    lines.append(f"slot centres on their country: {on} of {len(res['slotCentres'])}, "
                 f"within 10 px: {near} of {len(res['slotCentres'])}"
                 + "".join(f" [miss: {n}]" for n, _ok, nr in res["slotCentres"] if not nr))
    low = [(i, t, f) for i, t, f in res["regions"] if f < 0.6]
    lines.append(f"rectangles under 60 % on their country: {len(low)}")
    lines.append("per country: accuracy / false wrong")
    for n in sorted(cs, key=lambda n: cs[n]["accuracy"]):
        lines.append(f"  {n:30s} {100 * cs[n]['accuracy']:5.1f} % {100 * cs[n]['falseWrong']:5.1f} %")
    return "\n".join(lines)

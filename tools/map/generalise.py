"""The last, local touches of the map, made at the picture's own resolution.

The warp moves whole regions smoothly and cannot make a border follow a rectangle's edge
for the last few pixels. Like the hand generalisation of a school atlas, these steps move
borders and coasts by a few pixels at most, so that a drop anywhere on a drawn country is
judged against that country:

1. a border moves onto the edge of the rectangle that judges a drop there, where that
   rectangle's country is drawn no more than BORDER_REACH pixels away;
2. land that no rectangle covers gives way to the sea along the coast (COAST_REACH pixels);
3. the hair-thin slits the rectangles leave between two countries are drawn as the border
   line itself (thin_slits keeps that line as thin as the others in the finer drawing);
4. a country that still has much land under no rectangle hands the land along its borders
   to neighbours that can spare the accuracy;
5. a coast grows a small cape towards an answer slot written just off its country.

All steps work on a label raster (slot + 1 for quiz countries, geodata's codes otherwise).
"""
import numpy as np
import scipy.ndimage as ndi

# Distances are in pixels of the 1150 x 1452 picture: two pixels make one logical pixel.
BORDER = 102          # label of border line drawn where a slit between rectangles lies
BORDER_REACH = 5.0    # pixels a border may move onto a rectangle's edge
WHOLE_REACH = 2.0     # the same for the small countries and Madagascar, placed whole
COAST_REACH = 3.0     # pixels a coast may recede where no rectangle covers it
SLIT = 3              # slits narrower than this many pixels become border line
BALANCE_REACH = 8.0   # pixels of a poorly covered country a neighbour may take over
BALANCE_GOAL = 0.905  # accuracy each country is brought up to, where its neighbours allow
FRAGMENT = 40         # pieces of a country smaller than this (pixels) left behind are merged
CAPE_RADIUS = 14      # pixels around the coast point nearest an answer slot that may grow
CAPE_STEPS = 6        # at most this many pixels of growth


def is_quiz(lab):
    return (lab >= 1) & (lab <= 48)


def snap_borders(lab, top, keep, whole):
    """Step 1. Distances are taken on the labels before any change, so the order of the
    countries does not matter. The countries in `whole` were placed as whole shapes, each
    filling its rectangles: they grow less far, so that they keep their outline."""
    out = lab.copy()
    quiz = is_quiz(lab)
    # between two such countries the border moves as far as anywhere else
    placed = np.isin(lab, list(whole))
    for v in np.unique(top[top > 0]):
        dist = ndi.distance_transform_edt(lab != v)
        near = dist <= BORDER_REACH
        if v in whole:
            near &= placed | (dist <= WHOLE_REACH)
        out[quiz & near & (top == v) & (lab != v) & ~keep] = v
    return out


def merge_fragments(before, after, keep):
    """Small pieces of a country cut off by the border moves join the neighbour around them;
    the country's own small parts (islands, exclaves) are left alone."""
    out = after.copy()
    for v in range(1, 49):
        pieces, n = ndi.label(after == v)
        if n < 2:
            continue
        sizes = ndi.sum(np.ones_like(pieces), pieces, np.arange(1, n + 1))
        old, _m = ndi.label(before == v)
        for k in np.nonzero(sizes < FRAGMENT)[0] + 1:
            piece = pieces == k
            # a piece that was a part of its own before (an island) stays
            parts = np.unique(old[piece])
            if len(parts) == 1 and parts[0] > 0 and (old == parts[0]).sum() == piece.sum():
                continue
            if (piece & keep).any():
                continue
            ring = ndi.binary_dilation(piece) & ~piece & is_quiz(after)
            if ring.any():
                vals, counts = np.unique(after[ring], return_counts=True)
                out[piece] = vals[counts.argmax()]
    return out


def trim_coasts(lab, top, keep):
    """Step 2: quiz land under no rectangle within COAST_REACH pixels of the sea becomes sea
    (the lakes are not sea: their shores stay)."""
    sea = lab == 0
    near = ndi.distance_transform_edt(~sea) <= COAST_REACH
    out = lab.copy()
    out[is_quiz(lab) & (top == 0) & near & ~keep] = 0
    return out


def draw_slits(lab, top, keep):
    """Step 3: land under no rectangle in strips narrower than SLIT pixels, next to a border."""
    bare = is_quiz(lab) & (top == 0) & ~keep
    slit = bare & ~ndi.binary_opening(bare, structure=np.ones((SLIT, SLIT), bool))
    # two different countries within two pixels: the slit runs along a border
    q = np.where(is_quiz(lab), lab, 0).astype(np.int16)
    hi = ndi.maximum_filter(q, size=5)
    lo = ndi.minimum_filter(np.where(q > 0, q, 999), size=5)
    out = lab.copy()
    out[slit & (hi != lo) & (lo != 999)] = BORDER
    return out


def accuracy(lab, top):
    """For every country: (pixels where a drop is judged against it, pixels drawn)."""
    acc = {}
    for v in range(1, 49):
        drawn = lab == v
        area = int(drawn.sum())
        right = int((drawn & (top == v)).sum())
        acc[v] = (right, area)
    return acc


def balance(lab, top, keep):
    """Step 4: uncovered land of the countries below BALANCE_GOAL goes, nearest to the
    border first, to neighbours whose accuracy stays at or above the goal."""
    out = lab.copy()
    acc = accuracy(out, top)
    quiz = is_quiz(out)
    order = sorted(acc, key=lambda v: acc[v][0] / max(acc[v][1], 1))
    for a in order:
        right, area = acc[a]
        if area == 0 or right / area >= BALANCE_GOAL:
            continue
        others = quiz & (out != a)
        dist, (iy, ix) = ndi.distance_transform_edt(~others, return_indices=True)
        cand = (out == a) & (top == 0) & (dist <= BALANCE_REACH) & ~keep
        ys, xs = np.nonzero(cand)
        if len(ys) == 0:
            continue
        to = out[iy[ys, xs], ix[ys, xs]]
        d = dist[ys, xs]
        for k in np.argsort(d, kind="stable"):
            if right / area >= BALANCE_GOAL:
                break
            b = int(to[k])
            rb, ab = acc[b]
            if rb / (ab + 1) < BALANCE_GOAL:
                continue
            out[ys[k], xs[k]] = b
            acc[b] = (rb, ab + 1)
            area -= 1
        acc[a] = (right, area)
    return out


def grow_capes(lab, reach_points, keep):
    """Step 5: reach_points lists (slot + 1, column, row, radius in pixels) of answer slots
    whose country should lie within the radius (an ellipse given as (rx, ry))."""
    out = lab.copy()
    h, w = lab.shape
    jj, ii = np.mgrid[:h, :w]
    for v, ci, cj, (rx, ry) in reach_points:
        near = ((ii - ci) / rx) ** 2 + ((jj - cj) / ry) ** 2 <= 1.0
        if (out[near] == v).any():
            continue
        ys, xs = np.nonzero(out == v)
        if len(ys) == 0:
            continue
        k = np.argmin(((xs - ci) / rx) ** 2 + ((ys - cj) / ry) ** 2)
        around = (ii - xs[k]) ** 2 + (jj - ys[k]) ** 2 <= CAPE_RADIUS ** 2
        for _ in range(CAPE_STEPS):
            grown = ndi.binary_dilation(out == v) & around & (out == 0) & ~keep
            out[grown] = v
            if (out[near] == v).any():
                break
    return out


def generalise(lab, top, keep, reach_points, whole=()):
    """All steps, in order. keep marks pixels that must not change (the country ends of the
    leader lines)."""
    snapped = snap_borders(lab, top, keep, set(whole))
    out = merge_fragments(lab, snapped, keep)
    out = trim_coasts(out, top, keep)
    out = draw_slits(out, top, keep)
    out = balance(out, top, keep)
    out = grow_capes(out, reach_points, keep)
    return out


def refine(big, before, after):
    """Carries the changes made on the picture-sized raster `before` -> `after` onto the
    raster drawn at twice its size. Next to a change the finer raster takes the coarse
    labels as well, so that no single fine pixel of the old border is left standing."""
    changed = ndi.binary_dilation(before != after, structure=np.ones((3, 3), bool))
    changed = np.repeat(np.repeat(changed, 2, axis=0), 2, axis=1)
    wide = np.repeat(np.repeat(after, 2, axis=0), 2, axis=1)
    out = big.copy()
    out[changed] = wide[changed]
    return out



def thin_slits(big):
    """On the raster drawn at twice the picture's size, a slit two picture pixels wide would
    give a border line twice as heavy as the others: only its middle stays border line, its
    edges take the colour of the country beside them."""
    slit = big == BORDER
    if not slit.any():
        return big
    # how deep inside the slit each pixel lies, and the nearest pixel outside it
    depth, (ny, nx) = ndi.distance_transform_edt(slit, return_indices=True)
    deep = depth >= 2
    # a pixel at the slit's edge next to a deeper one gives way; a slit one picture pixel
    # wide (two fine pixels, no deeper pixel) stays whole
    beside_deep = ndi.binary_dilation(deep) & slit & ~deep
    out = big.copy()
    out[beside_deep] = big[ny[beside_deep], nx[beside_deep]]
    return out

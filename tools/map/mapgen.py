#!/usr/bin/python3
"""Draws the map of Africa that fits the game's fixed drop rectangles.

Every output pixel is pulled back to the projected map: a point p of the map picture (Twips)
goes through a smooth warp p + d(p) (a cubic B-spline displacement field) and a fitted affine
map to the Winkel tripel plane, where the label of the country there is read from a raster
of the Natural Earth polygons. The affine map and then the warp are optimised so that the
countries lie under their own drop rectangles; Madagascar and the small countries are then
drawn above their neighbours, each moved and enlarged on its own to fill its rectangles.
Last, generalise.py moves borders and coasts by a few pixels onto the rectangles' edges.

Writes assets/map.png, tests/data/country-mask.png and docs/map-overlay.png, and prints the
fit measures of the mask.
"""
import argparse
import sys
import time

import numpy as np
import scipy.ndimage as ndi
import scipy.optimize as so
from PIL import Image, ImageDraw

import generalise
import geodata
import mapcontent

OPT_SCALE = 550.0     # projected raster used by the optimiser, pixels per radian
HI_FACTOR = 5         # the drawing raster is this many times finer
GRID = 30             # Twips between the optimiser's sample points (two logical pixels)
KNOT = 400            # Twips between the warp's spline knots
OUT_W, OUT_H = 1150, 1452  # the picture: twice the 575 x 726 logical pixels
NONE_WEIGHT = 0.0    # weight of points no rectangle covers for showing any quiz country
ACC_WEIGHT = 3.5     # weight of a point drawn as a country not its own (the same for every country)
EXTRA_WEIGHT = 400.0  # weight of each answer slot's centre (see MapModel.extra_loss)
EXTRA_TAU = 6.0
ADAM_STEPS = 400     # warp optimiser steps per stage (0: quasi-Newton steps instead)
ADAM_RATE = 4.0      # Twips per step at first

# drawn above their neighbours, each with its own placement
OVERLAY = ["Madagascar", "Gambia", "Guinea Bissau", "Sierra Leone", "Liberia", "Togo", "Benin",
           "Equatorial Guinea", "Rwanda", "Burundi", "Djibouti", "Lesotho", "Swaziland"]

PALETTE = [(243, 215, 126), (239, 169, 107), (169, 209, 142), (198, 176, 219), (240, 175, 192),
           (143, 207, 192)]
SEA = (255, 255, 255)
OTHER = (255, 255, 255)
OTHER_EDGE = (150, 150, 150)
LAKE_BLUE = (37, 99, 205)
BORDER = (45, 45, 45)


def log(*a):
    print(*a, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- sampling helpers

def bilinear(field, qx, qy):
    """Value and gradient of a raster at fractional (column, row) positions."""
    h, w = field.shape
    qx = np.clip(qx, 0.0, w - 1.001)
    qy = np.clip(qy, 0.0, h - 1.001)
    ix = qx.astype(np.int64)
    iy = qy.astype(np.int64)
    fx = qx - ix
    fy = qy - iy
    v00 = field[iy, ix]
    v10 = field[iy, ix + 1]
    v01 = field[iy + 1, ix]
    v11 = field[iy + 1, ix + 1]
    v = (1 - fy) * ((1 - fx) * v00 + fx * v10) + fy * ((1 - fx) * v01 + fx * v11)
    gx = (1 - fy) * (v10 - v00) + fy * (v11 - v01)
    gy = (1 - fx) * (v01 - v00) + fx * (v11 - v10)
    return v, gx, gy


def nearest(labels, qx, qy):
    h, w = labels.shape
    ix = np.clip(np.floor(qx + 0.5).astype(np.int64), 0, w - 1)
    iy = np.clip(np.floor(qy + 0.5).astype(np.int64), 0, h - 1)
    return labels[iy, ix]


def spline_basis(x, start, knot, count):
    """Cubic B-spline basis (and its derivative) of `count` knots spaced `knot`, the first at
    start - knot, evaluated at the positions x."""
    u = (x - start) / knot
    i = np.floor(u).astype(int)
    t = u - i
    w = [(1 - t) ** 3 / 6, (3 * t ** 3 - 6 * t ** 2 + 4) / 6, (-3 * t ** 3 + 3 * t ** 2 + 3 * t + 1) / 6, t ** 3 / 6]
    dw = [-(1 - t) ** 2 / 2, (3 * t ** 2 - 4 * t) / 2, (-3 * t ** 2 + 2 * t + 1) / 2, t ** 2 / 2]
    b = np.zeros((len(x), count))
    db = np.zeros((len(x), count))
    rows = np.arange(len(x))
    for k in range(4):
        j = i + k  # knot j sits at start + (j - 1) * knot
        b[rows, j] += w[k]
        db[rows, j] += dw[k] / knot
    return b, db


class Warp:
    """Displacement field d(p) in Twips over the map picture, a tensor cubic B-spline."""

    def __init__(self, picture, cx=None, cy=None):
        left, top, w, h = picture
        self.left, self.top = left, top
        self.nx = int(np.ceil(w / KNOT)) + 3
        self.ny = int(np.ceil(h / KNOT)) + 3
        self.cx = np.zeros((self.ny, self.nx)) if cx is None else cx
        self.cy = np.zeros((self.ny, self.nx)) if cy is None else cy

    def bases(self, xs, ys):
        bx, dbx = spline_basis(xs, self.left, KNOT, self.nx)
        by, dby = spline_basis(ys, self.top, KNOT, self.ny)
        return bx, dbx, by, dby

    def field(self, xs, ys):
        bx, _dbx, by, _dby = self.bases(xs, ys)
        return by @ self.cx @ bx.T, by @ self.cy @ bx.T


# ---------------------------------------------------------------- the map model

class MapModel:
    def __init__(self):
        self.tables = mapcontent.load_tables()
        self.picture = self.tables["picture"]
        self.slot_of = {c["name"]: c["slot"] for c in self.tables["countries"]}
        t0 = time.time()
        self.countries, self.other, self.lakes = geodata.load(list(self.slot_of))
        self.opt = geodata.Raster(OPT_SCALE)
        self.hi = geodata.Raster(OPT_SCALE * HI_FACTOR)
        # the optimiser's raster: overlay countries left out, small ones merged into their
        # neighbours (nearest label), Madagascar left to the sea
        lab = self.opt.render(self.countries, self.other, self.lakes, self.slot_of)
        small = np.isin(lab, [self.slot_of[n] + 1 for n in OVERLAY if n != "Madagascar"])
        mada = lab == self.slot_of["Madagascar"] + 1
        lab[mada] = 0
        keep = ~small
        _, (iy, ix) = ndi.distance_transform_edt(~keep, return_indices=True)
        lab = lab[iy, ix]
        self.base_opt = lab
        full_hi = self.hi.render(self.countries, self.other, self.lakes, self.slot_of)
        small_hi = np.isin(full_hi, [self.slot_of[n] + 1 for n in OVERLAY if n != "Madagascar"])
        mada_hi = full_hi == self.slot_of["Madagascar"] + 1
        hi = full_hi.copy()
        hi[mada_hi] = 0
        # nearest neighbour fill at the fine scale, done through the coarse fill
        fy, fx = np.nonzero(small_hi)
        hi[fy, fx] = nearest(lab, fx / HI_FACTOR, fy / HI_FACTOR)
        self.base_hi = hi
        self.full_hi = full_hi
        log(f"rasters ready in {time.time() - t0:.1f} s: opt {lab.shape}, hi {hi.shape}")

        xs, ys = mapcontent.pixel_centres(self.picture, self.picture[2] // GRID, self.picture[3] // GRID)
        self.xs, self.ys = xs, ys
        self.top = mapcontent.topmost_slot_grid(self.tables, xs, ys)
        self.centre = np.array([self.picture[0] + self.picture[2] / 2, self.picture[1] + self.picture[3] / 2])
        self._groups()

    def _groups(self):
        """Sample points grouped by the label they should see, each with a signed distance
        field that is positive where the point is drawn wrongly."""
        top = self.top
        overlay = [self.slot_of[n] + 1 for n in OVERLAY]
        quiz = (self.base_opt >= 1) & (self.base_opt <= 48)
        self.groups = []
        px = np.broadcast_to(self.xs[None, :], top.shape)
        py = np.broadcast_to(self.ys[:, None], top.shape)
        order_x, order_y, weights, targets = [], [], [], []
        start = 0

        def sdf(inside):
            return (np.minimum(ndi.distance_transform_edt(~inside), 40)
                    - np.minimum(ndi.distance_transform_edt(inside), 40)).astype(np.float32)

        self.sdf = {}
        self.acc_w = np.zeros(256)
        self.all_groups = []
        self.near_not = []
        for v in range(0, 49):
            if v in overlay:
                continue
            sel = top == v
            n = int(sel.sum())
            if n == 0:
                continue
            if v == 0:
                field = -sdf(quiz)
                w = NONE_WEIGHT
            else:
                field = sdf(self.base_opt == v)
                w = float(np.clip(np.sqrt(4000.0 / n), 1.0, 4.0))
                self.sdf[v] = field
                self.acc_w[v] = ACC_WEIGHT  # the same for all: no jump where two countries meet
            if w > 0:
                self.groups.append((slice(start, start + n), field))
            self.all_groups.append((slice(start, start + n), field))
            # the nearest quiz country other than the group's own, for every raster pixel
            others = quiz & (self.base_opt != v)
            _, (iy, ix) = ndi.distance_transform_edt(~others, return_indices=True)
            self.near_not.append(self.base_opt[iy, ix])
            order_x.append(px[sel])
            order_y.append(py[sel])
            weights.append(np.full(n, w))
            targets.append(np.full(n, v))
            start += n
        self.sx = np.concatenate(order_x)
        self.sy = np.concatenate(order_y)
        self.sw = np.concatenate(weights)
        self.st = np.concatenate(targets)

        # a name written on the map without a leader line must sit on its country
        self.extra = []
        for c in self.tables["countries"]:
            if c["leaderLine"] or c["name"] in OVERLAY:
                continue
            l, t, w, h = c["slotRect"]
            cx, cy = l + w / 2, t + h / 2
            # the nearest point of the country's rectangles, but no further than 130 Twips
            best = None
            for r in self.tables["regions"][c["first"]:c["last"] + 1]:
                rl, rt, rw, rh = r["rect"]
                nx, ny = min(max(cx, rl + 8), rl + rw - 8), min(max(cy, rt + 8), rt + rh - 8)
                d = np.hypot(nx - cx, ny - cy)
                if best is None or d < best[0]:
                    best = (d, nx, ny)
            d, nx, ny = best
            if d > 130:
                nx, ny = cx + (nx - cx) * 130 / d, cy + (ny - cy) * 130 / d
            self.extra.append((nx, ny, sdf(self.base_opt == c["slot"] + 1)))
        log(f"{len(self.groups)} sample groups, {start} sample points")

    # data term: weighted count of points drawn wrongly (soft, width tau raster pixels)
    def data_loss(self, qx, qy, tau):
        total = 0.0
        gx = np.zeros_like(qx)
        gy = np.zeros_like(qy)
        for sl, field in self.groups:
            v, dx, dy = bilinear(field, qx[sl], qy[sl])
            s = 0.5 * (1 + np.tanh(v / (2 * tau)))
            w = self.sw[sl]
            total += float((w * s).sum())
            ds = w * s * (1 - s) / tau
            gx[sl] = ds * dx
            gy[sl] = ds * dy
        # points drawn as a country that is not theirs: weighted by the drawn country, so
        # that every country keeps its share of area judged right. The country is the nearest
        # one other than the point's own, which keeps the penalty continuous.
        for (sl, _field), near in zip(self.all_groups, self.near_not):
            drawn = nearest(near, qx[sl], qy[sl])
            for a in np.unique(drawn):
                if a < 1 or a > 48:
                    continue
                idx = np.nonzero(drawn == a)[0] + sl.start
                v, dx, dy = bilinear(self.sdf[a], qx[idx], qy[idx])
                s = 0.5 * (1 - np.tanh(v / (2 * tau)))
                w = self.acc_w[a]
                total += float(w * s.sum())
                ds = -w * s * (1 - s) / tau
                gx[idx] += ds * dx
                gy[idx] += ds * dy
        return total, gx, gy

    def extra_loss(self, qx, qy, tau):
        """Keeps the slot centres at least two raster pixels inside their countries."""
        total = 0.0
        gx = np.zeros(len(qx))
        gy = np.zeros(len(qy))
        for k, (_x, _y, field) in enumerate(self.extra):
            v, dx, dy = bilinear(field, qx[k:k + 1], qy[k:k + 1])
            # a wide, smooth step so that a centre far off its country still feels the pull
            s = 0.5 * (1 + np.tanh((v + 2.0) / (2 * EXTRA_TAU)))
            total += EXTRA_WEIGHT * float(s[0])
            ds = EXTRA_WEIGHT * s * (1 - s) / EXTRA_TAU
            gx[k] = ds[0] * dx[0]
            gy[k] = ds[0] * dy[0]
        return total, gx, gy

    # ------------------------------------------------------------ affine fit
    def initial_affine(self):
        quiz = (self.base_opt >= 1) & (self.base_opt <= 48)
        rows, cols = np.nonzero(quiz)
        rx = [r["rect"][0] for r in self.tables["regions"]] + [r["rect"][0] + r["rect"][2] for r in self.tables["regions"]]
        ry = [r["rect"][1] for r in self.tables["regions"]] + [r["rect"][1] + r["rect"][3] for r in self.tables["regions"]]
        sx = (cols.max() - cols.min()) / (max(rx) - min(rx)) * 1000
        sy = (rows.max() - rows.min()) / (max(ry) - min(ry)) * 1000
        cx = (cols.max() + cols.min()) / 2 - sx * ((max(rx) + min(rx)) / 2 - self.centre[0]) / 1000
        cy = (rows.max() + rows.min()) / 2 - sy * ((max(ry) + min(ry)) / 2 - self.centre[1]) / 1000
        return np.array([sx, 0.0, cx, 0.0, sy, cy])

    def apply_affine(self, a, px, py):
        ux = (px - self.centre[0]) / 1000
        uy = (py - self.centre[1]) / 1000
        return a[0] * ux + a[1] * uy + a[2], a[3] * ux + a[4] * uy + a[5]

    def fit_affine(self):
        a = self.initial_affine()
        ux = (self.sx - self.centre[0]) / 1000
        uy = (self.sy - self.centre[1]) / 1000
        for tau in (4.0, 2.0, 1.0, 0.5):
            def f(a):
                qx, qy = self.apply_affine(a, self.sx, self.sy)
                loss, gx, gy = self.data_loss(qx, qy, tau)
                g = np.array([(gx * ux).sum(), (gx * uy).sum(), gx.sum(), (gy * ux).sum(), (gy * uy).sum(), gy.sum()])
                return loss, g
            r = so.minimize(f, a, jac=True, method="L-BFGS-B", options={"maxiter": 200})
            a = r.x
            log(f"affine tau {tau}: loss {r.fun:.0f}")
        self.affine = a
        return a

    # ------------------------------------------------------------ warp
    def fit_warp(self, seconds, lam_bend, lam_jac, lo=0.62, hi=1.6, iters=150):
        a = self.affine
        lin = np.array([[a[0], a[1]], [a[3], a[4]]]) / 1000.0
        warp = Warp(self.picture)
        bx, dbx, by, dby = warp.bases(self.xs, self.ys)
        # sample points sit on the grid: scatter their gradients back through an index map
        H, W = len(self.ys), len(self.xs)
        gi = np.round((self.sx - self.xs[0]) / GRID).astype(int)
        gj = np.round((self.sy - self.ys[0]) / GRID).astype(int)
        ex = np.array([e[0] for e in self.extra])
        ey = np.array([e[1] for e in self.extra])
        ebx, _, eby, _ = warp.bases(ex, ey)
        shape = (warp.ny, warp.nx)
        n = warp.ny * warp.nx
        t_end = time.time() + seconds

        def second_diff_energy(c):
            e = 0.0
            g = np.zeros_like(c)
            for axis in (0, 1):
                d = np.diff(c, 2, axis=axis)
                e += (d ** 2).sum()
                # gradient of sum(d^2) with d = c[k] - 2 c[k+1] + c[k+2]
                gd = 2 * d
                sl = [slice(None)] * 2
                for off, coef in ((0, 1.0), (1, -2.0), (2, 1.0)):
                    sl[axis] = slice(off, off + d.shape[axis])
                    g[tuple(sl)] += coef * gd
            dm = c[1:, 1:] - c[1:, :-1] - c[:-1, 1:] + c[:-1, :-1]
            e += 2 * (dm ** 2).sum()
            gm = 4 * dm
            g[1:, 1:] += gm
            g[1:, :-1] -= gm
            g[:-1, 1:] -= gm
            g[:-1, :-1] += gm
            return e, g

        for tau, reweight in ((2.0, False), (1.0, False), (0.5, False), (0.5, True), (0.5, True)):
            if reweight:
                self.reweight(warp, a)
            def f(theta):
                cx = theta[:n].reshape(shape)
                cy = theta[n:].reshape(shape)
                dX = by @ cx @ bx.T
                dY = by @ cy @ bx.T
                px = self.sx + dX[gj, gi]
                py = self.sy + dY[gj, gi]
                qx, qy = self.apply_affine(a, px, py)
                loss, gqx, gqy = self.data_loss(qx, qy, tau)
                gdx = lin[0, 0] * gqx + lin[1, 0] * gqy
                gdy = lin[0, 1] * gqx + lin[1, 1] * gqy
                GX = np.zeros((H, W))
                GY = np.zeros((H, W))
                GX[gj, gi] = gdx  # every sample point has its own grid cell
                GY[gj, gi] = gdy
                # local area scale of the warp must stay within [lo, hi]
                dXx = by @ cx @ dbx.T
                dXy = dby @ cx @ bx.T
                dYx = by @ cy @ dbx.T
                dYy = dby @ cy @ bx.T
                det = (1 + dXx) * (1 + dYy) - dXy * dYx
                under = np.maximum(lo - det, 0)
                over = np.maximum(det - hi, 0)
                jl = lam_jac * ((under ** 2).sum() + (over ** 2).sum())
                gdet = lam_jac * (-2 * under + 2 * over)
                gcx = by.T @ GX @ bx + by.T @ (gdet * (1 + dYy)) @ dbx + dby.T @ (-gdet * dYx) @ bx
                gcy = by.T @ GY @ bx + dby.T @ (gdet * (1 + dXx)) @ bx + by.T @ (-gdet * dXy) @ dbx
                # slot centres
                epx = ex + ((eby @ cx) * ebx).sum(1)
                epy = ey + ((eby @ cy) * ebx).sum(1)
                eqx, eqy = self.apply_affine(a, epx, epy)
                el, egx, egy = self.extra_loss(eqx, eqy, tau)
                egdx = lin[0, 0] * egx + lin[1, 0] * egy
                egdy = lin[0, 1] * egx + lin[1, 1] * egy
                loss += el
                gcx += (eby * egdx[:, None]).T @ ebx
                gcy += (eby * egdy[:, None]).T @ ebx
                eb_x, gb_x = second_diff_energy(cx / KNOT)
                eb_y, gb_y = second_diff_energy(cy / KNOT)
                e = loss + jl + lam_bend * (eb_x + eb_y)
                gcx = gcx + lam_bend * gb_x / KNOT
                gcy = gcy + lam_bend * gb_y / KNOT
                calls[0] += 1
                if e < best[0]:
                    best[0], best[1] = e, theta.copy()
                if time.time() > t_end:
                    raise TimeoutError
                return e, np.concatenate([gcx.ravel(), gcy.ravel()])

            theta0 = np.concatenate([warp.cx.ravel(), warp.cy.ravel()])
            best = [np.inf, theta0]
            calls = [0]
            t1 = time.time()
            stop = False
            try:
                if ADAM_STEPS:
                    # plain Adam steps: robust where the loss has small jumps (a point changing
                    # the country it is nearest to), which stop a quasi-Newton line search
                    theta = theta0.copy()
                    mom = np.zeros_like(theta)
                    vel = np.zeros_like(theta)
                    for k in range(1, ADAM_STEPS + 1):
                        lr = ADAM_RATE * (0.15 + 0.85 * (1 - k / ADAM_STEPS))
                        _e, g = f(theta)
                        mom = 0.9 * mom + 0.1 * g
                        vel = 0.999 * vel + 0.001 * g * g
                        theta = theta - lr * (mom / (1 - 0.9 ** k)) / (np.sqrt(vel / (1 - 0.999 ** k)) + 1e-8)
                    f(theta)
                    log(f"warp tau {tau}: {best[0]:.0f} after {ADAM_STEPS} steps in {time.time() - t1:.0f} s")
                else:
                    r = so.minimize(f, theta0, jac=True, method="L-BFGS-B", options={"maxiter": iters})
                    log(f"warp tau {tau}: {r.fun:.0f} after {r.nit} steps, {calls[0]} calls in {time.time() - t1:.0f} s ({r.message})")
            except TimeoutError:
                log(f"warp tau {tau}: time is up after {calls[0]} calls")
                stop = True
            theta = best[1]
            warp.cx = theta[:n].reshape(shape)
            warp.cy = theta[n:].reshape(shape)
            if stop:
                break
        self.warp = warp
        return warp

    def reweight(self, warp, a):
        """Raises the wrong-country weight of the countries the warp still draws worst, so that
        the last stage evens out the drop accuracy between countries."""
        bx, _dbx, by, _dby = warp.bases(self.xs, self.ys)
        dX = by @ warp.cx @ bx.T
        dY = by @ warp.cy @ bx.T
        gi = np.round((self.sx - self.xs[0]) / GRID).astype(int)
        gj = np.round((self.sy - self.ys[0]) / GRID).astype(int)
        qx, qy = self.apply_affine(a, self.sx + dX[gj, gi], self.sy + dY[gj, gi])
        drawn = nearest(self.base_opt, qx, qy)
        for v in self.sdf:
            area = int((drawn == v).sum())
            if area == 0:
                continue
            acc = int(((drawn == v) & (self.st == v)).sum()) / area
            self.acc_w[v] = float(np.clip(self.acc_w[v] * (REWEIGHT_GOAL / acc) ** 6, ACC_WEIGHT, 6 * ACC_WEIGHT))
            if self.acc_w[v] > ACC_WEIGHT:
                log(f"  {self.tables['countries'][v - 1]['name']}: accuracy {100 * acc:.1f} %, weight x{self.acc_w[v] / ACC_WEIGHT:.1f}")

    # ------------------------------------------------------------ drawing
    def pull_back(self, width, height, warp=None):
        """Projected (hi raster) positions of the pixel centres of a width x height picture."""
        xs, ys = mapcontent.pixel_centres(self.picture, width, height)
        px = np.broadcast_to(xs[None, :], (height, width)).copy()
        py = np.broadcast_to(ys[:, None], (height, width)).copy()
        if warp is not None:
            dX, dY = warp.field(xs, ys)
            px += dX
            py += dY
        qx, qy = self.apply_affine(self.affine, px, py)
        return qx * HI_FACTOR, qy * HI_FACTOR, xs, ys

    def labels(self, width, height, warp=None, overlays=None):
        qx, qy, xs, ys = self.pull_back(width, height, warp)
        lab = nearest(self.base_hi if overlays else self.full_hi, qx, qy)
        for name, placement in (overlays or {}).items():
            v = self.slot_of[name] + 1
            lab[placement.covers(xs, ys)] = v
        return lab


class Placement:
    """Where an overlay country is drawn: a scaled (Madagascar also turned and sheared) copy of
    its shape, thickened by `grow` raster pixels, centred on a point of the picture (Twips)."""

    def __init__(self, src_centre, params, sdf, origin, turn, max_grow=0.0):
        self.src = src_centre
        self.max_grow = max_grow
        self.sdf = sdf        # signed distance to the shape on a crop of the hi raster
        self.origin = origin  # (column, row) of the crop in the hi raster
        self.turn = turn
        # tx, ty (Twips), kx, ky (hi px per Twips), then angle and shear or the thickening
        self.p = np.asarray(params, float)

    @property
    def grow(self):
        return 0.0 if self.turn else min(max(self.p[4], 0.0), self.max_grow)

    def source_points(self, px, py):
        tx, ty, kx, ky = self.p[:4]
        ang, sh = (self.p[4], self.p[5]) if self.turn else (0.0, 0.0)
        ux = px - tx
        uy = py - ty
        ca, sa = np.cos(ang), np.sin(ang)
        rx = ca * ux - sa * uy
        ry = sa * ux + ca * uy
        return self.src[0] + kx * (rx + sh * ry), self.src[1] + ky * ry

    def distance(self, px, py):
        """Signed distance (hi raster pixels) of points of the picture to the drawn shape."""
        ox, oy = self.source_points(px, py)
        d, _gx, _gy = bilinear(self.sdf, ox - self.origin[0], oy - self.origin[1])
        return d - self.grow

    def covers(self, xs, ys):
        px = np.broadcast_to(xs[None, :], (len(ys), len(xs)))
        py = np.broadcast_to(ys[:, None], (len(ys), len(xs)))
        return self.distance(px, py) < 0


GROW_SHARE = 0.12  # a small country may be thickened by this share of its size
MIN_SIZE = 0.85    # and drawn no smaller than this share of the warped map's scale there
REWEIGHT_GOAL = 0.92  # countries drawn less accurately than this get a higher weight at the end


def fit_overlays(model, warp, width, height):
    """Places each overlay country to fill its drop rectangles, above its neighbours."""
    tables = model.tables
    xs, ys = mapcontent.pixel_centres(model.picture, width, height)
    top = mapcontent.topmost_slot_grid(tables, xs, ys)
    qx, qy, _, _ = model.pull_back(width, height, warp)
    placements = {}
    ends = {ln["country"]: ln["countryEnd"] for ln in tables["lines"]}
    a = model.affine

    def local_scale(x, y):
        # hi raster pixels per Twips of the warped projection around (x, y), across and down
        px = np.array([x, x + 20.0, x])
        py = np.array([y, y, y + 20.0])
        if warp is not None:
            bx, _dbx, by, _dby = warp.bases(px, py)
            px = px + ((by @ warp.cx) * bx).sum(1)
            py = py + ((by @ warp.cy) * bx).sum(1)
        ux, uy = model.apply_affine(a, px, py)
        return (np.hypot(ux[1] - ux[0], uy[1] - uy[0]) / 20.0 * HI_FACTOR,
                np.hypot(ux[2] - ux[0], uy[2] - uy[0]) / 20.0 * HI_FACTOR)

    for name in OVERLAY:
        v = model.slot_of[name] + 1
        target = top == v
        rows, cols = np.nonzero(target)
        # the scale the warped map has there: the overlay is drawn about that large or larger
        k0x, k0y = local_scale(xs[cols].mean(), ys[rows].mean())
        src = model.full_hi == v
        sr, sc = np.nonzero(src)
        m = 80
        r0, c0 = max(sr.min() - m, 0), max(sc.min() - m, 0)
        crop = src[r0:sr.max() + m, c0:sc.max() + m]
        sdf = (np.minimum(ndi.distance_transform_edt(~crop), 80)
               - np.minimum(ndi.distance_transform_edt(crop), 80)).astype(np.float32)
        src_centre = np.array([sc.mean(), sr.mean()])
        max_grow = GROW_SHARE * np.sqrt(len(sr))
        natural = nearest(model.full_hi, qx, qy) == v
        nat_area = max(int(natural.sum()), 1)
        tgt_area = int(target.sum())
        grow0 = np.sqrt(max(tgt_area / nat_area, 1.0))
        pad = max(30, int(0.6 * max(rows.ptp(), cols.ptp())))
        w0, w1 = max(rows.min() - pad, 0), min(rows.max() + pad, height)
        v0, v1 = max(cols.min() - pad, 0), min(cols.max() + pad, width)
        wx = np.broadcast_to(xs[None, v0:v1], (w1 - w0, v1 - v0)).ravel()
        wy = np.broadcast_to(ys[w0:w1, None], (w1 - w0, v1 - v0)).ravel()
        under = top[w0:w1, v0:v1].ravel()
        cost = np.where(under == v, -1.0, np.where(under == 0, 2.0, 4.0))
        tgt = under == v
        end = ends.get(name)
        madagascar = name == "Madagascar"
        # a small country's rectangle left uncovered shows its neighbour: a false wrong
        miss = 1.0 if madagascar else 3.0
        tau = 1.5 * HI_FACTOR / 2

        def occupancy(pl, px, py):
            d = pl.distance(px, py)
            return 0.5 * (1 - np.tanh(d / (2 * tau))), d

        def score(p):
            pl = Placement(src_centre, p, sdf, (c0, r0), madagascar, max_grow)
            s, _ = occupancy(pl, wx, wy)
            e = float((s * cost).sum() + miss * ((1 - s) * tgt).sum())
            if end is not None:
                _, d = occupancy(pl, np.array([end[0]]), np.array([end[1]]))
                e += 0.5 * tgt_area * max(float(d[0]) + 2 * HI_FACTOR, 0) / HI_FACTOR
            aspect = abs(np.log((abs(p[2]) / k0x + 1e-9) / (abs(p[3]) / k0y + 1e-9)))
            e += 2.0 * tgt_area * max(aspect - 0.3, 0) ** 2
            if madagascar:
                e += 4.0 * tgt_area * (max(abs(p[4]) - 0.2, 0) ** 2 + max(abs(p[5]) - 0.3, 0) ** 2)
            else:
                # thickening blurs the outline: a little costs little, more costs more
                e += 0.02 * tgt_area * (max(p[4], 0) / max_grow) ** 2 + 10.0 * tgt_area * max(-p[4], p[4] - max_grow, 0)
            # drawn about as large as the map around it or larger, never much smaller
            e += 20.0 * tgt_area * (max(abs(p[2]) / k0x - 1 / MIN_SIZE, 0) + max(abs(p[3]) / k0y - 1 / MIN_SIZE, 0))
            return e

        best = None
        for g in (grow0, grow0 * 1.25, grow0 * 0.8):
            p0 = np.array([xs[cols].mean(), ys[rows].mean(), k0x / g, k0y / g] + ([0.0, 0.0] if madagascar else [0.3 * max_grow]))
            unit = np.array([60.0, 60.0, 0.1 * p0[2], 0.1 * p0[3]] + ([0.1, 0.1] if madagascar else [0.2 * max_grow]))
            r = so.minimize(lambda z: score(p0 + unit * z), np.zeros(len(p0)), method="Powell",
                            options={"maxiter": 3000, "xtol": 1e-2, "ftol": 1e-5})
            r.x = p0 + unit * r.x
            if best is None or r.fun < best.fun:
                best = r
        pl = Placement(src_centre, best.x, sdf, (c0, r0), madagascar, max_grow)
        placements[name] = pl
        log(f"overlay {name}: enlarged x{k0x / best.x[2]:.2f} y{k0y / best.x[3]:.2f}, thickened {pl.grow:.1f} px")
    return placements


# ---------------------------------------------------------------- pictures

def colour_countries(labs, slot_count=48):
    """Gives each country one of the palette colours (DSatur), different from every country it
    touches in any of the label rasters `labs`: the map before its last touches counts too, so
    that countries a slit line now separates stay different and keep the colours they had."""
    adj = {v: set() for v in range(1, slot_count + 1)}
    pairs = []
    for lab in labs:
        pairs += [(lab[:, :-1], lab[:, 1:]), (lab[:-1, :], lab[1:, :]), (lab[:-1, :-1], lab[1:, 1:]),
                  (lab[:-1, 1:], lab[1:, :-1])]
    for a, b in pairs:
        diff = (a != b) & (a >= 1) & (a <= slot_count) & (b >= 1) & (b <= slot_count)
        for x, y in set(zip(a[diff].tolist(), b[diff].tolist())):
            adj[x].add(y)
            adj[y].add(x)
    colour = {}
    use = [0] * len(PALETTE)
    while len(colour) < slot_count:
        v = max((u for u in adj if u not in colour),
                key=lambda u: (len({colour[w] for w in adj[u] if w in colour}), len(adj[u]), -u))
        taken = {colour[w] for w in adj[v] if w in colour}
        free = [c for c in range(len(PALETTE)) if c not in taken]
        c = min(free, key=lambda c: (use[c], c))
        colour[v] = c
        use[c] += 1
    return colour


def draw_map(lab, untouched=None):
    """The map picture from a label raster drawn at twice the output size (and the same raster
    before the last touches, for the colours)."""
    colour = colour_countries([lab] if untouched is None else [untouched, lab])
    lut = np.zeros((256, 3), np.uint8)
    lut[:] = SEA
    for v, c in colour.items():
        lut[v] = PALETTE[c]
    lut[geodata.OTHER_LAND] = OTHER
    lut[geodata.LAKE] = LAKE_BLUE
    lut[generalise.BORDER] = BORDER
    rgb = lut[lab]
    quiz = (lab >= 1) & (lab <= 48) | (lab == geodata.LAKE) | (lab == generalise.BORDER)
    edge = np.zeros(lab.shape, bool)
    edge_grey = np.zeros(lab.shape, bool)
    # a pixel lies on an edge when its right or lower neighbour differs; both get the line
    for a, b, sa, sb in ((lab[:, :-1], lab[:, 1:], np.s_[:, :-1], np.s_[:, 1:]),
                         (lab[:-1, :], lab[1:, :], np.s_[:-1, :], np.s_[1:, :])):
        # a slit drawn as border line needs no second line around it
        diff = (a != b) & (a != generalise.BORDER) & (b != generalise.BORDER)
        dark = diff & ((quiz[sa]) | (quiz[sb]))
        grey = diff & ~dark
        for sl in (sa, sb):
            edge[sl] |= dark
            edge_grey[sl] |= grey
    rgb[edge_grey & ~edge] = OTHER_EDGE
    rgb[edge] = BORDER
    img = Image.fromarray(rgb)
    return img.resize((lab.shape[1] // 2, lab.shape[0] // 2), Image.BOX)


def draw_overlay(img, tables):
    pic = tables["picture"]
    w, h = img.size
    sx, sy = w / pic[2], h / pic[3]
    over = img.convert("RGBA")
    layer = Image.new("RGBA", over.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)

    def px(x, y):
        return ((x - pic[0]) * sx, (y - pic[1]) * sy)

    for r in tables["regions"]:
        l, t, rw, rh = r["rect"]
        d.rectangle([px(l, t), px(l + rw, t + rh)], outline=(220, 0, 0, 200), width=1)
    for c in tables["countries"]:
        l, t, rw, rh = c["slotRect"]
        d.rectangle([px(l, t), px(l + rw, t + rh)], outline=(0, 60, 220, 230), width=2)
    for ln in tables["lines"]:
        d.line([px(*ln["p1"]), px(*ln["p2"])], fill=(0, 0, 0, 255), width=2)
        ex, ey = px(*ln["countryEnd"])
        d.ellipse([ex - 3, ey - 3, ex + 3, ey + 3], fill=(0, 0, 0, 255))
    return Image.alpha_composite(over, layer).convert("RGB")


def final_touches(model, lab):
    """The local touches of generalise.py on the picture-sized label raster `lab`."""
    tables = model.tables
    height, width = lab.shape
    xs, ys = mapcontent.pixel_centres(model.picture, width, height)
    top = mapcontent.topmost_slot_grid(tables, xs, ys)
    # the country end of each leader line, and two pixels around it, stays as it is
    keep = np.zeros(lab.shape, bool)
    for ln in tables["lines"]:
        i, j = mapcontent.twips_to_pixel(model.picture, width, height, *ln["countryEnd"])
        keep[max(j - 2, 0):j + 3, max(i - 2, 0):i + 3] = True
    # a name written on the map must lie on its country or within 10 logical pixels of it
    reach = []
    for c in tables["countries"]:
        if c["leaderLine"]:
            continue
        l, t, w, h = c["slotRect"]
        i, j = mapcontent.twips_to_pixel(model.picture, width, height, l + w / 2, t + h / 2)
        radius = (150 * width / model.picture[2] - 1, 150 * height / model.picture[3] - 1)
        reach.append((c["slot"] + 1, i, j, radius))
    whole = [model.slot_of[n] + 1 for n in OVERLAY]
    t0 = time.time()
    out = generalise.generalise(lab, top, keep, reach, whole)
    log(f"final touches in {time.time() - t0:.1f} s: {int((out != lab).sum())} pixels changed")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--warp-seconds", type=float, default=300)
    ap.add_argument("--no-warp", action="store_true")
    ap.add_argument("--no-overlays", action="store_true")
    ap.add_argument("--no-touches", action="store_true", help="leave out the last local touches")
    args = ap.parse_args()
    root = mapcontent.ROOT
    model = MapModel()
    t0 = time.time()
    model.fit_affine()
    log(f"affine fitted in {time.time() - t0:.1f} s: {np.round(model.affine, 3)}")
    warp = None
    if not args.no_warp:
        t0 = time.time()
        warp = model.fit_warp(args.warp_seconds, lam_bend=100.0, lam_jac=2.0e3, lo=0.52, hi=1.9, iters=500)
        log(f"warp fitted in {time.time() - t0:.1f} s")
        xs, ys = mapcontent.pixel_centres(model.picture, OUT_W, OUT_H)
        bx, dbx, by, dby = warp.bases(xs, ys)
        det = ((1 + by @ warp.cx @ dbx.T) * (1 + dby @ warp.cy @ bx.T)
               - (dby @ warp.cx @ bx.T) * (by @ warp.cy @ dbx.T))
        print(f"warp: local area scale {det.min():.2f} .. {det.max():.2f} (no fold: all above 0)")
    overlays = None
    if not args.no_overlays:
        overlays = fit_overlays(model, warp, OUT_W, OUT_H)
    big = model.labels(2 * OUT_W, 2 * OUT_H, warp, overlays)
    lab = model.labels(OUT_W, OUT_H, warp, overlays)
    untouched = big
    if not args.no_touches:
        touched = final_touches(model, lab)
        big = generalise.thin_slits(generalise.refine(big, lab, touched))
        lab = touched
    mask = np.where((lab >= 1) & (lab <= 48), lab, 0).astype(np.uint8)
    img = draw_map(big, untouched)
    (root / "assets").mkdir(exist_ok=True)
    (root / "tests" / "data").mkdir(parents=True, exist_ok=True)
    (root / "docs").mkdir(exist_ok=True)
    img.save(root / "assets" / "map.png", optimize=True)
    Image.fromarray(mask, "L").save(root / "tests" / "data" / "country-mask.png", optimize=True)
    draw_overlay(img, model.tables).save(root / "docs" / "map-overlay.png", optimize=True)
    print(mapcontent.report(mapcontent.measure(model.tables, mask)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Reads what the player sees and hears, for the end-to-end scripts.

Screens come as xwd dumps of the main window's client area; the board's state is read from
their pixels with the window's geometry printed by e2e_points:
  probe.py board SHOT BASELINE POINTS      prints "pool=<48 bits> slots=<48 bits> lines=<15 bits>"
  probe.py blank SHOT                      exit 0 when the picture is one flat colour
  probe.py png SHOT OUT.png                converts a dump for a person to look at
  probe.py white SHOT X Y W H              counts the white pixels of a rectangle
  probe.py firstpaint PID T0_MS W H        waits for the first visible W x H window of PID to
                                           show more than one colour; prints the ms since T0
Sounds come as a WAV recording of the sound server's null sink:
  probe.py reference FILE.wav              prints the features of one decoded sound file
  probe.py sounds REC.wav MARKS REFS       names the sound heard after each mark

A pool label counts as shown when the band of it that no neighbour covers still holds at
least half the white text pixels it held on the fresh board (BASELINE); an answer slot as
shown when its rectangle holds clearly more dark text pixels than on the fresh board; a
leader line as shown when most points along it turned dark.
"""
import array
import struct
import sys
import wave


# ----------------------------------------------------------------------------- screens

class Shot:
    """One xwd dump (ZPixmap, 24 or 32 bits a pixel) with direct pixel access."""

    def __init__(self, path):
        data = open(path, "rb").read()
        head = struct.unpack(">25I", data[:100])
        (header_size, _version, fmt, _depth, width, height, _xoff, byte_order, _unit,
         _bit_order, _pad, bpp, bytes_per_line, _vclass, red, green, blue, _bits_per_rgb,
         _cmap_entries, ncolors) = head[:20]
        if fmt != 2 or bpp not in (24, 32):
            raise SystemExit(f"{path}: unsupported xwd dump (format {fmt}, {bpp} bits)")
        self.width, self.height = width, height
        self.stride, self.step = bytes_per_line, bpp // 8
        self.little = byte_order == 0
        self.masks = (red, green, blue)
        self.shifts = tuple((m & -m).bit_length() - 1 for m in self.masks)
        self.pixels = data[header_size + 12 * ncolors:]
        # The usual layout of a 24-bit X screen: blue, green, red and a pad byte.
        self.bgrx = (self.step == 4 and self.little and self.masks == (0xFF0000, 0xFF00, 0xFF))

    def rgb(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return (255, 255, 255)
        i = y * self.stride + x * self.step
        if self.bgrx:
            p = self.pixels
            return (p[i + 2], p[i + 1], p[i])
        raw = self.pixels[i:i + self.step]
        v = int.from_bytes(raw, "little" if self.little else "big")
        return tuple((v & m) >> s for m, s in zip(self.masks, self.shifts))

    def count(self, rect, keep, skip=frozenset()):
        x, y, w, h = rect
        return sum(1 for yy in range(y, y + h) for xx in range(x, x + w)
                   if (xx, yy) not in skip and keep(self.rgb(xx, yy)))


def whitish(c):
    return min(c) >= 200 and max(c) - min(c) <= 40


def dark(c):
    return max(c) <= 90


def load_points(path):
    countries, lines = {}, {}
    for row in open(path, encoding="utf-8"):
        f = row.rstrip("\n").split("\t")
        if f[0] == "country":
            k = int(f[1])
            countries[k] = dict(name=f[2], pool=tuple(map(int, f[5:9])),
                                slot=tuple(map(int, f[12:16])), line=int(f[16]))
        elif f[0] == "line":
            lines[int(f[1])] = tuple(map(int, f[2:6]))
    return countries, lines


def pool_band(pool):
    # The part of a label's text that neither the label above nor the one below covers.
    left, top, _w, _h = pool
    return (left, top + 5, 110, 8)


def inside(rect, x, y):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def line_samples(seg, avoid):
    x1, y1, x2, y2 = seg
    n = max(abs(x2 - x1), abs(y2 - y1))
    pts = []
    for i in range(3, n - 2, 2):
        x = round(x1 + (x2 - x1) * i / n)
        y = round(y1 + (y2 - y1) * i / n)
        if not any(inside(r, x, y) for r in avoid):
            pts.append((x, y))
    return pts


def near_lines(lines):
    """Every pixel within a pixel of a leader line: a line crossing another country's
    answer slot must not make that slot look shown."""
    near = set()
    for x1, y1, x2, y2 in lines.values():
        n = max(abs(x2 - x1), abs(y2 - y1), 1)
        for i in range(n + 1):
            x = round(x1 + (x2 - x1) * i / n)
            y = round(y1 + (y2 - y1) * i / n)
            near.update((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return frozenset(near)


def line_shown(shot, base, seg, avoid):
    pts = line_samples(seg, avoid)
    if not pts:
        return False
    hits = 0
    for x, y in pts:
        near = [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
        if any(dark(shot.rgb(*p)) and not dark(base.rgb(*p)) for p in near):
            hits += 1
    return hits >= 0.6 * len(pts)


def baseline_counts(base_path, countries, skip):
    """White pixels of each pool band and dark pixels of each slot on the fresh board,
    counted once and kept beside the fresh board's dump."""
    cache = base_path + ".counts"
    try:
        rows = [list(map(int, r.split())) for r in open(cache)]
        if len(rows) == 48:
            return rows
    except OSError:
        pass
    base = Shot(base_path)
    rows = [[base.count(pool_band(countries[k]["pool"]), whitish),
             base.count(countries[k]["slot"], dark, skip)] for k in range(48)]
    with open(cache, "w") as f:
        f.writelines(f"{a} {b}\n" for a, b in rows)
    return rows


def board(shot_path, base_path, points_path):
    shot, base = Shot(shot_path), Shot(base_path)
    countries, lines = load_points(points_path)
    pool, slots, shown_lines = [], [], []
    skip = near_lines(lines)
    counts = baseline_counts(base_path, countries, skip)
    for k in range(48):
        c = countries[k]
        was, dark_before = counts[k]
        pool.append("1" if was >= 8 and shot.count(pool_band(c["pool"]), whitish) * 2 >= was else "0")
        more = shot.count(c["slot"], dark, skip) - dark_before
        slots.append("1" if more >= 8 else "0")
    all_slots = [c["slot"] for c in countries.values()]
    for n in range(1, 16):
        shown_lines.append("1" if line_shown(shot, base, lines[n], all_slots) else "0")
    print(f"pool={''.join(pool)} slots={''.join(slots)} lines={''.join(shown_lines)}")


def blank(shot_path):
    shot = Shot(shot_path)
    first = shot.rgb(0, 0)
    for y in range(0, shot.height, 3):
        for x in range(0, shot.width, 3):
            if shot.rgb(x, y) != first:
                return 1
    return 0


def png(shot_path, out):
    shot = Shot(shot_path)
    rows = bytearray()
    for y in range(shot.height):
        rows.append(0)
        for x in range(shot.width):
            rows.extend(shot.rgb(x, y))
    import zlib
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", shot.width, shot.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(chunk(b"IEND", b""))


def firstpaint(pid, t0_ms, width, height):
    """Polls the screen from outside: the moment the program's window is mapped and shows
    more than one flat colour is its first paint."""
    import subprocess, time, tempfile, os
    dump = os.path.join(tempfile.mkdtemp(), "w.xwd")
    wid = None
    deadline = time.time() + 30
    while time.time() < deadline:
        if wid is None:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", pid, "--name", "."],
                                 capture_output=True, text=True).stdout.split()
            for w in out:
                info = subprocess.run(["xwininfo", "-id", w], capture_output=True, text=True).stdout
                if f"Width: {width}" in info and f"Height: {height}" in info:
                    wid = w
                    break
            if wid is None:
                time.sleep(0.005)
                continue
        if subprocess.run(["xwd", "-silent", "-id", wid, "-out", dump]).returncode == 0:
            shot = Shot(dump)
            first = shot.rgb(0, 0)
            if any(shot.rgb(x, y) != first for y in range(0, shot.height, 7)
                   for x in range(0, shot.width, 7)):
                print(int(time.time() * 1000) - int(t0_ms))
                return 0
        time.sleep(0.005)
    print("none")
    return 1


# ----------------------------------------------------------------------------- sounds

def read_mono(path):
    """Samples of a 16-bit WAV as one channel (the first), and the sample rate."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: expected 16-bit samples")
        ch, rate = w.getnchannels(), w.getframerate()
        raw = w.readframes(w.getnframes())
    a = array.array("h")
    a.frombytes(raw[:len(raw) // 2 * 2])
    if sys.byteorder == "big":
        a.byteswap()
    return a[::ch], rate


def features(samples, rate):
    """(length in seconds from the first to the last audible sample, zero crossings per
    second over that stretch, peak, index of the first audible sample) or None when the
    stretch holds no sound."""
    peak = max((abs(s) for s in samples), default=0)
    if peak < 64:
        return None
    floor = max(64, peak // 50)
    loud = [i for i in range(0, len(samples), 32) if abs(samples[i]) >= floor]
    # Refine both ends to the sample.
    first = next(i for i in range(max(0, loud[0] - 32), len(samples)) if abs(samples[i]) >= floor)
    last = next(i for i in range(min(len(samples) - 1, loud[-1] + 32), -1, -1)
                if abs(samples[i]) >= floor)
    part = samples[first:last + 1]
    crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
    length = (last - first + 1) / rate
    return length, crossings / max(length, 1e-3), peak, first


def reference(path):
    samples, rate = read_mono(path)
    f = features(samples, rate)
    if f is None:
        raise SystemExit(f"{path}: silent")
    print(f"{f[0]:.3f} {f[1]:.0f}")


def closeness(f, ref):
    length, zcr = f[0], f[1]
    dl = abs(length - ref[0]) / max(ref[0], 0.05)
    dz = abs(zcr - ref[1]) / max(ref[1], 50)
    return dl + dz


def sounds(rec_path, marks_path, refs_path):
    """MARKS: one line per action, 'start_second end_second label'. REFS: 'name length zcr'.
    Prints the name of the sound heard in each stretch, or 'silence'."""
    samples, rate = read_mono(rec_path)
    refs = []
    for row in open(refs_path):
        name, length, zcr = row.split()
        refs.append((name, (float(length), float(zcr))))
    for row in open(marks_path):
        start, end, label = row.split(None, 2)
        a, b = int(float(start) * rate), int(float(end) * rate)
        f = features(samples[max(0, a):max(0, b)], rate)
        if f is None:
            print(f"{label.strip()}\tsilence")
            continue
        ranked = sorted((closeness(f, r), name) for name, r in refs)
        best, name = ranked[0]
        verdict = name if best < 0.45 and (len(ranked) < 2 or ranked[1][0] > best * 1.5) else "unknown"
        print(f"{label.strip()}\t{verdict}\tstart={f[3] / rate:.3f}s length={f[0]:.3f}s "
              f"crossings={f[1]:.0f}/s peak={f[2]} distance={best:.2f}")


def main(argv):
    cmd = argv[1] if len(argv) > 1 else ""
    if cmd == "board" and len(argv) == 5:
        board(*argv[2:])
    elif cmd == "blank" and len(argv) == 3:
        return blank(argv[2])
    elif cmd == "white" and len(argv) == 7:
        x, y, w, h = map(int, argv[3:7])
        print(Shot(argv[2]).count((x, y, w, h), whitish))
    elif cmd == "firstpaint" and len(argv) == 6:
        return firstpaint(*argv[2:])
    elif cmd == "png" and len(argv) == 4:
        png(*argv[2:])
    elif cmd == "reference" and len(argv) == 3:
        reference(argv[2])
    elif cmd == "sounds" and len(argv) == 5:
        sounds(*argv[2:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

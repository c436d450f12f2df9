"""The ground of the map as one height field, shaped from the layout.

1. A smooth base through the heights of the places, roads and hints.
2. Open land (basins, round places, road corridors) is flattened by the pads and roads.
3. Everything else rises from the nearest open ground: a cliff, then a slope, capped by
   noisy peaks. So the open land is enclosed by slopes that nobody walks up.
4. Rivers, the harbour basin, lakes and the ravine are carved last.

The field is written as square chunks of 100 m. Chunks that are all mountain use a coarse
grid; a fine chunk next to a coarse one takes the coarse heights along the shared edge, so
the two meet without cracks.
"""
import math

from . import geom
from . import layout as L

CELL = 4.0
N = int(L.MAP_SIZE / CELL) + 1  # samples per side
CHUNK = 100.0
CHUNK_CELLS = int(CHUNK / CELL)
CHUNKS = int(L.MAP_SIZE / CHUNK)
COARSE = 5  # a coarse chunk keeps every 5th sample (20 m)
COARSE_DISTANCE = 24.0  # a chunk whose samples are all this far from open land is coarse
BIG = 1e9


# ---- noise --------------------------------------------------------------------------------

def _hash(x, z, seed):
    h = (x * 374761393 + z * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) / 4294967295.0


def value_noise(x, z, seed):
    xi, zi = math.floor(x), math.floor(z)
    fx, fz = geom.smoothstep(x - xi), geom.smoothstep(z - zi)
    a, b = _hash(xi, zi, seed), _hash(xi + 1, zi, seed)
    c, d = _hash(xi, zi + 1, seed), _hash(xi + 1, zi + 1, seed)
    return geom.lerp(geom.lerp(a, b, fx), geom.lerp(c, d, fx), fz)


def peak_height(x, z):
    n = 0.65 * value_noise(x / 170.0, z / 170.0, 11) + 0.35 * value_noise(x / 60.0, z / 60.0, 23)
    return geom.lerp(L.PEAK_LOW, L.PEAK_HIGH, n)


# ---- the smooth base ----------------------------------------------------------------------

def control_points():
    pts = []
    for road in L.ROADS.values():
        p = road["points"]
        for i in range(len(p) - 1):
            seg = geom.split_segment(p[i][:2], p[i + 1][:2], 20.0)
            for k, q in enumerate(seg):
                t = k / (len(seg) - 1)
                pts.append((q[0], q[1], geom.lerp(p[i][2], p[i + 1][2], t)))
    for pad in L.PADS:
        if isinstance(pad["y"], tuple):
            continue
        for q in pad_sample_points(pad):
            pts.append((q[0], q[1], pad["y"]))
    pts.extend(L.HEIGHT_HINTS)
    return pts


def pad_sample_points(pad):
    if "circle" in pad:
        (cx, cz), r = pad["circle"]
        return [(cx, cz)] + geom.circle_points(cx, cz, r * 0.7, 6)
    if "rect" in pad:
        x0, z0, x1, z1 = pad["rect"]
        return [((x0 + x1) / 2, (z0 + z1) / 2), (x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    poly = pad["poly"]
    cx = sum(p[0] for p in poly) / len(poly)
    cz = sum(p[1] for p in poly) / len(poly)
    return [(cx, cz)] + list(poly)


def idw_grid(points, step):
    """Inverse-distance heights on a grid of `step` metres, from points nearer than 250 m."""
    n = int(L.MAP_SIZE / step) + 1
    bucket = 250.0
    buckets = {}
    for p in points:
        buckets.setdefault((int(p[0] // bucket), int(p[1] // bucket)), []).append(p)
    mean = sum(p[2] for p in points) / len(points)
    out = [0.0] * (n * n)
    for j in range(n):
        z = j * step
        for i in range(n):
            x = i * step
            bx, bz = int(x // bucket), int(z // bucket)
            wsum = hsum = 0.0
            exact = None
            for dx in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    for p in buckets.get((bx + dx, bz + dz), ()):
                        d2 = (p[0] - x) ** 2 + (p[1] - z) ** 2
                        if d2 < 1e-6:
                            exact = p[2]
                            break
                        w = 1.0 / (d2 * math.sqrt(d2))  # power 3: places keep their height
                        wsum += w
                        hsum += w * p[2]
            out[j * n + i] = exact if exact is not None else (hsum / wsum if wsum else mean)
    return out, n


def upsample(coarse, n, step):
    out = [0.0] * (N * N)
    ratio = CELL / step
    for j in range(N):
        fz = j * ratio
        j0 = min(int(fz), n - 2)
        tz = fz - j0
        for i in range(N):
            fx = i * ratio
            i0 = min(int(fx), n - 2)
            tx = fx - i0
            a = coarse[j0 * n + i0]
            b = coarse[j0 * n + i0 + 1]
            c = coarse[(j0 + 1) * n + i0]
            d = coarse[(j0 + 1) * n + i0 + 1]
            out[j * N + i] = geom.lerp(geom.lerp(a, b, tx), geom.lerp(c, d, tx), tz)
    return out


# ---- open land ----------------------------------------------------------------------------

class OpenShape:
    """A piece of open land: a polygon, a disc or a road corridor."""

    def __init__(self, kind, data, reach):
        self.kind, self.data = kind, data
        if kind == "poly":
            self.box = geom.bbox(data)
        elif kind == "circle":
            (cx, cz), r = data
            self.box = (cx - r, cz - r, cx + r, cz + r)
        else:
            pts, hw = data
            self.box = geom.bbox(pts, hw)
        x0, z0, x1, z1 = self.box
        self.reach = (x0 - reach, z0 - reach, x1 + reach, z1 + reach)

    def distance(self, p):
        """0 inside, else the distance to the shape."""
        if self.kind == "poly":
            if geom.point_in_polygon(p, self.data):
                return 0.0
            return geom.polygon_distance(p, self.data)
        if self.kind == "circle":
            (cx, cz), r = self.data
            return max(0.0, math.hypot(p[0] - cx, p[1] - cz) - r)
        pts, hw = self.data
        d = min(geom.closest_on_segment(p, pts[i], pts[i + 1])[0] for i in range(len(pts) - 1))
        return max(0.0, d - hw)


def open_shapes(reach):
    shapes = [OpenShape("poly", p, reach) for p in L.BASINS.values()]
    shapes += [OpenShape("poly", p, reach) for p in L.EXTRA_OPEN.values()]
    shapes += [OpenShape("circle", c, reach) for c in L.ROUND_BASINS.values()]
    for road in L.ROADS.values():
        pts = [(p[0], p[1]) for p in road["points"]]
        half = road["width"] / 2 + L.ROAD_CLEAR
        if not road.get("tight"):
            half = max(half, L.ROAD_MIN_CUT)
        shapes.append(OpenShape("road", (pts, half), reach))
    return shapes


def cells_in(box):
    x0, z0, x1, z1 = box
    i0, i1 = max(0, int(math.floor(x0 / CELL))), min(N - 1, int(math.ceil(x1 / CELL)))
    j0, j1 = max(0, int(math.floor(z0 / CELL))), min(N - 1, int(math.ceil(z1 / CELL)))
    return i0, i1, j0, j1


def rasterise_open(shapes):
    mask = bytearray(N * N)
    for s in shapes:
        i0, i1, j0, j1 = cells_in(s.box)
        for j in range(j0, j1 + 1):
            z = j * CELL
            for i in range(i0, i1 + 1):
                if not mask[j * N + i] and s.distance((i * CELL, z)) == 0.0:
                    mask[j * N + i] = 1
    return mask


def chamfer(mask, h):
    """Distance to the nearest open sample and that sample's height, for every sample."""
    d = [0.0 if mask[k] else BIG for k in range(N * N)]
    src = [h[k] if mask[k] else 0.0 for k in range(N * N)]
    diag = CELL * math.sqrt(2)
    fwd = ((-1, 0, CELL), (0, -1, CELL), (-1, -1, diag), (1, -1, diag))
    bwd = ((1, 0, CELL), (0, 1, CELL), (1, 1, diag), (-1, 1, diag))
    for offsets, jr, ir in ((fwd, range(N), range(N)), (bwd, range(N - 1, -1, -1),
                                                         range(N - 1, -1, -1))):
        for j in jr:
            for i in ir:
                k = j * N + i
                best = d[k]
                if best == 0.0:
                    continue
                for di, dj, w in offsets:
                    ii, jj = i + di, j + dj
                    if 0 <= ii < N and 0 <= jj < N:
                        kk = jj * N + ii
                        if d[kk] + w < best:
                            best = d[kk] + w
                            src[k] = src[kk]
                d[k] = best
    return d, src


def rise(d):
    return L.CLIFF_RISE * min(d, L.CLIFF_WIDTH) + L.SLOPE_RISE * max(0.0, d - L.CLIFF_WIDTH)


# ---- pads and roads -----------------------------------------------------------------------

def pad_weight_and_height(pad, p):
    """(weight, height) of a pad at p: weight 1 well inside, 0 outside."""
    if "circle" in pad:
        (cx, cz), r = pad["circle"]
        inside = r - math.hypot(p[0] - cx, p[1] - cz)
    elif "rect" in pad:
        x0, z0, x1, z1 = pad["rect"]
        inside = min(p[0] - x0, x1 - p[0], p[1] - z0, z1 - p[1])
    else:
        if not geom.point_in_polygon(p, pad["poly"]):
            return 0.0, 0.0
        inside = geom.polygon_distance(p, pad["poly"])
    if inside < 0:
        return 0.0, 0.0
    w = 1.0 if pad["margin"] <= 0 else geom.smoothstep(inside / pad["margin"])
    y = pad["y"]
    if isinstance(y, tuple):
        a, b = pad["gradient"]
        dx, dz = b[0] - a[0], b[1] - a[1]
        t = geom.clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / (dx * dx + dz * dz), 0, 1)
        y = geom.lerp(y[0], y[1], t)
    return w, y


def pad_box(pad):
    if "circle" in pad:
        (cx, cz), r = pad["circle"]
        return (cx - r, cz - r, cx + r, cz + r)
    if "rect" in pad:
        return pad["rect"]
    return geom.bbox(pad["poly"])


ROAD_BLEND = 5.0  # metres over which a road's shoulder meets the open land beside it


def apply_pads(h, mask):
    for pad in L.PADS:
        i0, i1, j0, j1 = cells_in(pad_box(pad))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                k = j * N + i
                if not mask[k]:
                    continue
                w, y = pad_weight_and_height(pad, (i * CELL, j * CELL))
                if w > 0:
                    h[k] = geom.lerp(h[k], y, w)


def apply_roads(h, mask):
    best = {}
    for road in L.ROADS.values():
        pts = road["points"]
        flat = road["width"] / 2 + L.ROAD_CLEAR
        if not road.get("tight"):
            flat = max(flat, L.ROAD_MIN_CUT)
        for s in range(len(pts) - 1):
            a, b = pts[s], pts[s + 1]
            i0, i1, j0, j1 = cells_in(geom.bbox([a[:2], b[:2]], flat + ROAD_BLEND))
            for j in range(j0, j1 + 1):
                for i in range(i0, i1 + 1):
                    k = j * N + i
                    if not mask[k]:
                        continue
                    d, t = geom.closest_on_segment((i * CELL, j * CELL), a, b)
                    if d < flat + ROAD_BLEND and (k not in best or d < best[k][0]):
                        best[k] = (d, geom.lerp(a[2], b[2], t), flat)
    for k, (d, y, flat) in best.items():
        w = 1.0 if d <= flat else 1.0 - geom.smoothstep((d - flat) / ROAD_BLEND)
        h[k] = geom.lerp(h[k], y, w)


# ---- carving ------------------------------------------------------------------------------

def carve_profile(h, d_inside, d_out, bed, bank):
    """Ground at a carve: `bed` inside, rising over `bank` metres to the ground around."""
    if d_inside:
        return bed
    if d_out < bank:
        return min(h, geom.lerp(bed, h, d_out / bank))
    return h


HARBOUR_BED = 40.0


def carve_rect(h, rect, bed, bank):
    """A flat-floored pit over the rectangle, its sides rising over `bank` metres."""
    x0, z0, x1, z1 = rect
    i0, i1, j0, j1 = cells_in((x0 - bank, z0 - bank, x1 + bank, z1 + bank))
    for j in range(j0, j1 + 1):
        for i in range(i0, i1 + 1):
            x, z = i * CELL, j * CELL
            dx = max(x0 - x, 0, x - x1)
            dz = max(z0 - z, 0, z - z1)
            k = j * N + i
            h[k] = min(h[k], carve_profile(h[k], dx == 0 and dz == 0, math.hypot(dx, dz), bed,
                                           bank))


def carve(h, wet):
    for river in L.RIVERS.values():
        pts, half, bank, bed = river["points"], river["half"], river["bank"], river["bed"]
        for s in range(len(pts) - 1):
            i0, i1, j0, j1 = cells_in(geom.bbox([pts[s], pts[s + 1]], half + bank))
            for j in range(j0, j1 + 1):
                for i in range(i0, i1 + 1):
                    k = j * N + i
                    d, _ = geom.closest_on_segment((i * CELL, j * CELL), pts[s], pts[s + 1])
                    h[k] = min(h[k], carve_profile(h[k], d <= half, d - half, bed, bank))
                    if d < half + bank + CELL:
                        wet[k] = 1
    for rect in L.HARBOURS:
        carve_rect(h, rect, HARBOUR_BED, 4.0)
    for (cx, cz), r, water in L.LAKES:
        shore = 8.0
        i0, i1, j0, j1 = cells_in((cx - r - shore, cz - r - shore, cx + r + shore, cz + r + shore))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                k = j * N + i
                d = math.hypot(i * CELL - cx, j * CELL - cz)
                if d < r:
                    g = water - L.LAKE_DEPTH * (1 - (d / r) ** 2) - 0.05
                elif d < r + shore:
                    g = geom.lerp(water - 0.05, h[k], geom.smoothstep((d - r) / shore))
                else:
                    continue
                h[k] = min(h[k], g)
    carve_rect(h, L.RAVINE["rect"], L.RAVINE["floor"], L.RAVINE["wall"])


# ---- the field ----------------------------------------------------------------------------

class HeightField:
    def __init__(self, heights, mask, dout):
        self.h, self.mask, self.dout = heights, mask, dout

    def at(self, x, z):
        """Ground height at a map point (bilinear between samples)."""
        fx = geom.clamp(x / CELL, 0, N - 1.001)
        fz = geom.clamp(z / CELL, 0, N - 1.001)
        i, j = int(fx), int(fz)
        tx, tz = fx - i, fz - j
        h = self.h
        a, b = h[j * N + i], h[j * N + i + 1]
        c, d = h[(j + 1) * N + i], h[(j + 1) * N + i + 1]
        return geom.lerp(geom.lerp(a, b, tx), geom.lerp(c, d, tx), tz)

    def sample(self, i, j):
        return self.h[j * N + i]


def build():
    base, n = idw_grid(control_points(), 20.0)
    h = upsample(base, n, 20.0)
    shapes = open_shapes(14.0)
    mask = rasterise_open(shapes)
    apply_pads(h, mask)
    apply_roads(h, mask)
    dout, src = chamfer(mask, h)
    for s in shapes:  # exact distances near the edges of open land
        i0, i1, j0, j1 = cells_in(s.reach)
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                k = j * N + i
                if 0 < dout[k] < 14.0:
                    d = s.distance((i * CELL, j * CELL))
                    if d < dout[k]:
                        dout[k] = d
    for j in range(N):
        for i in range(N):
            k = j * N + i
            if not mask[k]:
                h[k] = min(src[k] + rise(dout[k]), max(peak_height(i * CELL, j * CELL),
                                                       src[k] + rise(L.CLIFF_WIDTH)))
    wet = bytearray(N * N)
    carve(h, wet)
    for k in range(N * N):
        h[k] = round(h[k] * 10) / 10  # what the scene stores
    field = HeightField(h, mask, dout)
    field.wet = wet
    fix_seams(field)
    return field


# ---- chunks -------------------------------------------------------------------------------
# A chunk (100 m) is one object: its collider and its drawn mesh (one draw each, so chunks
# are few). A chunk that is all mountain uses the coarse grid; its fine samples are set to
# the coarse surface (the same two triangles per cell as the drawn mesh), so fine neighbours
# meet it without cracks.


def chunk_is_coarse(field, ci, cj):
    for j in range(cj * CHUNK_CELLS, (cj + 1) * CHUNK_CELLS + 1):
        for i in range(ci * CHUNK_CELLS, (ci + 1) * CHUNK_CELLS + 1):
            if field.dout[j * N + i] < COARSE_DISTANCE or field.wet[j * N + i]:
                return False
    return True


def fix_seams(field):
    field.coarse = [[chunk_is_coarse(field, ci, cj) for cj in range(CHUNKS)]
                    for ci in range(CHUNKS)]
    h = field.h

    def coarse_value(i, j):
        i0, j0 = (i // COARSE) * COARSE, (j // COARSE) * COARSE
        i1, j1 = min(i0 + COARSE, N - 1), min(j0 + COARSE, N - 1)
        tx = 0 if i1 == i0 else (i - i0) / (i1 - i0)
        tz = 0 if j1 == j0 else (j - j0) / (j1 - j0)
        a, b = h[j0 * N + i0], h[j0 * N + i1]
        d, c = h[j1 * N + i0], h[j1 * N + i1]
        # The drawn cell's triangles: (a, b, c) and (a, c, d), split along a-c.
        v = a + (b - a) * tx + (c - b) * tz if tx >= tz else a + (d - a) * tz + (c - d) * tx
        return round(v * 10) / 10

    changed = {}
    for ci in range(CHUNKS):
        for cj in range(CHUNKS):
            if not field.coarse[ci][cj]:
                continue
            for j in range(cj * CHUNK_CELLS, (cj + 1) * CHUNK_CELLS + 1):
                for i in range(ci * CHUNK_CELLS, (ci + 1) * CHUNK_CELLS + 1):
                    if i % COARSE or j % COARSE:
                        changed[j * N + i] = coarse_value(i, j)
    for k, v in changed.items():
        h[k] = v


def chunk_samples(field, ci, cj):
    """(resolution, cell, heights) of chunk (ci, cj), row by row along z."""
    step = COARSE if field.coarse[ci][cj] else 1
    res = CHUNK_CELLS // step + 1
    i0, j0 = ci * CHUNK_CELLS, cj * CHUNK_CELLS
    heights = [field.h[(j0 + r * step) * N + i0 + c * step] for r in range(res) for c in range(res)]
    return res, CELL * step, heights

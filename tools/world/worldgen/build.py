"""Helpers the areas share: ground heights, placing templates, walls, fences and railings."""
import math

from . import geom
from . import scene as S
from .templates import C


class World:
    """What every area sees while it builds: the ground and the ids taken so far."""

    def __init__(self, field):
        self.field = field
        self.ids = set()

    def ground(self, x, z):
        return self.field.at(x, z)

    def id(self, oid):
        if oid in self.ids:
            raise ValueError("duplicate id " + oid)
        self.ids.add(oid)
        return oid


def forward(yaw):
    return geom.heading_vector(yaw)


def place(w, oid, template, x, z, yaw=0.0, dy=0.0, y=None, scale=None, name=None, active=True):
    """A template copy standing on the ground at (x, z)."""
    gy = w.ground(x, z) if y is None else y
    return S.template(w.id(oid), "world/" + template, (x, gy + dy, z), yaw, scale, name, active)


def house_for_door(w, oid, door, facing, template="House", depth=6.0, name=None):
    """A house whose door faces `facing` with the door point 1 m in front of it."""
    fx, fz = forward(facing)
    back = depth / 2 + 1.0
    return S.template(w.id(oid), "world/" + template,
                      (door[0] - fx * back, door[1], door[2] - fz * back), facing, None, name)


def _pieces(a, b, max_len):
    pts = geom.split_segment(a, b, max_len)
    return [(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]


def _run(w, prefix, points, max_len, gaps, closed):
    """The pieces of a polyline (a, b) with the stretches in `gaps` (arc lengths) left out."""
    pts = list(points) + ([points[0]] if closed else [])
    out = []
    s0 = 0.0
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        ll = geom.dist(a, b)
        cuts = [(max(g0 - s0, 0), min(g1 - s0, ll)) for g0, g1 in gaps if g1 > s0 and g0 < s0 + ll]
        spans, t = [], 0.0
        for c0, c1 in sorted(cuts):
            if c0 > t:
                spans.append((t, c0))
            t = max(t, c1)
        if t < ll:
            spans.append((t, ll))
        for t0, t1 in spans:
            if t1 - t0 < 0.05:
                continue
            pa = (geom.lerp(a[0], b[0], t0 / ll), geom.lerp(a[1], b[1], t0 / ll))
            pb = (geom.lerp(a[0], b[0], t1 / ll), geom.lerp(a[1], b[1], t1 / ll))
            out.extend(_pieces(pa, pb, max_len))
        s0 += ll
    return out


def wall_run(w, prefix, points, height, thickness, template="StoneWall", gaps=(), closed=False,
             sink=0.6, y=None, max_len=8.0):
    """A wall along a polyline, made of template copies of up to `max_len` metres that each
    stand on the ground (sunk by `sink` so slopes leave no gap)."""
    out = []
    for n, (a, b) in enumerate(_run(w, prefix, points, max_len, gaps, closed)):
        ll = geom.dist(a, b)
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        gy = min(w.ground(*a), w.ground(*b), w.ground(mx, mz)) if y is None else y
        out.append(S.template(w.id("%s.%d" % (prefix, n)), "world/" + template,
                              (mx, gy - sink, mz), geom.yaw_of(b[0] - a[0], b[1] - a[1]),
                              (thickness, height + sink, ll / 4.0)))
    return out


def fence_run(w, prefix, points, gaps=(), closed=False):
    """A wooden fence along a polyline, in pieces of at most 4 m. A piece stands on the
    lowest ground under it and grows (up to half again) so that its top clears the highest."""
    out = []
    for n, (a, b) in enumerate(_run(w, prefix, points, 4.0, gaps, closed)):
        ll = geom.dist(a, b)
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        heights = [w.ground(*geom.lerp2(a, b, t / 4)) for t in range(5)]
        lo, hi = min(heights), max(heights)
        out.append(S.template(w.id("%s.%d" % (prefix, n)), "world/Fence", (mx, lo - 0.1, mz),
                              geom.yaw_of(b[0] - a[0], b[1] - a[1]),
                              (1, min(1.5, (1.4 + hi - lo) / 1.4), ll / 4.0)))
    return out


def rail_run(w, prefix, points, y, gaps=()):
    """A wooden railing on a deck or a rim: posts, a top bar, and a collider."""
    out = []
    for n, (a, b) in enumerate(_run(w, prefix, points, 6.0, gaps, False)):
        ll = geom.dist(a, b)
        yaw = geom.yaw_of(b[0] - a[0], b[1] - a[1])
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        gy = (min(w.ground(*a), w.ground(*b)) if y is None else y)
        oid = w.id("%s.%d" % (prefix, n))
        out.append(S.obj(oid, pos=(mx, gy, mz), rot=(0, yaw, 0), children=[
            S.obj("block", pos=(0, 0.6, 0), scale=(0.2, 1.2, ll), layer=S.WOOD,
                  components=[S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
            S.shape("bar", "box", (0, 1.05, 0), (0.1, 0.1, ll), C["wood"]),
            S.shape("post", "box", (0, 0.55, ll / 2), (0.14, 1.1, 0.14), C["darkwood"]),
        ]))
    return out


def deck(w, oid, x0, z0, x1, z1, top, colour=None, name=None, layer=S.GROUND, thickness=0.3):
    """A walkable platform whose top is at `top`; on the ground layer, like every floor."""
    return S.box(w.id(oid), ((x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2),
                 (x1 - x0, thickness, z1 - z0), colour or C["wood"], layer=layer,
                 nav=S.NAV_WALKABLE, name=name)


def jetty(w, prefix, land_x, end_x, bank_x, z, top, name):
    """A jetty from the shore (land_x) out over the water to end_x, 4.2 m wide around z,
    railed where it is over the water (past bank_x) and at its end."""
    z0, z1 = z - 2.1, z + 2.1
    x0, x1 = min(land_x, end_x), max(land_x, end_x)
    out = [deck(w, prefix, x0, z0, x1, z1, top, name=name)]
    for side, zz in (("s", z0 + 0.2), ("n", z1 - 0.2)):
        out += rail_run(w, "%s_rail_%s" % (prefix, side), [(bank_x, zz), (end_x, zz)], top)
    out += rail_run(w, prefix + "_rail_end", [(end_x, z0 + 0.2), (end_x, z1 - 0.2)], top)
    return out


def ramp(w, oid, a, b, width, ya, yb, colour=None, layer=S.GROUND, thickness=0.3):
    """A sloped walkable plank from a (height ya) to b (height yb), top surface."""
    ll = geom.dist(a, b)
    pitch = -math.degrees(math.atan2(yb - ya, ll))
    length = math.hypot(ll, yb - ya)
    c = ((a[0] + b[0]) / 2, (ya + yb) / 2 - thickness / 2, (a[1] + b[1]) / 2)
    return S.box(w.id(oid), c, (width, thickness, length), colour or C["wood"], layer=layer,
                 yaw=geom.yaw_of(b[0] - a[0], b[1] - a[1]), pitch=pitch, nav=S.NAV_WALKABLE)


def gable_roof(prefix, x0, x1, z0, z1, top, pitch_deg, colour, ridge_along_x=True,
               overhang=0.5):
    """Two roof slabs over the rectangle, eaves at `top`, the ridge along x or along z."""
    span = (z1 - z0) if ridge_along_x else (x1 - x0)
    length = (x1 - x0) if ridge_along_x else (z1 - z0)
    half = span / 2 + overhang
    t = math.radians(pitch_deg)
    slope, rise = half / math.cos(t), half * math.tan(t)
    xm, zm = (x0 + x1) / 2, (z0 + z1) / 2
    out = []
    for n, side in enumerate((1, -1)):
        if ridge_along_x:
            centre = (xm, top + rise / 2, zm + side * half / 2)
            rot, size = (side * pitch_deg, 0, 0), (length + 2 * overhang, 0.3, slope)
        else:
            centre = (xm + side * half / 2, top + rise / 2, zm)
            rot, size = (0, 0, -side * pitch_deg), (slope, 0.3, length + 2 * overhang)
        out.append(S.obj("%s%d" % (prefix, n), pos=centre, rot=rot, scale=size,
                         components=[S.mesh_renderer("box", colour)]))
    return out


def ring_points(cx, cz, r, count, start=0.0):
    return geom.circle_points(cx, cz, r, count, start)


def arc_gap(points, closed, centre_angle_pts):
    """Arc-length gaps of a closed ring around given points: [(point, half width)]."""
    pts = list(points) + ([points[0]] if closed else [])
    lengths = [0.0]
    for i in range(len(pts) - 1):
        lengths.append(lengths[-1] + geom.dist(pts[i], pts[i + 1]))
    gaps = []
    for p, half in centre_angle_pts:
        best = None
        for i in range(len(pts) - 1):
            d, t = geom.closest_on_segment(p, pts[i], pts[i + 1])
            if best is None or d < best[0]:
                best = (d, lengths[i] + t * geom.dist(pts[i], pts[i + 1]))
        gaps.append((best[1] - half, best[1] + half))
    return gaps

"""Plane geometry on the map (x east, z north, metres) used by the terrain and the areas."""
import math


def lerp(a, b, t):
    return a + (b - a) * t


def lerp2(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def smoothstep(t):
    t = clamp(t, 0.0, 1.0)
    return t * t * (3 - 2 * t)


def dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def closest_on_segment(p, a, b):
    """Returns (distance, t) of p to segment a-b, t in 0..1 along it."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / ll, 0.0, 1.0)
    cx, cz = a[0] + dx * t, a[1] + dz * t
    return math.hypot(p[0] - cx, p[1] - cz), t


def point_in_polygon(p, poly):
    x, z = p
    inside = False
    n = len(poly)
    for i in range(n):
        x1, z1 = poly[i]
        x2, z2 = poly[(i + 1) % n]
        if (z1 > z) != (z2 > z):
            xc = x1 + (z - z1) * (x2 - x1) / (z2 - z1)
            if x < xc:
                inside = not inside
    return inside


def polygon_distance(p, poly):
    """Distance from p to the polygon's outline (0 on it)."""
    return min(closest_on_segment(p, poly[i], poly[(i + 1) % len(poly)])[0]
               for i in range(len(poly)))


def bbox(points, margin=0.0):
    xs = [p[0] for p in points]
    zs = [p[1] for p in points]
    return min(xs) - margin, min(zs) - margin, max(xs) + margin, max(zs) + margin


def yaw_of(dx, dz):
    """Heading in degrees (0 north, 90 east) of a direction on the map."""
    return math.degrees(math.atan2(dx, dz)) % 360.0


def heading_vector(yaw):
    r = math.radians(yaw)
    return math.sin(r), math.cos(r)


def offset_polyline(pts, off):
    """The polyline shifted sideways by `off` (positive: to the right of travel)."""
    out = []
    n = len(pts)
    for i in range(n):
        normals = []
        for j in (i - 1, i):
            if 0 <= j < n - 1:
                dx, dz = pts[j + 1][0] - pts[j][0], pts[j + 1][1] - pts[j][1]
                ll = math.hypot(dx, dz)
                normals.append((dz / ll, -dx / ll))  # right of travel
        nx = sum(v[0] for v in normals)
        nz = sum(v[1] for v in normals)
        ll = math.hypot(nx, nz)
        nx, nz = nx / ll, nz / ll
        # Keep the offset distance at corners (miter, limited).
        cos_half = max(0.5, nx * normals[0][0] + nz * normals[0][1])
        k = off / cos_half
        out.append((pts[i][0] + nx * k, pts[i][1] + nz * k))
    return out


def circle_points(cx, cz, r, count, start_deg=0.0):
    out = []
    for i in range(count):
        a = math.radians(start_deg + 360.0 * i / count)
        out.append((cx + r * math.sin(a), cz + r * math.cos(a)))
    return out


def split_segment(a, b, max_len):
    """Points from a to b (both included) no farther apart than max_len."""
    n = max(1, int(math.ceil(dist(a, b) / max_len - 1e-9)))
    return [(lerp(a[0], b[0], i / n), lerp(a[1], b[1], i / n)) for i in range(n + 1)]


def along(pts, s):
    """The point at arc length s along a polyline, and the segment index."""
    for i in range(len(pts) - 1):
        ll = dist(pts[i], pts[i + 1])
        if s <= ll or i == len(pts) - 2:
            t = 0.0 if ll == 0 else clamp(s / ll, 0.0, 1.0)
            return (lerp(pts[i][0], pts[i + 1][0], t), lerp(pts[i][1], pts[i + 1][1], t)), i
        s -= ll
    return pts[-1], len(pts) - 2

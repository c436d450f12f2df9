"""The ground: terrain chunks, water surfaces, bank railings and the road surfaces."""
import math

from .. import geom
from .. import layout as L
from .. import scene as S
from .. import terrain as T
from ..build import rail_run
from ..templates import C


def _mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def chunk_colour(field, ci, cj):
    """Grass where the chunk is open land, rock where it is mountain."""
    steep = total = 0
    for j in range(cj * T.CHUNK_CELLS, (cj + 1) * T.CHUNK_CELLS + 1, 5):
        for i in range(ci * T.CHUNK_CELLS, (ci + 1) * T.CHUNK_CELLS + 1, 5):
            total += 1
            if field.dout[j * T.N + i] > 3.0:
                steep += 1
    return _mix(C["grass"], C["rock"], min(1.0, (steep / total) ** 0.7))


def terrain_files(w):
    """One file per 500 m band of z, each 100 m chunk one object with its mesh and collider."""
    field = w.field
    bands = {}
    for cj in range(T.CHUNKS):
        for ci in range(T.CHUNKS):
            res, cell, heights = T.chunk_samples(field, ci, cj)
            x0, z0 = ci * T.CHUNK, cj * T.CHUNK
            nav = S.NAV_IGNORE if field.coarse[ci][cj] else None  # mountain: nobody walks there
            o = S.obj(w.id("terrain.%02d_%02d" % (ci, cj)), "Terreno", pos=(x0, 0, z0),
                      layer=S.GROUND, components=[
                          S.mesh_renderer("", chunk_colour(field, ci, cj)),
                          S.terrain_mesh(res, res, cell, heights),
                          S.terrain_collider(res, T.CHUNK, heights, nav)])
            band = int(z0 // 500) * 500
            bands.setdefault(band, []).append(o)
    files = []
    for band in sorted(bands):
        files.append(("terrain/z%04d.json" % band,
                      "The ground from z %d to %d: chunks of 100 m (x, z of their corner)." %
                      (band, band + 500), bands[band]))
    return files


def water(w):
    out = []
    for rid, river in L.RIVERS.items():
        pts, width = river["points"], 2 * (river["half"] + river["bank"])
        for n in range(len(pts) - 1):
            a, b = pts[n], pts[n + 1]
            length = geom.dist(a, b) + width * 0.5
            out.append(S.shape(w.id("water.%s.%d" % (rid, n)), "box",
                               ((a[0] + b[0]) / 2, river["water"] - 0.1, (a[1] + b[1]) / 2),
                               (width, 0.2, length), C["water"],
                               yaw=geom.yaw_of(b[0] - a[0], b[1] - a[1]), layer=S.WATER))
    for n, (x0, z0, x1, z1) in enumerate(L.HARBOURS):
        out.append(S.shape(w.id("water.harbour.%d" % n), "box",
                           ((x0 + x1) / 2 - 2, 43.9, (z0 + z1) / 2),
                           (x1 - x0 + 4, 0.2, z1 - z0 + 8), C["water"], layer=S.WATER))
    for n, ((cx, cz), r, y) in enumerate(L.LAKES):
        out.append(S.shape(w.id("water.lake.%d" % n), "cylinder", (cx, y - 0.05, cz),
                           (2 * r + 3, 0.05, 2 * r + 3), C["water"], layer=S.WATER))
    return out


def bank_rails(w):
    """Railings where open land meets a river: nobody falls into water too deep to leave."""
    west_l, west_r = 379.3, 400.7   # the gorge under the first bridge
    great_w, great_e = 1244.6, 1300.4
    runs = {
        "village": ([(west_l, 1508), (west_l, 1542.9)], west_l),
        "village_n": ([(west_l, 1547.1), (west_l, 1586)], west_l),
        "harbour": ([(west_r, 1526), (west_r, 1542.9)], west_r),
        "harbour_n": ([(west_r, 1547.1), (west_r, 1566)], west_r),
        "port_s": ([(great_w, 1600), (great_w, 1623.5), (1215.5, 1623.5), (1215.5, 1648)], None),
        "port_n": ([(1215.5, 1651), (1215.5, 1676.5), (great_w, 1676.5), (great_w, 1712)], None),
        "small_port_s": ([(great_w, 1376), (great_w, 1397.9)], None),
        "small_port_n": ([(great_w, 1402.1), (great_w, 1424)], None),
        "fort_bridge_s": ([(great_w, 1144), (great_w, 1157.9)], None),
        "fort_bridge_n": ([(great_w, 1162.1), (great_w, 1174)], None),
        "fort_pocket_s": ([(great_e, 1056), (great_e, 1119.4)], None),
        "fort_pocket_m": ([(great_e, 1124.6), (great_e, 1157.9)], None),
        "fort_pocket_n": ([(great_e, 1162.1), (great_e, 1198)], None),
        "home_s": ([(great_e, 1286), (great_e, 1397.9)], None),
        "home_n": ([(great_e, 1402.1), (great_e, 1434)], None),
    }
    out = []
    for name, (pts, _) in runs.items():
        out.extend(rail_run(w, "bank." + name, pts, None))
    return out


def road_surfaces(w):
    """Each road as flat strips a few centimetres over the ground it was levelled to."""
    out = []
    for rid, road in L.ROADS.items():
        pts = road["points"]
        kids = []
        colour = C["dirt"] if road["width"] >= 4 else C["lane"]
        for n in range(len(pts) - 1):
            a, b = pts[n], pts[n + 1]
            ll = geom.dist(a, b)
            overlap = road["width"] * 0.5 if n + 2 < len(pts) else 0.0
            centre = ((a[0] + b[0]) / 2, (a[2] + b[2]) / 2, (a[1] + b[1]) / 2)
            # Shift the centre so the overlap lies past b, where the next strip starts.
            d = ((b[0] - a[0]) / ll, (b[1] - a[1]) / ll)
            cx, cz = centre[0] + d[0] * overlap / 2, centre[2] + d[1] * overlap / 2
            rise = b[2] - a[2]
            pitch = -math.degrees(math.atan2(rise, ll))
            kids.append(S.shape("%d" % n, "box", (cx, centre[1] + 0.05 + 0.003 * (n % 3), cz),
                                (road["width"], 0.1, math.hypot(ll, rise) + overlap), colour,
                                yaw=geom.yaw_of(b[0] - a[0], b[1] - a[1]), pitch=pitch))
        out.append(S.obj(w.id("road." + rid), road["name"], children=kids))
    return out


def build(w):
    files = terrain_files(w)
    files.append(("water.json", "Rivers, the harbour basin and the lakes; railings on the banks "
                  "where open land meets deep water.", water(w) + bank_rails(w)))
    files.append(("roads.json", "Road surfaces: strips over the ground levelled for them "
                  "(tools/world/worldgen/layout.py, ROADS).", road_surfaces(w)))
    return files

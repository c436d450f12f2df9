"""The harbour road east of the first bridge, the fork F1, the deer road with the landslide,
and the fenced chase road to the west gate of Santo Antonio."""
from .. import geom
from .. import layout as L
from .. import scene as S
from ..build import fence_run, place
from ..templates import C

FILE = "north.json"
COMMENT = """
The road out of the village: harbour road (56-57), the fork F1 (650, 1545), the deer road
ending at the landslide (x 712-738) and the chase road (57 -> 60), fenced on both sides from
F1 to the west gate of Santo Antonio so that part 1 keeps to it. BloqCaminoSantoAntonio
(inactive) closes the chase road at F1 until the deer scene ends."""

FENCE_OFFSET = 3.0   # from the chase road's centre line
FENCE_START = 9.0    # metres along the road from F1
WEST_WALL_X = 841.7  # where the fences meet the town wall


def chase_fence_lines():
    pts = L.road_nodes("R6")
    # The road past the west gate is inside the town; stop at its wall.
    cut = next(i for i, p in enumerate(pts) if p[0] >= 842)
    pts = pts[:cut + 1]
    lines = {}
    for side, off in (("south", FENCE_OFFSET), ("north", -FENCE_OFFSET)):
        line = geom.offset_polyline(pts, off)
        start, _ = geom.along(line, FENCE_START)
        seg = next(i for i in range(len(line) - 1)
                   if geom.closest_on_segment(start, line[i], line[i + 1])[0] < 1e-6)
        run = [start] + line[seg + 1:]
        # Trim the end to the wall line.
        a, b = run[-2], run[-1]
        t = (WEST_WALL_X - a[0]) / (b[0] - a[0])
        run[-1] = (WEST_WALL_X, geom.lerp(a[1], b[1], t))
        lines[side] = run
    # The south fence starts on the cliff foot south of F1; the north one at the hill
    # between the deer road and the chase road.
    lines["south"].insert(0, (640, 1533.2))
    lines["north"].insert(0, (657, 1547.6))
    return lines


LANDSLIDE = [  # centre x, z, size x, y, z, yaw, pitch
    (716, 1570, 7, 6, 9, 20, 8), (724, 1577, 9, 7, 11, -12, -6), (733, 1581, 8, 6, 10, 35, 5),
    (720, 1584, 6, 5, 7, 60, 10), (729, 1568, 6, 5, 6, -30, -8), (738, 1588, 6, 4, 7, 10, 4),
    (712, 1578, 5, 4, 6, 45, 12),
]


def scatter(w, prefix, points, kinds=("Tree", "Pine")):
    out = []
    for n, (x, z) in enumerate(points):
        out.append(place(w, "%s%d" % (prefix, n), kinds[n % len(kinds)], x, z, (n * 71) % 360))
    return out


def build(w):
    out = []
    lines = chase_fence_lines()
    for side, line in lines.items():
        out += fence_run(w, "chase.fence_" + side, line)
    out.append(S.box(w.id("chase.block_start"), (661, 57 + 0.9, 1538.3), (6.6, 1.8, 0.6),
                     C["darkwood"], layer=S.WOOD, yaw=121.4, name="BloqCaminoSantoAntonio",
                     active=False))
    for n, (x, z, sx, sy, sz, yaw, pitch) in enumerate(LANDSLIDE):
        gy = w.ground(x, z)
        out.append(S.box(w.id("deer.landslide%d" % n), (x, gy + sy * 0.35, z), (sx, sy, sz),
                         C["darkstone"], layer=S.ROCK, yaw=yaw, pitch=pitch,
                         name="Derrumbe"))
    out += scatter(w, "chase.woods_s", [(686, 1505), (700, 1496), (712, 1486), (726, 1488),
                                        (738, 1480), (752, 1478), (764, 1468), (778, 1464),
                                        (792, 1462), (806, 1452), (820, 1448), (832, 1446),
                                        (716, 1500), (760, 1478), (800, 1458)])
    out += scatter(w, "chase.woods_n", [(770, 1512), (784, 1510), (800, 1500), (812, 1494),
                                        (826, 1486), (838, 1478), (776, 1528), (792, 1522),
                                        (810, 1516), (850, 1500), (870, 1490), (900, 1480)])
    out += scatter(w, "harbour.tree", [(420, 1558), (450, 1556), (480, 1558), (515, 1557),
                                       (560, 1557), (600, 1556), (630, 1554), (440, 1535),
                                       (500, 1535), (580, 1536)])
    out += scatter(w, "deer.tree", [(662, 1560), (676, 1568), (700, 1560), (706, 1575)])
    out.append(place(w, "harbour.cart", "Crate", 470, 1551, 30))
    return out

"""The colonial fort in the fort pocket (east bank, reached by boat from the port)."""
from .. import scene as S
from ..build import arc_gap, jetty, place, wall_run
from ..templates import C

FILE = "fort.json"
COMMENT = """
The colonial fort (ground 50): walls x 1345-1400, z 1075-1125 with the gate in the west
wall; the keep (1386, 50, 1094) is a roofed room open on its west side. The jetty (1308, 45,
1122) takes the boat from the port."""

Y = 50.0
WALLS = [(1345.0, 1075.0), (1400.0, 1075.0), (1400.0, 1125.0), (1345.0, 1125.0)]
KEEP = (1380.0, 1394.0, 1087.0, 1101.0)


def walls(w):
    gaps = arc_gap(WALLS, True, [((1345, 1107), 3.5)])
    out = wall_run(w, "fort.wall", WALLS, 6, 1.5, gaps=gaps, closed=True, max_len=10)
    for n, (x, z) in enumerate(WALLS):
        out.append(S.box(w.id("fort.tower%d" % n), (x, Y + 4.5, z), (5, 9, 5), C["stone"],
                         layer=S.ROCK))
    for n, z in enumerate((1102.8, 1111.2)):
        out.append(S.box(w.id("fort.gate_post%d" % n), (1345, Y + 4, z), (2, 8, 1.4),
                         C["darkstone"], layer=S.ROCK))
    return out


def keep(w):
    x0, x1, z0, z1 = KEEP
    door = ((x0, 1094), 1.6)
    outline = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    out = wall_run(w, "fort.keep", outline, 8, 0.8, gaps=arc_gap(outline, True, [door]),
                   closed=True, max_len=8)
    out.append(S.box(w.id("fort.keep_roof"), ((x0 + x1) / 2, Y + 8.2, (z0 + z1) / 2),
                     (x1 - x0 + 1, 0.4, z1 - z0 + 1), C["darkstone"], layer=S.ROCK))
    out.append(place(w, "fort.keep_table", "Table", 1390, 1097, 90))
    out.append(S.obj(w.id("fort.keep_light"), pos=(1387, Y + 3, 1094),
                     components=[S.point_light("#ffb060", 1.0, 9)]))
    return out


def build(w):
    out = walls(w) + keep(w) + jetty(w, "fort.jetty", 1310, 1292, 1300.4, 1122, 45.3,
                                         "MuelleFuerte")
    for n, (x, z, yaw) in enumerate(((1355, 1118, 0), (1357, 1117, 30), (1392, 1118, 10),
                                     (1360, 1082, 0))):
        out.append(place(w, "fort.prop%d" % n, "Crate" if n % 2 else "Barrel", x, z, yaw))
    for n, (x, z, yaw) in enumerate(((1352, 1092, 270), (1352, 1116, 270))):
        out.append(S.obj(w.id("fort.cannon%d" % n), pos=(x, Y + 0.6, z), rot=(0, yaw, 0),
                         children=[S.shape("barrel", "cylinder", (0, 0, 0.6), (0.5, 1.2, 0.5),
                                           C["iron"], pitch=90),
                                   S.box("carriage", (0, -0.3, 0), (1.0, 0.6, 1.4), C["wood"],
                                         layer=S.WOOD)]))
    for n, (x, z) in enumerate(((1320, 1140), (1330, 1080), (1420, 1140), (1415, 1075),
                                (1330, 1175), (1380, 1170))):
        out.append(place(w, "fort.tree%d" % n, "Pine", x, z, n * 35))
    return out

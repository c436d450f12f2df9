"""The Jesuit cathedral on the mission road: the walled courtyard, the church (interior 10),
the bell tower, two houses by the road, and the nun's ravine south of it."""
from .. import scene as S
from ..build import arc_gap, gable_roof, house_for_door, place, rail_run, wall_run
from ..templates import C

FILE = "cathedral.json"
COMMENT = """
The cathedral (ground 61): courtyard walls x 1025-1095, z 1248-1283 with the gate at
(1050, 1252); the church's door (1060, 61, 1282) faces south. South of it the nun's path leads
to the ravine rim (1062, 57, 1162); the ravine floor (51) is below a railing."""

Y = 61.0
COURT = [(1025.0, 1248.0), (1095.0, 1248.0), (1095.0, 1283.0), (1025.0, 1283.0)]
NAVE = (1046.0, 1074.0, 1283.0, 1323.0)  # x0, x1, z0, z1
NAVE_HEIGHT = 12.0


def courtyard(w):
    gaps = arc_gap(COURT, True, [((1050, 1248), 3.0), ((1060, 1283), 14.0)])
    out = wall_run(w, "ca.wall", COURT, 2.6, 0.7, gaps=gaps, closed=True, max_len=10)
    for n, x in enumerate((1046.6, 1053.4)):
        out.append(S.box(w.id("ca.gate_pillar%d" % n), (x, Y + 1.9, 1248), (1.0, 3.8, 1.0),
                         C["whitewash"], layer=S.ROCK))
    out.append(S.shape(w.id("ca.gate_arch"), "box", (1050, Y + 4.0, 1248), (7.8, 0.6, 1.0),
                       C["whitewash"]))
    out.append(S.shape(w.id("ca.paving"), "box", (1060, Y + 0.02, 1265.5), (69, 0.04, 34),
                       C["paving"]))
    return out


def church(w):
    x0, x1, z0, z1 = NAVE
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    h = NAVE_HEIGHT
    kids = [
        S.box("nave", (cx, Y + h / 2, cz), (x1 - x0, h, z1 - z0), C["whitewash"], layer=S.ROCK),
        S.box("tower", (1079, Y + 10, 1287), (6, 20, 6), C["whitewash"], layer=S.ROCK),
        S.shape("tower_roof", "box", (1079, Y + 20.5, 1287), (4.2, 4.2, 4.2), C["roof"], yaw=45),
        S.shape("belfry", "box", (1079, Y + 17, 1283.95), (2, 2.5, 0.1), C["black"]),
        S.shape("door", "box", (cx, Y + 1.6, z0 - 0.06), (2.4, 3.2, 0.12), C["darkwood"]),
        S.shape("rose", "cylinder", (cx, Y + 8, z0 - 0.06), (3, 0.1, 3), C["lit"], pitch=90),
        S.shape("cross", "box", (cx, Y + h + 10.5, z0 + 1), (0.3, 3, 0.3), C["iron"]),
        S.shape("crossbar", "box", (cx, Y + h + 11, z0 + 1), (1.6, 0.3, 0.3), C["iron"]),
        S.obj("light", pos=(cx, Y + 3, z0 - 2.5), components=[S.point_light("#ffc877", 1.2, 10)]),
    ]
    kids += gable_roof("roof", x0, x1, z0, z1, Y + h, 35, C["roof"], ridge_along_x=False)
    for n, z in enumerate((1292, 1302, 1312)):
        for m, x in enumerate((x0 - 0.06, x1 + 0.06)):
            kids.append(S.shape("window%d_%d" % (n, m), "box", (x, Y + 6, z), (0.1, 3, 1.2),
                                C["lit"]))
    return [S.obj(w.id("ca.church"), "Catedral", children=kids)]


def build(w):
    out = courtyard(w) + church(w)
    out.append(place(w, "ca.rope_crate", "Crate", 1036, 1270, 10))
    for n, (x, z) in enumerate(((1030, 1256), (1090, 1256), (1030, 1278), (1090, 1278))):
        out.append(place(w, "ca.tree%d" % n, "Pine", x, z))
    for n, (x, z) in enumerate(((1084, 1262), (1040, 1262))):
        out.append(place(w, "ca.bench%d" % n, "Pew", x, z, 90 if n else 270))
    out.append(house_for_door(w, "ca.house_w", (945, 60, 1255), 180, "HouseLit"))
    out.append(house_for_door(w, "ca.house_e", (1132, 61, 1228), 0, "House"))
    out += rail_run(w, "ca.ravine_rail", [(1026, 1160.6), (1104, 1160.6)], 57.0)
    for n, (x, z) in enumerate(((1040, 1180), (1088, 1185), (1050, 1215), (1080, 1222))):
        out.append(place(w, "ca.south_tree%d" % n, "Tree", x, z, n * 80))
    return out

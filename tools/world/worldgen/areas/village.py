"""The tavern village west of the western river, and the first bridge over it."""
from .. import scene as S
from ..build import deck, fence_run, gable_roof, house_for_door, place, rail_run
from ..templates import C

FILE = "village.json"
COMMENT = """
The tavern village "Tasca de Dona Rovaz" (ground 56) and the first bridge.
The bridge: ten kinematic pieces of 2 m over x 380-400, west to east under PuenteRotoParent;
PuenteRotoBloqueador (inactive) closes the east end once it has fallen; the PuenteRotoController
object carries the trigger volume x 376-410, z 1540-1550, y 55-61."""

DECK_TOP = 56.05
DECK_Z0, DECK_Z1 = 1542.8, 1547.2
RAIL_Z = (1543.0, 1547.0)

# Houses: id, door point, facing, template. The first four have the locked doors.
HOUSES = [
    ("house_sw", (255, 56, 1534), 0, "HouseLit"),
    ("house_nw", (245, 56, 1547), 180, "House"),
    ("house_ne", (352, 56, 1559), 180, "HouseLit"),
    ("house_se", (362, 56, 1530), 0, "House"),
    ("house_lane_w", (288.5, 56, 1585), 90, "HouseLit"),
    ("house_lane_e", (297.5, 56, 1575), 270, "House"),
    ("house_n", (266, 56, 1563), 180, "HouseLit"),
    ("house_w", (230, 56, 1533), 0, "House"),
]


def tavern(w):
    """20 x 16 m, facade on x 316; the door stands in a porch recessed to x 317.5."""
    y = 56.0
    wall = dict(layer=S.ROCK)
    parts = [
        S.box("body", (326.75, y + 2.5, 1546), (18.5, 5, 16), C["whitewash"], **wall),
        S.box("wing_s", (316.75, y + 2.5, 1540.75), (1.5, 5, 5.5), C["whitewash"], **wall),
        S.box("wing_n", (316.75, y + 2.5, 1550.25), (1.5, 5, 7.5), C["whitewash"], **wall),
        S.shape("porch", "box", (316.9, y + 3.2, 1545), (2.2, 0.2, 3.6), C["darkwood"]),
        S.shape("door", "box", (317.44, y + 1.2, 1545), (0.12, 2.4, 1.6), C["darkwood"]),
        S.shape("chimney", "box", (332, y + 8.5, 1550), (1.2, 4, 1.2), C["stone"]),
    ]
    parts += gable_roof("roof", 316, 336, 1538, 1554, y + 5, 30, C["roof"])
    for n, z in enumerate((1540.5, 1551)):
        parts.append(S.shape("window_w%d" % n, "box", (315.95, y + 2.2, z), (0.08, 1.1, 1.2),
                             C["lit"]))
    for n, x in enumerate((321, 327, 333)):
        parts.append(S.shape("window_s%d" % n, "box", (x, y + 2.2, 1537.95), (1.2, 1.1, 0.08),
                             C["lit"]))
    for n, (x, z) in enumerate(((314.5, 1541), (327, 1536.5))):
        parts.append(S.obj("light%d" % n, pos=(x, y + 2.6, z),
                           components=[S.point_light("#ffc070", 1.5, 11)]))
    return S.obj(w.id("village.tavern"), "TabernaExterior", children=parts)


def bridge(w):
    y = DECK_TOP
    pieces = []
    for k in range(10):
        x = 381 + 2 * k
        kids = [S.shape("deck", "box", (0, 0, 0), (1.96, 0.3, DECK_Z1 - DECK_Z0), C["wood"])]
        for side, z in (("rail_s", RAIL_Z[0] - 1545), ("rail_n", RAIL_Z[1] - 1545)):
            kids.append(S.obj(side, pos=(0, 0.75, z), scale=(1.96, 1.2, 0.12), layer=S.WOOD,
                              components=[S.mesh_renderer("box", C["darkwood"]),
                                          S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]))
        pieces.append(S.obj(w.id("bridge.piece%d" % k), "PiezaPuente%d" % k,
                            pos=(x, y - 0.15, 1545), layer=S.GROUND, components=[
                                S.kinematic_body(),
                                S.box_collider((2, 0.3, DECK_Z1 - DECK_Z0), nav=S.NAV_WALKABLE)],
                            children=kids))
    out = [S.obj(w.id("bridge.parent"), "PuenteRotoParent", pos=(390, y, 1545),
                 children=[]),
           S.box(w.id("bridge.blocker"), (400.15, y + 1.25, 1545), (0.3, 2.5, DECK_Z1 - DECK_Z0),
                 C["darkwood"], name="PuenteRotoBloqueador", active=False),
           S.obj(w.id("bridge.controller"), "PuenteRotoController", pos=(393, 58, 1545),
                 layer=S.TRIGGERS, components=[S.box_collider((34, 6, 10), trigger=True),
                                               S.bridge_controller()])]
    # The pieces sit in world space under a parent at the bridge's middle.
    for p in pieces:
        p["position"][0] -= 390
        p["position"][1] -= y
        p["position"][2] -= 1545
    out[0]["children"] = pieces
    for side, x0, x1 in (("w", 370, 380), ("e", 400, 410)):
        out.append(deck(w, "bridge.abutment_" + side, x0, DECK_Z0 - 0.4, x1, DECK_Z1 + 0.4, y,
                        C["stone"], thickness=12.5))
        for n, z in enumerate(RAIL_Z):
            out.extend(rail_run(w, "bridge.rail_%s%d" % (side, n), [(x0, z), (x1, z)], y))
    for n, x in enumerate((380.5, 399.5)):
        out.append(S.shape(w.id("bridge.pier%d" % n), "box", (x, 49.5, 1545), (1.2, 13, 4.6),
                           C["darkstone"]))
    return out


def build(w):
    out = [tavern(w)]
    for oid, door, facing, tpl in HOUSES:
        out.append(house_for_door(w, "village." + oid, door, facing, tpl))
    out.append(S.shape(w.id("village.square"), "cylinder", (296, 56.02, 1543), (22, 0.02, 22),
                       C["paving"]))
    for n, (x, z) in enumerate(((300, 1552), (340, 1526))):
        out.append(place(w, "village.lamp%d" % n, "LampPost", x, z))
    for n, (x, z, yaw) in enumerate(((304, 1536, 20), (309, 1551, 0), (336, 1557, 90))):
        out.append(place(w, "village.barrel%d" % n, "Barrel", x, z, yaw))
    out.append(place(w, "village.crate0", "Crate", 338, 1556, 15))
    out.append(place(w, "village.bench0", "Pew", 286, 1532, 180))
    out += fence_run(w, "village.yard", [(214, 1553), (214, 1572), (236, 1578), (238, 1560)])
    for n, (x, z) in enumerate(((205, 1525), (222, 1518), (270, 1516), (315, 1514), (350, 1516),
                                (372, 1522), (205, 1562), (228, 1586), (260, 1590), (320, 1590),
                                (342, 1584), (372, 1570), (312, 1570), (252, 1573))):
        out.append(place(w, "village.tree%d" % n, "Tree" if n % 3 else "Pine", x, z, n * 47))
    out += bridge(w)
    return out

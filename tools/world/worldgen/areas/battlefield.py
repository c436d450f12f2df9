"""The old battlefield east of Santo Antonio: a valley between cliffs, closed in the middle by
the big gate, and the small port on the great river behind it."""
from .. import layout as L
from .. import scene as S
from ..build import jetty, place, wall_run
from ..templates import C

FILE = "battlefield.json"
COMMENT = """
The old battlefield (61-62, falling to 46 at the small port). The big gate puertaFinal
(1110, 62, 1400) spans z 1385-1415 with walls to the cliffs at z 1370 and 1430; its two leaves
are its children. The small port's west landing (1228, 46, 1400) has a jetty over the river;
the ferry to the home pocket leaves from its end."""

GATE_X = L.BIG_GATE[0]
LEAF_HEIGHT = 7.0


def gate(w):
    y = L.BIG_GATE[1]
    leaves = [
        S.box("HojaSur", (0, LEAF_HEIGHT / 2, -7.5), (0.7, LEAF_HEIGHT, 15), C["darkwood"],
              layer=S.WOOD),
        S.box("HojaNorte", (0, LEAF_HEIGHT / 2, 7.5), (0.7, LEAF_HEIGHT, 15), C["darkwood"],
              layer=S.WOOD),
    ]
    for n, yy in enumerate((1.5, 5.5)):
        leaves.append(S.shape("band%d" % n, "box", (-0.4, yy, 0), (0.1, 0.3, 30), C["iron"]))
    # The leaves slide into the walls when the gate opens ("Abrir", assets/animation/PuertaGrande).
    out = [S.obj(w.id("bf.gate"), "puertaFinal", pos=(GATE_X, y, 1400), children=leaves,
                 components=[{"type": "Animator", "controller": "PuertaGrande"}])]
    for n, z in enumerate((1384, 1416)):
        out.append(S.box(w.id("bf.gate_pillar%d" % n), (GATE_X, y + 4.5, z), (2.4, 9, 2.4),
                         C["darkstone"], layer=S.ROCK))
    out += wall_run(w, "bf.wall_s", [(GATE_X, 1383), (GATE_X, 1362)], 8, 2.0, max_len=6)
    out += wall_run(w, "bf.wall_n", [(GATE_X, 1417), (GATE_X, 1438)], 8, 2.0, max_len=6)
    return out


def small_port(w):
    out = jetty(w, "bf.jetty", 1238, 1256, 1244.6, 1400, 46.1, "MuelleBatalla")
    out.append(place(w, "bf.port_crate0", "Crate", 1226, 1394, 20))
    out.append(place(w, "bf.port_crate1", "Barrel", 1224, 1406, 0))
    out.append(place(w, "bf.port_shed", "Hut", 1218, 1412, 180))
    return out


# Remains of the battle: (template, x, z, yaw)
DEBRIS = [
    ("Sandbags", 1020, 1390, 80), ("Sandbags", 1023, 1415, 100), ("Sandbags", 1045, 1382, 90),
    ("Sandbags", 1080, 1420, 95), ("Sandbags", 1140, 1386, 85), ("Sandbags", 1165, 1415, 70),
    ("Crate", 1032, 1407, 30), ("Crate", 1090, 1388, 12), ("Barrel", 1050, 1418, 0),
    ("Rock", 1070, 1380, 40), ("Rock", 1128, 1424, 10), ("Rock", 1175, 1382, 70),
    ("Grave", 1035, 1375, 0), ("Grave", 1040, 1376, 0), ("Grave", 1045, 1377, 0),
    ("Grave", 1155, 1424, 180), ("Grave", 1160, 1424, 180), ("Tree", 1002, 1420, 0),
    ("Pine", 1190, 1418, 0), ("Pine", 1200, 1384, 0),
]


def build(w):
    out = gate(w) + small_port(w)
    for n, (tpl, x, z, yaw) in enumerate(DEBRIS):
        out.append(place(w, "bf.debris%d" % n, tpl, x, z, yaw))
    for n, (x, z, r) in enumerate(((1055, 1392, 2.5), (1100, 1415, 3), (1175, 1400, 2.2))):
        out.append(S.shape(w.id("bf.crater%d" % n), "cylinder", (x, w.ground(x, z) + 0.03, z),
                           (2 * r, 0.03, 2 * r), C["mud"]))
    return out

"""The cemetery of the Argentines: walls, the chained gate facing east, graves, and the crypt
entrance (interior 3)."""
from .. import layout as L
from .. import scene as S
from ..build import arc_gap, place, wall_run
from ..templates import C

FILE = "cemetery.json"
COMMENT = """
The cemetery (ground 58), walls x 690-760, z 1238-1298. The gate in the east wall
(760, 58, 1268) has two closed leaves of its own; portonCemen, with the chains and the padlock,
is a game object of scenes/puzzles/world.json and not their parent. The crypt's entrance
(707, 58, 1270) faces east."""

X0, X1, Z0, Z1 = 690.0, 760.0, 1238.0, 1298.0
GATE_HALF = 3.0
OUTLINE = [(X0, Z0), (X1, Z0), (X1, Z1), (X0, Z1)]


def walls_and_gate(w):
    gz = L.CEMETERY_GATE[2]
    gaps = arc_gap(OUTLINE, True, [((X1, gz), GATE_HALF)])
    out = wall_run(w, "cm.wall", OUTLINE, 2.4, 0.6, gaps=gaps, closed=True, max_len=10)
    y = L.CEMETERY_GATE[1]
    for n, d in enumerate((-1, 1)):
        out.append(S.box(w.id("cm.gate_pillar%d" % n), (X1, y + 1.6, gz + d * (GATE_HALF + 0.4)),
                         (0.9, 3.2, 0.9), C["darkstone"], layer=S.ROCK))
        # Each leaf hinges on its pillar; closed, the two meet in the middle.
        leaf = S.box(w.id("cm.gate_leaf%d" % n), (X1, y + 1.3, gz + d * GATE_HALF / 2),
                     (0.15, 2.6, GATE_HALF), C["iron"], layer=S.METAL,
                     name="HojaPortonCementerio%d" % n)
        # "Abrir" swings the leaf inwards and leaves it open.
        leaf["components"].append(
            {"type": "Animator", "controller": "PortonHoja" + ("Izq" if d < 0 else "Der")})
        out.append(leaf)
    return out


def crypt(w):
    """A mausoleum over the stairs down; its door (the entrance) faces east."""
    dx, y, dz = L.CRYPT_DOOR
    face = dx - 1.0
    cx = face - 3.5
    return [S.obj(w.id("cm.crypt"), "EntradaCripta", children=[
        S.box("body", (cx, y + 2, dz), (7, 4, 8), C["stone"], layer=S.ROCK),
        S.shape("roof", "box", (cx, y + 4.2, dz), (7.6, 0.4, 8.6), C["darkstone"]),
        S.shape("pediment", "box", (face + 0.1, y + 4.6, dz), (0.3, 0.8, 4), C["stone"]),
        S.shape("door", "box", (face + 0.06, y + 1.2, dz), (0.12, 2.4, 1.8), C["iron"]),
        S.shape("cross", "box", (cx, y + 5.2, dz), (0.2, 1.6, 0.2), C["stone"]),
    ])]


def build(w):
    out = walls_and_gate(w) + crypt(w)
    out.append(S.shape(w.id("cm.grass"), "box", ((X0 + X1) / 2, 58.02, (Z0 + Z1) / 2),
                       (X1 - X0 - 1, 0.04, Z1 - Z0 - 1), C["cemetery"]))
    n = 0
    for row, z in enumerate((1244, 1250, 1256, 1262, 1278, 1284, 1290)):
        for col, x in enumerate(range(716, 756, 5)):
            if (row + col) % 4 == 3:
                continue
            out.append(place(w, "cm.grave%d" % n, "Grave", x, z, 90))
            n += 1
    for k, (x, z) in enumerate(((694, 1242), (694, 1294), (756, 1242), (756, 1294), (712, 1290),
                                (712, 1246))):
        out.append(place(w, "cm.cypress%d" % k, "Pine", x, z))
    out.append(S.shape(w.id("cm.path"), "box", (734, 58.04, 1269), (52, 0.04, 3), C["lane"]))
    return out

"""Santo Antonio: the walled town (ground 60), its plaza with the bandstand, the houses of
interiors 2, 4, 5, 6, 9 and 11, and the walls that close its exits in parts 0-2."""
from .. import geom
from .. import layout as L
from .. import scene as S
from ..build import arc_gap, deck, house_for_door, place, wall_run
from ..templates import C

FILE = "santo_antonio.json"
COMMENT = """
Santo Antonio (ground 60). The town wall has the west gate (842, 1450) and the exits S, SE,
E and NE; ParedesBloqueadorasSantoAntonio (inactive) holds the four walls that close those
exits while the story is in parts 0-2. Houses with interiors: 2 veteran, 4 drinker, 5 couple,
6 woman, 9 family, 11 boy (doors as in the layout). The phonograph's bandstand is 0.6 m high."""

WALL = L.BASINS["santo_antonio"]
WALL_HEIGHT = 3.5
WALL_THICK = 0.8
GATE_HALF = 3.4

INTERIOR_HOUSES = {2: "HouseLit", 4: "House", 5: "HouseLit", 6: "House", 9: "HouseLit",
                   11: "House"}
# The six houses with locked doors: door point, facing.
LOCKED = [((910, 60, 1440), 180), ((958, 60, 1412), 270), ((915, 60, 1347), 0),
          ((862, 60, 1372), 90), ((936, 60, 1444), 180), ((868, 60, 1350), 0)]
LAMPS = [(896, 1404), (914, 1404), (896, 1384), (914, 1384), (872, 1432), (940, 1412),
         (930, 1370), (886, 1350)]
BARRICADES = [((888, 1346), 30), ((958, 1372), 80), ((954, 1446), -20), ((860, 1420), 0)]


def exits():
    return {"W": L.SA_WEST_GATE, **L.SA_EXITS}


def walls(w):
    gaps = arc_gap(WALL, True, [((p[0], p[2]), GATE_HALF) for p in exits().values()])
    out = wall_run(w, "sa.wall", WALL, WALL_HEIGHT, WALL_THICK, gaps=gaps, closed=True,
                   max_len=12)
    for name, p in exits().items():
        for n, d in enumerate((-1, 1)):
            # Pillars either side of each opening, along the wall.
            a = _wall_dir(p)
            x, z = p[0] + a[0] * d * (GATE_HALF + 0.5), p[2] + a[1] * d * (GATE_HALF + 0.5)
            out.append(S.box(w.id("sa.pillar_%s%d" % (name, n)), (x, 60 + 2.25, z),
                             (1.4, 4.5, 1.4), C["darkstone"], layer=S.ROCK))
    blockers = []
    for name, p in L.SA_EXITS.items():
        a = _wall_dir(p)
        blockers.append(S.box("%s" % name, (p[0], 60 + WALL_HEIGHT / 2, p[2]),
                              (WALL_THICK + 0.4, WALL_HEIGHT, 2 * GATE_HALF + 0.6),
                              C["stone"], layer=S.ROCK, yaw=geom.yaw_of(*a)))
    out.append(S.obj(w.id("sa.exit_walls"), "ParedesBloqueadorasSantoAntonio", active=False,
                     children=blockers))
    return out


def _wall_dir(p):
    """Direction of the town wall at a point on it."""
    best = None
    for i in range(len(WALL)):
        a, b = WALL[i], WALL[(i + 1) % len(WALL)]
        d, _ = geom.closest_on_segment((p[0], p[2]), a, b)
        if best is None or d < best[0]:
            ll = geom.dist(a, b)
            best = (d, ((b[0] - a[0]) / ll, (b[1] - a[1]) / ll))
    return best[1]


def tall_house(w):
    """Two storeys; the loft (floor 66) is a sealed room where the secret ending parks the
    player (PuntoJugador, 880, 66, 1432)."""
    x, z, y = 882, 1434, 60.0
    kids = [
        S.box("lower", (x, y + 3, z), (10, 6, 8), C["plaster"], layer=S.ROCK),
        S.box("floor", (x, y + 5.9, z), (10, 0.2, 8), C["wood"], layer=S.GROUND,
              nav=S.NAV_WALKABLE),
        S.box("wall_n", (x, y + 7.6, z + 3.85), (10, 3.2, 0.3), C["plaster"], layer=S.ROCK),
        S.box("wall_s", (x, y + 7.6, z - 3.85), (10, 3.2, 0.3), C["plaster"], layer=S.ROCK),
        S.box("wall_e", (x + 4.85, y + 7.6, z), (0.3, 3.2, 8), C["plaster"], layer=S.ROCK),
        S.box("wall_w", (x - 4.85, y + 7.6, z), (0.3, 3.2, 8), C["plaster"], layer=S.ROCK),
        S.box("ceiling", (x, y + 9.3, z), (10, 0.2, 8), C["wood"], layer=S.ROCK),
        S.shape("roof", "box", (x, y + 9.4, z), (10.8, 4, 4), C["roof"], pitch=45),
        S.shape("door", "box", (x, y + 1.1, z - 4.05), (1.2, 2.2, 0.12), C["darkwood"]),
        S.shape("window", "box", (x - 2, y + 7.5, z - 4.05), (1, 0.9, 0.1), C["window"]),
    ]
    return S.obj(w.id("sa.tall_house"), "CasaAlta", children=kids)


def plaza(w):
    x, z = L.SA_PLAZA[0], L.SA_PLAZA[2]
    bx, bz = 905, 1390
    out = [
        S.shape(w.id("sa.plaza"), "box", (x, 60.02, z - 2), (36, 0.04, 30), C["paving"]),
        deck(w, "sa.bandstand_step", bx - 3.8, bz - 3.8, bx + 3.8, bz + 3.8, 60.3, C["stone"],
             thickness=0.3),
        deck(w, "sa.bandstand", bx - 3, bz - 3, bx + 3, bz + 3, 60.6, C["wood"],
             thickness=0.3),
    ]
    for n, (dx, dz) in enumerate(((-2.8, -2.8), (2.8, -2.8), (-2.8, 2.8), (2.8, 2.8))):
        out.append(S.shape(w.id("sa.bandstand_post%d" % n), "box", (bx + dx, 62.1, bz + dz),
                           (0.2, 3, 0.2), C["darkwood"]))
    out.append(S.shape(w.id("sa.bandstand_roof"), "box", (bx, 63.7, bz), (6.6, 0.2, 6.6),
                       C["roof"]))
    return out


def build(w):
    out = walls(w) + plaza(w) + [tall_house(w)]
    for i, tpl in INTERIOR_HOUSES.items():
        door, facing = L.INTERIOR_DOORS[i]
        out.append(house_for_door(w, "sa.house%d" % i, door, facing, tpl, name="Casa%d" % i))
    for n, (door, facing) in enumerate(LOCKED):
        out.append(house_for_door(w, "sa.locked%d" % n, door, facing,
                                  "HouseLit" if n % 2 else "House"))
    for n, (x, z) in enumerate(LAMPS):
        out.append(place(w, "sa.lamp%d" % n, "LampPost", x, z))
    for n, ((x, z), yaw) in enumerate(BARRICADES):
        out.append(place(w, "sa.barricade%d_a" % n, "Crate", x, z, yaw))
        out.append(place(w, "sa.barricade%d_b" % n, "Barrel", x + 1.2, z + 0.6, yaw))
        out.append(S.box(w.id("sa.barricade%d_planks" % n), (x - 0.5, 60.6, z + 1),
                         (3.2, 1.2, 0.3), C["wood"], layer=S.WOOD, yaw=yaw))
    for n, (x, z) in enumerate(((856, 1342), (972, 1424), (950, 1340), (860, 1455))):
        out.append(place(w, "sa.tree%d" % n, "Tree", x, z, n * 90))
    out.append(place(w, "sa.well", "Barrel", 920, 1396, 0))
    return out

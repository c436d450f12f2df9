"""The eleven interiors, in a row east of the map frame, and the sealed cells beside them.

Interior i lies around z = 50 + 150 i with its floor at 60: the exit door stands on the west
wall (x 2392) and the player arrives at (2394, 60, z) looking +x. Each room has a floor on
the ground layer, walls and a ceiling (rain falls indoors otherwise), its own lights, and is
its own island of the navigation mesh.
"""
from .. import layout as L
from .. import scene as S
from ..templates import C

FILE = "interiors.json"
COMMENT = """
The interiors row (x 2390-2430, floor 60), outside the map frame. Interior i is centred
on z 50 + 150 i; its exit door is in the west wall at (2392, 60, z), the arrival point at
(2394, 60, z). Root objects carry the names of the interiors list: TabernaObj (1) ...
CatedralObject (10). Three sealed cells at x 2600 (z 200, 400, 600) hold what must stay out of
reach: the story object, the creature's start pose, the spare lamp."""

X0 = L.INTERIOR_WEST_WALL
Y = L.INTERIOR_FLOOR
WALL = 0.5

ROOMS = {  # index: (object name, length along x, width along z, height, walls, floor)
    1: ("TabernaObj", 16, 12, 4.0, C["plaster"], C["wood"]),
    2: ("CasaVeteranoObj", 16, 9, 3.2, C["plaster"], C["wood"]),
    3: ("CriptaObj", 20, 12, 3.5, C["darkstone"], C["stone"]),
    4: ("CasaBebedorObj", 16, 9, 3.2, C["plaster"], C["wood"]),
    5: ("CasaParejaObj", 16, 9, 3.2, C["whitewash"], C["wood"]),
    6: ("CasaMujerObj", 16, 9, 3.2, C["whitewash"], C["wood"]),
    7: ("CasaPlantacion1Obj", 16, 9, 3.2, C["plaster"], C["darkwood"]),
    8: ("CasaPlantacion2Obj", 16, 9, 3.2, C["whitewash"], C["darkwood"]),
    9: ("CasaFamiliaObj", 16, 9, 3.2, C["plaster"], C["wood"]),
    10: ("CatedralObject", 30, 16, 9.0, C["whitewash"], C["stone"]),
    11: ("CasaNinoObj", 16, 9, 3.2, C["whitewash"], C["wood"]),
}


def shell(length, width, height, walls, floor, light_colour="#ffc877", lights=None):
    """Floor, four walls, ceiling and the exit door, in room coordinates: x from the west
    wall's inner face, z from the room's middle, y from the floor."""
    hw = width / 2
    kids = [
        S.box("floor", (length / 2, -0.5, 0), (length + 2 * WALL, 1, width + 2 * WALL), floor,
              layer=S.GROUND, nav=S.NAV_WALKABLE),
        S.box("ceiling", (length / 2, height + 0.25, 0), (length + 2 * WALL, 0.5,
                                                          width + 2 * WALL), C["darkwood"],
              layer=S.ROCK),
        S.box("wall_w", (-WALL / 2, height / 2, 0), (WALL, height, width), walls, layer=S.ROCK),
        S.box("wall_e", (length + WALL / 2, height / 2, 0), (WALL, height, width), walls,
              layer=S.ROCK),
        S.box("wall_s", (length / 2, height / 2, -hw - WALL / 2), (length + 2 * WALL, height, WALL),
              walls, layer=S.ROCK),
        S.box("wall_n", (length / 2, height / 2, hw + WALL / 2), (length + 2 * WALL, height, WALL),
              walls, layer=S.ROCK),
        S.shape("door", "box", (0.07, 1.15, 0), (0.12, 2.3, 1.3), C["darkwood"]),
        S.shape("mat", "box", (1.2, 0.015, 0), (1.4, 0.03, 1.0), C["red"]),
    ]
    for n, (x, z) in enumerate(lights or [(length * 0.3, 0), (length * 0.7, 0)]):
        kids.append(S.obj("light%d" % n, pos=(x, height - 0.6, z),
                          components=[S.point_light(light_colour, 0.8, max(8.0, width + 1))]))
    return kids


def furnish(w, i, z):
    """Furniture as template copies in world space: (template, x, dz, yaw)."""
    house = [("Bed", 2405.5, 3.0, 90), ("Table", 2401, 2.6, 0), ("Chair", 2400, 1.8, 0),
             ("Chair", 2402, 3.4, 180), ("Shelf", 2406.5, -4.3, 0), ("Barrel", 2396, -3.6, 0)]
    items = {
        # The tavern keeps the stand-in's layout: the table by the arrival point (a note
        # lies on it), the counter along z with the lamp, the shelf behind it.
        1: [("Chair", 2401, -0.15, 0), ("Chair", 2401, 2.15, 180), ("Stool", 2402.9, -4, 0),
            ("Stool", 2402.9, -2, 0), ("Table", 2396, -4.6, 0), ("Stool", 2395, -5.2, 0),
            ("Stool", 2397, -5.2, 0), ("Piano", 2396, 5.4, 180), ("Barrel", 2407.2, -5.2, 0),
            ("Barrel", 2407.2, 5.2, 0), ("Barrel", 2393, -5.3, 0)],
        2: [("Bed", 2406, -3.2, 90), ("Table", 2404, 3.0, 0), ("Chair", 2403, 2.2, 0),
            ("Chair", 2405, 3.8, 180), ("Shelf", 2400, 4.1, 180), ("Crate", 2396, -3.6, 0)],
        3: [("Coffin", 2396, -4.8, 90), ("Coffin", 2400, -4.8, 90), ("Coffin", 2410, -4.8, 90),
            ("Coffin", 2396, 4.8, 90), ("Coffin", 2410, 4.8, 90), ("Crate", 2409, 1.5, 0)],
        4: house + [("Table", 2404.5, -2.5, 0), ("Barrel", 2396, -2.6, 0)],
        5: house + [("Bed", 2407.2, 3.0, 90)],
        6: house,
        7: house + [("Table", 2404.5, -2.5, 0), ("Crate", 2396, 3.5, 0)],
        8: house[:-1] + [("Piano", 2397, 3.9, 180)],
        9: house + [("Crate", 2396, 3.5, 0)],
        10: [],
        11: house[:-2] + [("Bed", 2398, 3.0, 90)],
    }[i]
    return [S.template("%s%d" % (tpl.lower(), n), "world/" + tpl, (x - X0, 0, dz), yaw)
            for n, (tpl, x, dz, yaw) in enumerate(items)]


def tavern_extras():
    x = -X0
    table = [S.box("table", (x + 2401, 0.74, 1), (1.0, 0.06, 1.6), C["wood"], layer=S.WOOD,
                   name="Mesa")]
    for n, (dx, dz) in enumerate(((-0.42, -0.67), (0.42, -0.67), (-0.42, 0.67), (0.42, 0.67))):
        table.append(S.shape("table_leg%d" % n, "box", (x + 2401 + dx, 0.355, 1 + dz),
                             (0.07, 0.71, 0.07), C["darkwood"]))
    return table + [
        # The counter holds the lamp (2404, 61.1, 197); Don Fernando stands behind it.
        S.box("counter", (x + 2404, 0.525, -3), (1.0, 1.05, 4.0), C["darkwood"], layer=S.WOOD,
              name="Mostrador"),
        S.shape("counter_top", "box", (x + 2404, 1.07, -3), (1.1, 0.05, 4.1), C["wood"]),
        S.template("shelf", "world/Shelf", (x + 2407.7, 0, -3), 270),
        S.box("fireplace", (x + 2407.6, 0.7, 1.5), (0.6, 1.4, 2.0), C["darkstone"], layer=S.ROCK),
        S.obj("fire_light", pos=(x + 2406.9, 0.8, 1.5),
              components=[S.point_light("#ff9a50", 1.0, 7)]),
        # The story shows it in part 0 (until the lamp is taken); off at load, so that the
        # navigation mesh reaches the door.
        S.box("exit_block", (x + 2392.9, 1.2, 0), (0.2, 2.4, 2.4), None,
              name="BloqueadorSalidaTaberna", visible=False, active=False),
    ]


def nave_extras():
    x0 = -X0
    out = [S.box("dais", (x0 + 2418.25, 0.2, 0), (6.5, 0.4, 10), C["stone"], layer=S.GROUND,
                 nav=S.NAV_WALKABLE),
           S.template("altar", "world/Altar", (x0 + 2419, 0.4, 0), 270)]
    n = 0
    for x in range(2399, 2413, 3):
        for dz in (-4.6, 4.6):
            out.append(S.template("pew%d" % n, "world/Pew", (x0 + x, 0, dz), 90))
            n += 1
    for k, x in enumerate((2396, 2404, 2412)):
        for m, dz in enumerate((-7.2, 7.2)):
            out.append(S.box("column%d_%d" % (k, m), (x0 + x, 4.5, dz), (0.9, 9, 0.9), C["stone"],
                             layer=S.ROCK))
    return out


def sealed_cells(w):
    out = []
    for n, z in enumerate((200.0, 400.0, 600.0)):
        kids = shell(6, 6, 3, C["darkstone"], C["stone"], lights=[])
        kids = [k for k in kids if k["id"] not in ("door", "mat")]
        out.append(S.obj(w.id("sealed.%d" % n), "CeldaSellada%d" % n, pos=(2597, Y, z),
                         children=kids))
    return out


def build(w):
    out = []
    for i, (name, length, width, height, walls, floor) in ROOMS.items():
        z = L.interior_z(i)
        lights = None
        if i == 10:
            lights = [(8, 0), (18, 0), (26, 0)]
        elif i == 3:
            lights = [(6, 0), (15, 0)]
        elif i == 1:
            lights = [(4, -3), (4, 3), (12, -3), (12, 3)]
        kids = shell(length, width, height, walls, floor,
                     "#ffb060" if i == 3 else "#ffc877", lights)
        kids += furnish(w, i, z)
        if i == 1:
            kids += tavern_extras()
        if i == 10:
            kids += nave_extras()
        out.append(S.obj(w.id("in%d" % i), name, pos=(X0, Y, z), children=kids))
    return out + sealed_cells(w)

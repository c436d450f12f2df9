"""Templates for the shapes the world repeats (scenes/templates/world/NAME.json).

Each template stands on its origin at ground level with its front (door, face) towards +z.
Scaled copies keep working: the shapes are boxes and their colliders scale with them.
"""
import math

from . import scene as S

# ---- palette ------------------------------------------------------------------------------

C = dict(
    grass="#557a3c", meadow="#5f8a40", rock="#6f6a60", cliff="#7a7266", dirt="#8a7352",
    lane="#9a8462", paving="#8c8880", sand="#b8a77a", mud="#4a3f30", water="#2f6290",
    wood="#6b4a2e", darkwood="#4a3320", plaster="#c8bca4", whitewash="#d8d2c4",
    roof="#7a3b2a", slate="#4d4d55", thatch="#9a8450", stone="#9a958c", darkstone="#6a665f",
    iron="#3a3a40", window="#2a2f3a", lit="#ffd27a", leaves="#3d5e2c", pine="#2f4a2a",
    trunk="#5a4028", cloth="#8a7a5a", red="#8a2a20", field="#5f8a30", straw="#c9b46a",
    cemetery="#46643a", bone="#d6cfbf", black="#1c1c1e", gold="#b08a30",
)

ROOF_TILT = 45.0


def _roof(oid, width, depth, wall_height, colour, overhang=0.4):
    """A gable roof: a square beam turned 45 degrees about the house's long axis."""
    side = (depth + 2 * overhang) / math.sqrt(2)
    return S.shape(oid, "box", (0, wall_height, 0), (width + 2 * overhang, side, side), colour,
                   pitch=ROOF_TILT)


def house(width, depth, height, wall, roof, lit):
    """A closed house: a solid body, a door in the front, windows, a gable roof."""
    kids = [
        S.obj("body", pos=(0, height / 2, 0), scale=(width, height, depth), layer=S.ROCK,
              components=[S.mesh_renderer("box", wall),
                          S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
        _roof("roof", width, depth, height, roof),
        S.shape("door", "box", (0, 1.1, depth / 2 + 0.05), (1.2, 2.2, 0.12), C["darkwood"]),
        S.shape("step", "box", (0, 0.08, depth / 2 + 0.45), (1.8, 0.16, 0.7), C["stone"]),
    ]
    glass = C["lit"] if lit else C["window"]
    for n, x in enumerate((-width * 0.3, width * 0.3)):
        kids.append(S.shape("window%d" % n, "box", (x, height * 0.55, depth / 2 + 0.04),
                            (1.0, 0.9, 0.08), glass))
    for n, z in enumerate((-depth * 0.2, depth * 0.2)):
        kids.append(S.shape("sidewindow%d" % n, "box", (width / 2 + 0.04, height * 0.55, z),
                            (0.08, 0.9, 1.0), glass))
    if lit:
        kids.append(S.obj("light", pos=(0, height * 0.55, depth / 2 + 1.2),
                          components=[S.point_light("#ffc877", 1.4, 9)]))
    return kids


def fence():
    """4 m of fence along z, posts at both ends; the collider closes the whole run."""
    kids = [S.obj("block", pos=(0, 0.7, 0), scale=(0.3, 1.4, 4), layer=S.WOOD,
                  components=[S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)])]
    for n, z in enumerate((-2, 2)):
        kids.append(S.shape("post%d" % n, "box", (0, 0.65, z), (0.16, 1.3, 0.16), C["darkwood"]))
    for n, y in enumerate((0.5, 1.05)):
        kids.append(S.shape("rail%d" % n, "box", (0, y, 0), (0.08, 0.12, 4), C["wood"]))
    return kids


def wall_segment(colour, layer):
    """A 4 m stretch of wall, 1 m high and 1 m thick before scaling."""
    return [S.obj("block", pos=(0, 0.5, 0), scale=(1, 1, 4), layer=layer,
                  components=[S.mesh_renderer("box", colour),
                              S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)])]


def tree(height, crown, colour):
    return [
        S.obj("trunk", pos=(0, height * 0.3, 0), scale=(0.45, height * 0.6, 0.45), layer=S.WOOD,
              components=[S.mesh_renderer("cylinder", C["trunk"]),
                          S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
        S.shape("crown", "sphere", (0, height * 0.6 + crown * 0.35, 0),
                (crown * 2, crown * 2.2, crown * 2), colour, layer=S.LEAVES),
    ]


def pine(height):
    return [
        S.obj("trunk", pos=(0, height * 0.25, 0), scale=(0.4, height * 0.5, 0.4), layer=S.WOOD,
              components=[S.mesh_renderer("cylinder", C["trunk"]),
                          S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
        S.shape("lower", "box", (0, height * 0.45, 0), (3.2, height * 0.35, 3.2), C["pine"],
                yaw=45, layer=S.LEAVES),
        S.shape("upper", "box", (0, height * 0.75, 0), (2.0, height * 0.35, 2.0), C["pine"],
                layer=S.LEAVES),
    ]


def sign_post():
    return [
        S.obj("pole", pos=(0, 1.4, 0), scale=(0.14, 2.8, 0.14), layer=S.WOOD,
              components=[S.mesh_renderer("box", C["darkwood"]),
                          S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
        S.shape("cap", "box", (0, 2.85, 0), (0.24, 0.1, 0.24), C["wood"]),
    ]


def horse_station():
    """A hitching rail and a trough beside the spot where the horse stands (the origin)."""
    return [
        S.obj("rail", pos=(2.4, 0.55, 0), scale=(0.3, 1.1, 3.2), layer=S.WOOD,
              components=[S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
        S.shape("post0", "box", (2.4, 0.55, -1.5), (0.16, 1.1, 0.16), C["darkwood"]),
        S.shape("post1", "box", (2.4, 0.55, 1.5), (0.16, 1.1, 0.16), C["darkwood"]),
        S.shape("bar", "box", (2.4, 1.0, 0), (0.1, 0.1, 3.2), C["wood"]),
        S.box("trough", (3.3, 0.3, 0), (0.8, 0.6, 2.0), C["wood"], layer=S.WOOD),
        S.shape("hay", "box", (2.8, 0.25, -2.4), (1.0, 0.5, 0.8), C["straw"]),
    ]


def lamp_post():
    return [
        S.obj("pole", pos=(0, 1.6, 0), scale=(0.15, 3.2, 0.15), layer=S.METAL,
              components=[S.mesh_renderer("box", C["iron"]),
                          S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]),
        S.shape("lamp", "box", (0, 3.35, 0), (0.4, 0.45, 0.4), C["lit"]),
        S.obj("light", pos=(0, 3.2, 0), components=[S.point_light("#ffc070", 1.6, 14)]),
    ]


def furniture(kind):
    """Small furniture; the origin is the floor under its middle."""
    w = C["wood"]
    if kind == "Table":
        kids = [S.box("top", (0, 0.76, 0), (1.6, 0.06, 0.9), w, layer=S.WOOD)]
        for n, (x, z) in enumerate(((-0.7, -0.35), (0.7, -0.35), (-0.7, 0.35), (0.7, 0.35))):
            kids.append(S.shape("leg%d" % n, "box", (x, 0.37, z), (0.08, 0.74, 0.08),
                                C["darkwood"]))
        kids.append(S.obj("block", pos=(0, 0.4, 0), scale=(1.6, 0.8, 0.9), layer=S.WOOD,
                          components=[S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)]))
        return kids
    if kind == "Chair":
        return [S.box("seat", (0, 0.45, 0), (0.45, 0.06, 0.45), w, layer=S.WOOD),
                S.shape("back", "box", (0, 0.75, -0.2), (0.45, 0.6, 0.05), w),
                S.shape("legs", "box", (0, 0.21, 0), (0.4, 0.42, 0.4), C["darkwood"])]
    if kind == "Stool":
        return [S.box("seat", (0, 0.35, 0), (0.4, 0.7, 0.4), w, layer=S.WOOD)]
    if kind == "Counter":
        return [S.box("body", (0, 0.55, 0), (4.0, 1.1, 0.8), C["darkwood"], layer=S.WOOD),
                S.shape("top", "box", (0, 1.12, 0), (4.1, 0.06, 0.9), w)]
    if kind == "Shelf":
        return [S.box("body", (0, 1.0, 0), (2.0, 2.0, 0.4), C["darkwood"], layer=S.WOOD)] + [
            S.shape("bottles%d" % n, "box", (0, 0.5 + 0.6 * n, 0.05), (1.8, 0.3, 0.2), C["gold"])
            for n in range(3)]
    if kind == "Bed":
        return [S.box("frame", (0, 0.25, 0), (1.0, 0.5, 2.0), w, layer=S.WOOD),
                S.shape("sheet", "box", (0, 0.52, 0.1), (0.95, 0.06, 1.7), C["cloth"]),
                S.shape("pillow", "box", (0, 0.58, -0.8), (0.7, 0.12, 0.3), C["whitewash"])]
    if kind == "Piano":
        return [S.box("body", (0, 0.65, 0), (1.5, 1.3, 0.6), C["black"], layer=S.WOOD),
                S.shape("keys", "box", (0, 0.75, 0.4), (1.3, 0.05, 0.25), C["bone"]),
                S.shape("bench", "box", (0, 0.25, 0.9), (0.9, 0.5, 0.35), C["darkwood"])]
    if kind == "Barrel":
        return [S.obj("body", pos=(0, 0.45, 0), scale=(0.7, 0.45, 0.7), layer=S.WOOD,
                      components=[S.mesh_renderer("cylinder", C["wood"]),
                                  S.box_collider((0.9, 2, 0.9), nav=S.NAV_OBSTACLE)])]
    if kind == "Crate":
        return [S.box("body", (0, 0.4, 0), (0.8, 0.8, 0.8), C["wood"], layer=S.WOOD)]
    if kind == "Pew":
        return [S.box("seat", (0, 0.45, 0), (3.0, 0.1, 0.5), w, layer=S.WOOD),
                S.shape("back", "box", (0, 0.8, -0.22), (3.0, 0.7, 0.06), w),
                S.obj("block", pos=(0, 0.4, 0), scale=(3.0, 0.8, 0.5), layer=S.WOOD,
                      components=[S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)])]
    if kind == "Altar":
        return [S.box("body", (0, 0.5, 0), (2.4, 1.0, 1.0), C["whitewash"], layer=S.ROCK),
                S.shape("cloth", "box", (0, 1.02, 0), (2.5, 0.04, 0.8), C["red"]),
                S.shape("cross", "box", (0, 2.2, -0.3), (0.15, 1.8, 0.1), C["gold"]),
                S.shape("crossbar", "box", (0, 2.6, -0.3), (0.9, 0.12, 0.1), C["gold"])]
    if kind == "Coffin":
        return [S.box("body", (0, 0.3, 0), (0.8, 0.6, 2.1), C["darkwood"], layer=S.WOOD)]
    if kind == "Stall":
        # Goods lie on the counter at 0.8 m.
        kids = [S.box("counter", (0, 0.4, 0), (2.4, 0.8, 1.0), C["wood"], layer=S.WOOD),
                S.shape("awning", "box", (0, 2.4, -0.2), (2.8, 0.08, 1.8), C["red"], pitch=-12)]
        for n, x in enumerate((-1.3, 1.3)):
            kids.append(S.shape("pole%d" % n, "box", (x, 1.2, -0.9), (0.1, 2.4, 0.1),
                                C["darkwood"]))
        return kids
    if kind == "Rock":
        return [S.obj("body", pos=(0, 0.6, 0), rot=(12, 30, 8), scale=(2.2, 1.5, 1.8),
                      layer=S.ROCK, components=[S.mesh_renderer("box", C["darkstone"]),
                                                S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)])]
    if kind == "Tent":
        kids = [S.obj("body", pos=(0, 0.9, 0), scale=(2.4, 1.8, 3.0),
                      components=[S.box_collider((1, 1, 1), nav=S.NAV_OBSTACLE)])]
        for side, x, roll in (("left", -0.62, -35), ("right", 0.62, 35)):
            kids.append(S.obj(side, pos=(x, 0.9, 0), rot=(0, 0, roll), scale=(0.06, 2.1, 3.0),
                              components=[S.mesh_renderer("box", C["cloth"])]))
        return kids
    if kind == "Campfire":
        return [S.shape("stones", "cylinder", (0, 0.1, 0), (1.4, 0.1, 1.4), C["darkstone"]),
                S.shape("logs", "box", (0, 0.2, 0), (1.0, 0.2, 0.25), C["trunk"], yaw=30),
                S.shape("embers", "box", (0, 0.25, 0), (0.5, 0.1, 0.5), C["red"]),
                S.obj("light", pos=(0, 0.8, 0), components=[S.point_light("#ff9a50", 1.2, 10)])]
    if kind == "Grave":
        return [S.box("stone", (0, 0.5, -0.9), (0.8, 1.0, 0.2), C["stone"], layer=S.ROCK),
                S.shape("mound", "box", (0, 0.1, 0), (0.9, 0.2, 1.8), C["mud"])]
    if kind == "Sandbags":
        return [S.box("wall", (0, 0.5, 0), (3.0, 1.0, 0.7), C["sand"], layer=S.DEFAULT)]
    raise KeyError(kind)


FURNITURE = ["Table", "Chair", "Stool", "Counter", "Shelf", "Bed", "Piano", "Barrel", "Crate",
             "Pew", "Altar", "Coffin", "Stall", "Rock", "Tent", "Campfire", "Grave", "Sandbags"]


def all_templates():
    """name -> (root object, description)."""
    out = {}

    def add(name, kids, what, layer=None):
        out["world/" + name] = (S.obj("root", name, layer=layer, children=kids), what)

    add("House", house(8, 6, 4, C["plaster"], C["roof"], False), "A closed house, 8 x 6 m.")
    add("HouseLit", house(8, 6, 4, C["plaster"], C["roof"], True),
        "A closed house, 8 x 6 m, with lit windows and a light by the door.")
    add("HouseLarge", house(12, 8, 5, C["whitewash"], C["slate"], False),
        "A closed house, 12 x 8 m.")
    add("HouseLargeLit", house(12, 8, 5, C["whitewash"], C["slate"], True),
        "A closed house, 12 x 8 m, with lit windows.")
    add("Hut", house(6, 5, 3, C["wood"], C["thatch"], False), "A wooden hut, 6 x 5 m.")
    add("Fence", fence(), "4 m of wooden fence along z; scale z to fit a run.")
    add("StoneWall", wall_segment(C["stone"], S.ROCK),
        "4 m of stone wall along z, 1 x 1 m; scale to the wall's thickness and height.")
    add("Palisade", wall_segment(C["wood"], S.WOOD),
        "4 m of log wall along z, 1 x 1 m; scale to the wall's thickness and height.")
    add("Tree", tree(7, 2.4, C["leaves"]), "A broadleaf tree; only the trunk collides.")
    add("Pine", pine(9), "A pine; only the trunk collides.")
    add("SignPost", sign_post(), "A sign post; the boards are its neighbours in the scene.")
    add("HorseStation", horse_station(),
        "A horse station: the horse stands on the origin facing +z, the rail is on its right.")
    add("LampPost", lamp_post(), "A street lamp with its light.")
    for kind in FURNITURE:
        add(kind, furniture(kind), "Furniture: %s." % kind.lower())
    return out

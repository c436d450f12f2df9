"""The tribe's palisaded plateau (64), the rope outcrop (72), and the grandmother's hut east of
it behind BloqueadorAbuela."""
import math

from .. import layout as L
from .. import scene as S
from ..build import arc_gap, place, ring_points, wall_run
from ..templates import C

FILE = "tribe.json"
COMMENT = """
The tribe: a palisade of radius 40 around (700, 64, 975) with the front door facing north
(700, 1015; closed, it only opens from inside), the breach on the west side (661, 975) and the
east gate (740, 975). BloqueadorAbuela (748, 975) closes the path to the grandmother's hut
(830, 62, 965) until the tribe scene ends. The rope crosses from the outcrop (765, 72.4, 1000)
into the palisade (735, 64, 988)."""

CX, CZ = L.TRIBE_CENTRE[0], L.TRIBE_CENTRE[2]
R = 40.0
Y = L.TRIBE_CENTRE[1]


def palisade(w):
    ring = ring_points(CX, CZ, R, 64)
    gaps = arc_gap(ring, True, [((L.TRIBE_DOOR[0], L.TRIBE_DOOR[2]), 2.6),
                                ((L.TRIBE_BREACH[0], L.TRIBE_BREACH[2]), 2.2),
                                ((L.TRIBE_EAST_GATE[0], L.TRIBE_EAST_GATE[2]), 2.8)])
    out = wall_run(w, "tribe.palisade", ring, 4.0, 0.6, template="Palisade", gaps=gaps,
                   closed=True, y=Y, max_len=4.5)
    door = S.box(w.id("tribe.door"), (L.TRIBE_DOOR[0], Y + 2, L.TRIBE_DOOR[2]), (5.2, 4, 0.35),
                 C["darkwood"], layer=S.WOOD, name="PuertaTribu")
    # Lifted out of the way once opened from inside ("Abrir", assets/animation/PuertaTribu).
    door["components"].append({"type": "Animator", "controller": "PuertaTribu"})
    out.append(door)
    for n, d in enumerate((-1, 1)):
        out.append(S.box(w.id("tribe.door_post%d" % n), (CX + d * 2.9, Y + 2.6, 1015),
                         (0.6, 5.2, 0.6), C["trunk"], layer=S.WOOD))
        out.append(S.box(w.id("tribe.gate_post%d" % n), (740, Y + 2.6, CZ + d * 3.1),
                         (0.6, 5.2, 0.6), C["trunk"], layer=S.WOOD))
    # Fallen logs at the breach.
    for n, (dz, yaw, roll) in enumerate(((-1.6, 20, 70), (1.4, -15, 75))):
        out.append(S.obj(w.id("tribe.breach_log%d" % n), pos=(656.5, Y + 0.3, CZ + dz),
                         rot=(0, yaw, roll), scale=(0.5, 4, 0.5),
                         components=[S.mesh_renderer("cylinder", C["wood"])]))
    return out


def inside(w):
    out = []
    for n, ang in enumerate((160, 200, 232, 300, 330, 128)):
        a = math.radians(ang)
        x, z = CX + 28 * math.sin(a), CZ + 28 * math.cos(a)
        facing = (ang + 180) % 360
        out.append(place(w, "tribe.hut%d" % n, "Hut", x, z, facing, y=Y))
    out.append(S.box(w.id("tribe.pedestal"), (700, Y + 0.4, 955), (0.7, 0.8, 0.7), C["stone"],
                     layer=S.ROCK, name="PedestalEstatuilla"))
    out.append(place(w, "tribe.bed", "Bed", 716, 957.5, 90, y=Y))
    out.append(S.box(w.id("tribe.totem"), (700, Y + 3, 940), (1, 6, 1), C["trunk"],
                     layer=S.WOOD))
    for n, (x, z) in enumerate(((684, 984), (716, 984))):
        out.append(place(w, "tribe.fire%d" % n, "Campfire", x, z, y=Y))
    for n, (x, z) in enumerate(((690, 942), (710, 942))):
        out.append(S.obj(w.id("tribe.drum%d" % n), pos=(x, Y + 0.5, z), scale=(0.9, 0.5, 0.9),
                         layer=S.WOOD, components=[S.mesh_renderer("cylinder", C["cloth"]),
                                                   S.box_collider((1, 2, 1), nav=S.NAV_OBSTACLE)]))
    for n, (x, z) in enumerate(((684, 1000), (716, 1000), (672, 968), (728, 968))):
        out.append(S.obj(w.id("tribe.torch%d" % n), pos=(x, Y, z), children=[
            S.shape("pole", "box", (0, 1.1, 0), (0.12, 2.2, 0.12), C["trunk"]),
            S.shape("flame", "box", (0, 2.3, 0), (0.25, 0.3, 0.25), C["lit"]),
            S.obj("light", pos=(0, 2.4, 0), components=[S.point_light("#ff9a50", 1.1, 9)])]))
    return out


def outside(w):
    out = [S.box(w.id("tribe.blocker_grandmother"), (748, 64 + 1.3, 975), (0.9, 2.6, 9),
                 C["darkwood"], layer=S.WOOD, name="BloqueadorAbuela")]
    out.append(S.shape(w.id("tribe.rope_anchor"), "box", (766.5, 72.8, 1001.5),
                       (0.3, 1.6, 0.3), C["trunk"]))
    for n, (x, z) in enumerate(((648, 1040), (668, 1046), (735, 1045), (630, 1010),
                                (742, 1060), (760, 1080), (700, 1070))):
        out.append(place(w, "tribe.tree%d" % n, "Pine", x, z, n * 50))
    return out


def grandmother(w):
    """An open-fronted hut: the grandmother sits inside (828, 965), the sack on a bench."""
    x0, x1, z0, z1, y = 825.0, 835.0, 960.0, 970.0, L.GRANDMOTHER[1]
    kids = [
        S.box("back", (x1 - 0.2, y + 1.5, (z0 + z1) / 2), (0.4, 3, z1 - z0), C["wood"],
              layer=S.WOOD),
        S.box("side_s", ((x0 + x1) / 2, y + 1.5, z0 + 0.2), (x1 - x0, 3, 0.4), C["wood"],
              layer=S.WOOD),
        S.box("side_n", ((x0 + x1) / 2, y + 1.5, z1 - 0.2), (x1 - x0, 3, 0.4), C["wood"],
              layer=S.WOOD),
        S.box("roof", ((x0 + x1) / 2 - 0.5, y + 3.2, (z0 + z1) / 2),
              (x1 - x0 + 2, 0.3, z1 - z0 + 1), C["thatch"], layer=S.WOOD),
        S.box("bench", (831, y + 0.45, 962.2), (1.6, 0.9, 0.7), C["darkwood"], layer=S.WOOD),
        S.shape("rug", "box", (829, y + 0.02, 965), (3, 0.03, 2.2), C["red"]),
    ]
    out = [S.obj(w.id("tribe.grandmother_hut"), "ChozaAbuela", children=kids)]
    out.append(place(w, "tribe.grandmother_fire", "Campfire", 818, 972))
    for n, (x, z) in enumerate(((843, 952), (844, 978), (816, 952))):
        out.append(place(w, "tribe.grandmother_tree%d" % n, "Tree", x, z, n * 60))
    return out


def build(w):
    return palisade(w) + inside(w) + outside(w) + grandmother(w)

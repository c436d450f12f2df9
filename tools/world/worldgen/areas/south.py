"""South and west of Santo Antonio: the broken fort bridge, the madman's post, the old
campsite, and the tobacco plantation with interiors 7 and 8."""
from .. import layout as L
from .. import scene as S
from ..build import deck, fence_run, house_for_door, place, rail_run
from ..templates import C

FILE = "south.json"
COMMENT = """
The fort road ends at the broken fort bridge (deck 48 from x 1238; x 1255-1285 missing),
the madman's post on its hill (1168, 66, 1086), the old campsite (905, 62, 1150) and the tobacco
plantation (yard 760, 59, 1365) with the doors of interiors 7 and 8."""

BRIDGE_Z = (1157.9, 1162.1)
BRIDGE_TOP = 48.0


def fort_bridge(w):
    z0, z1 = BRIDGE_Z
    gap0, gap1 = L.FORT_BRIDGE_GAP
    top = BRIDGE_TOP
    out = [deck(w, "fb.deck_w", 1236, z0, gap0, z1, top, name="PuenteFuerteOeste"),
           deck(w, "fb.deck_e", gap1, z0, 1304, z1, top, name="PuenteFuerteEste")]
    for side, x0, x1 in (("w", 1244.6, gap0), ("e", gap1, 1300.4)):
        out += rail_run(w, "fb.rail_%s_s" % side, [(x0, z0 + 0.1), (x1, z0 + 0.1)], top)
        out += rail_run(w, "fb.rail_%s_n" % side, [(x0, z1 - 0.1), (x1, z1 - 0.1)], top)
    # Broken ends: splintered planks and a barrier nobody walks past.
    for n, x in enumerate((gap0 - 0.3, gap1 + 0.3)):
        out.append(S.box(w.id("fb.end%d" % n), (x, top + 0.6, 1160), (0.4, 1.2, z1 - z0),
                         C["darkwood"], layer=S.WOOD))
    for n, (x, yaw, pitch) in enumerate(((gap0 + 1.2, 10, 25), (gap1 - 1.5, -8, -30))):
        out.append(S.shape(w.id("fb.plank%d" % n), "box", (x, top - 0.6, 1160), (2.6, 0.15, 1.2),
                           C["wood"], yaw=yaw, pitch=pitch))
    for n, x in enumerate((1250, 1290)):
        out.append(S.shape(w.id("fb.pier%d" % n), "box", (x, 42.8, 1160), (3, 10, 5),
                           C["darkstone"]))
    return out


def madman(w):
    x, y, z = L.MADMAN
    out = []
    for n, (dx, dz, yaw) in enumerate(((-4.5, -3, 60), (0, -5.2, 0), (4.5, -3, -60),
                                       (5.5, 2.5, 100))):
        out.append(place(w, "mp.sandbags%d" % n, "Sandbags", x + dx, z + dz, yaw, y=y))
    out.append(place(w, "mp.tent", "Tent", x + 7, z + 5, 250, y=y))
    out.append(place(w, "mp.crate0", "Crate", x - 5, z - 6, 20, y=y))
    out.append(place(w, "mp.crate1", "Crate", x - 5.8, z - 6.5, 50, y=y))
    out.append(S.shape(w.id("mp.flag"), "box", (x - 1, y + 2.5, z - 5.2), (0.1, 5, 0.1),
                       C["darkwood"]))
    return out


def campsite(w):
    x, y, z = L.CAMPSITE
    out = [place(w, "pc.fire", "Campfire", x + 6, z + 2)]
    for n, (dx, dz, yaw) in enumerate(((-8, 10, 160), (10, 11, 200), (-10, -6, 60))):
        out.append(place(w, "pc.tent%d" % n, "Tent", x + dx, z + dz, yaw))
    for n, (dx, dz, yaw) in enumerate(((3, 5, 10), (9, -2, 80))):
        out.append(S.box(w.id("pc.log%d" % n), (x + dx, y + 0.25, z + dz), (2.4, 0.5, 0.5),
                         C["trunk"], layer=S.WOOD, yaw=yaw))
    out.append(place(w, "pc.crate", "Crate", x - 4, z + 3, 30))
    for n, (dx, dz) in enumerate(((-18, 12), (16, -14), (-14, -16), (20, 14), (0, 20))):
        out.append(place(w, "pc.tree%d" % n, "Pine", x + dx, z + dz, n * 45))
    return out


def plantation(w):
    out = []
    for i in (7, 8):
        door, facing = L.INTERIOR_DOORS[i]
        out.append(house_for_door(w, "pl.house%d" % i, door, facing, "HouseLargeLit", depth=8.0,
                                  name="Casa%d" % i))
    out.append(place(w, "pl.barn", "HouseLarge", 722, 1385, 90))
    # Tobacco rows south of the lane.
    for n in range(8):
        x0 = 780 + n * 7
        out.append(S.shape(w.id("pl.row%d" % n), "box", (x0, w.ground(x0, 1318) + 0.4, 1318),
                           (3.5, 0.9, 22), C["field"]))
    out += fence_run(w, "pl.field_fence", [(774, 1305), (774, 1331), (836, 1331), (836, 1305),
                                           (774, 1305)])
    for n, (x, z, yaw) in enumerate(((748, 1368, 0), (752, 1359, 40), (770, 1352, 0))):
        out.append(place(w, "pl.prop%d" % n, "Barrel" if n % 2 else "Crate", x, z, yaw))
    out.append(S.shape(w.id("pl.yard"), "box", (758, 59.02, 1364), (26, 0.04, 22), C["lane"]))
    for n, (x, z) in enumerate(((700, 1350), (705, 1330), (790, 1395), (745, 1395), (815, 1380))):
        out.append(place(w, "pl.tree%d" % n, "Tree", x, z, n * 70))
    return out


def build(w):
    return fort_bridge(w) + madman(w) + campsite(w) + plantation(w)

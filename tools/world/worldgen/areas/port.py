"""The fishing port (Harbour) on the great river: the quay (47), the harbour basin and the dock
(45) where the broken boat lies."""
from .. import scene as S
from ..build import deck, house_for_door, place, rail_run, ramp
from ..templates import C

FILE = "port.json"
COMMENT = """
The fishing port (quay 47) around (1200, 1650). The dock x 1224-1245 at 45 reaches into
the harbour basin from a ramp off the quay; the boats lie either side of its end (x 1240,
z 1646 and 1652). The hammer and the statuette lie on crates (0.8 m) by the quay."""

DOCK_Z = (1648.0, 1651.0)
DOCK_TOP = 45.0


def dock(w):
    z0, z1 = DOCK_Z
    # The ramp leaves the quay where the bank falls away (x 1216) and meets the deck.
    out = [
        ramp(w, "port.ramp", (1215.5, 1649.5), (1224, 1649.5), z1 - z0, 47.0, DOCK_TOP),
        deck(w, "port.dock", 1224, z0, 1245, z1, DOCK_TOP, name="Muelle"),
    ]
    for side, z in (("s", z0 + 0.1), ("n", z1 - 0.1)):
        out += rail_run(w, "port.ramp_rail_%s_hi" % side, [(1215.5, z), (1220, z)], 46.0)
        out += rail_run(w, "port.ramp_rail_%s_lo" % side, [(1220, z), (1224, z)], 45.0)
        out += rail_run(w, "port.deck_rail_" + side, [(1224, z), (1245, z)], DOCK_TOP)
    out += rail_run(w, "port.deck_rail_e", [(1245, z0 + 0.1), (1245, z1 - 0.1)], DOCK_TOP)
    for n, x in enumerate((1226, 1234, 1242)):
        for m, z in enumerate((z0 - 0.2, z1 + 0.2)):
            out.append(S.shape(w.id("port.pile%d_%d" % (n, m)), "cylinder", (x, 42.5, z),
                               (0.35, 2.6, 0.35), C["darkwood"]))
    return out


HOUSES = [((1180, 47, 1690), 180, "HouseLit"), ((1205, 47, 1695), 180, "House"),
          ((1170, 47, 1672), 90, "House"), ((1168, 47, 1650), 90, "HouseLit")]


def build(w):
    out = dock(w)
    for n, (door, facing, tpl) in enumerate(HOUSES):
        out.append(house_for_door(w, "port.house%d" % n, door, facing, tpl))
    for n, (x, z, yaw) in enumerate(((1192, 1662, 0), (1205, 1672, 15))):
        out.append(place(w, "port.crate%d" % n, "Crate", x, z, yaw))
    for n, (tpl, x, z, yaw) in enumerate((
            ("Barrel", 1208, 1660, 0), ("Barrel", 1209.2, 1661, 0), ("Crate", 1210, 1640, 30),
            ("Table", 1190, 1640, 0), ("Barrel", 1185, 1676, 0))):
        out.append(place(w, "port.prop%d" % n, tpl, x, z, yaw))
    # Nets drying on frames.
    for n, z in enumerate((1630, 1636)):
        out.append(S.shape(w.id("port.net%d" % n), "box", (1212, 48.2, z), (3, 2.2, 0.05),
                           C["cloth"]))
    out.append(S.shape(w.id("port.quay"), "box", (1200, 47.02, 1650), (28, 0.04, 50), C["sand"]))
    out.append(place(w, "port.lamp0", "LampPost", 1212, 1656))
    for n, (x, z) in enumerate(((1165, 1700), (1225, 1700), (1160, 1625), (1232, 1612))):
        out.append(place(w, "port.tree%d" % n, "Pine", x, z, n * 40))
    return out

"""The Merchants' Village north-east of Santo Antonio, and the old port road west of it."""
from .. import scene as S
from ..build import house_for_door, place
from ..templates import C

FILE = "merchants.json"
COMMENT = """
The Merchants' Village (ground 62) around (1060, 1560): houses with locked doors and two
market stalls whose counters (0.8 m) hold the nails (1068, 1580) and the vinyl (1080, 1555)."""

HOUSES = [  # door point, facing, template
    ((1031, 62, 1562), 90, "HouseLit"), ((1090, 62, 1548), 270, "House"),
    ((1064, 62, 1598), 180, "HouseLit"), ((1032, 62, 1586), 90, "House"),
    ((1088, 62, 1576), 270, "HouseLarge"), ((1052, 62, 1530), 0, "House"),
]
STALLS = [((1068, 1580), 180), ((1080, 1555), 270), ((1056, 1572), 90)]


def build(w):
    out = []
    for n, (door, facing, tpl) in enumerate(HOUSES):
        out.append(house_for_door(w, "mv.house%d" % n, door, facing, tpl,
                                  depth=8.0 if tpl.startswith("HouseLarge") else 6.0))
    for n, ((x, z), yaw) in enumerate(STALLS):
        out.append(place(w, "mv.stall%d" % n, "Stall", x, z, yaw))
    out.append(S.shape(w.id("mv.square"), "box", (1060, 62.02, 1565), (40, 0.04, 36),
                       C["sand"]))
    for n, (x, z) in enumerate(((1070, 1565), (1046, 1548))):
        out.append(place(w, "mv.lamp%d" % n, "LampPost", x, z))
    for n, (tpl, x, z, yaw) in enumerate((
            ("Crate", 1072, 1584, 10), ("Crate", 1073, 1585.2, 40), ("Barrel", 1084, 1552, 0),
            ("Barrel", 1040, 1570, 0), ("Crate", 1049, 1604, 25), ("Table", 1058, 1550, 90))):
        out.append(place(w, "mv.prop%d" % n, tpl, x, z, yaw))
    for n, (x, z) in enumerate(((1020, 1530), (1100, 1530), (1105, 1600), (1015, 1610),
                                (980, 1560), (960, 1520), (900, 1560), (870, 1580),
                                (820, 1575), (925, 1595), (1120, 1560), (1140, 1590))):
        out.append(place(w, "mv.tree%d" % n, "Tree" if n % 2 else "Pine", x, z, n * 33))
    return out

"""The world's layout: places, roads, water and the open land between the mountains.

Positions are map metres: x east, z north; y is the height of the ground. The areas build
their shells from these numbers and the terrain is shaped to them, so a place moves by
editing it here (and regenerating).
"""
from . import geom

MAP_SIZE = 2000.0

# ---- key points (the tests check that each lies on the navigation mesh) -------------------

TAVERN_DOOR = (316.5, 56.0, 1545.0)
TAVERN_EXIT = (313.0, 56.0, 1545.0)
SQUARE = (296.0, 56.0, 1543.0)
F1 = (650.0, 57.0, 1545.0)
SA_WEST_GATE = (842.0, 60.0, 1450.0)
SA_PLAZA = (905.0, 60.0, 1395.0)
PHONOGRAPH = (905.0, 60.6, 1392.0)
SA_EXITS = {"S": (890.0, 60.0, 1330.0), "SE": (975.0, 60.0, 1345.0),
            "E": (980.0, 60.0, 1400.0), "NE": (965.0, 60.0, 1450.0)}
BIG_GATE = (1110.0, 62.0, 1400.0)
SMALL_PORT_W = (1228.0, 46.0, 1400.0)
SMALL_PORT_E = (1314.0, 46.0, 1400.0)
MV_CENTRE = (1060.0, 62.0, 1560.0)
PORT_CENTRE = (1200.0, 47.0, 1650.0)
DOCK = (1235.0, 45.0, 1650.0)  # x 1225-1245, z 1645-1655
J1 = (880.0, 60.0, 1290.0)
J4 = (800.0, 59.0, 1252.0)
SP10 = (790.0, 60.0, 1150.0)
SP11 = (745.0, 63.0, 1050.0)
CEMETERY_GATE = (760.0, 58.0, 1268.0)
CRYPT_DOOR = (707.0, 58.0, 1270.0)
TRIBE_CENTRE = (700.0, 64.0, 975.0)
TRIBE_DOOR = (700.0, 64.0, 1015.0)
TRIBE_BREACH = (661.0, 64.0, 975.0)
TRIBE_EAST_GATE = (740.0, 64.0, 975.0)
GRANDMOTHER = (830.0, 62.0, 965.0)
CAMPSITE = (905.0, 62.0, 1150.0)
PLANTATION_YARD = (760.0, 59.0, 1365.0)
SP6 = (1010.0, 60.0, 1245.0)
CATHEDRAL_GATE = (1050.0, 61.0, 1252.0)
CHURCH_DOOR = (1060.0, 61.0, 1282.0)
SP14 = (1062.0, 60.0, 1243.0)
RAVINE_RIM = (1062.0, 57.0, 1162.0)
NUN = (1062.0, 51.0, 1153.0)
J3 = (1160.0, 61.0, 1230.0)
FORT_BRIDGE_W = (1238.0, 48.0, 1160.0)
FORT_BRIDGE_GAP = (1255.0, 1285.0)
MADMAN = (1168.0, 66.0, 1086.0)
FORT_JETTY = (1308.0, 45.0, 1122.0)
FORT_COURTYARD = (1370.0, 50.0, 1100.0)
FORT_KEEP = (1386.0, 50.0, 1094.0)
TRADING_HOUSE = (1420.0, 52.0, 1460.0)
OLD_HOUSE = (1470.0, 52.0, 1330.0)

# Horse stations: label, position, yaw.
STATIONS = [
    ("Tribe", (722.0, 63.0, 1034.0), 0),
    ("Church", (1022.0, 60.0, 1240.0), 90),
    ("Fishing Port", (1168.0, 47.0, 1628.0), 90),
    ("Colonial Fort", (1205.0, 49.0, 1195.0), 135),
    ("Cemetery", (785.0, 58.0, 1250.0), 270),
    ("Santo Antonio", (870.0, 60.0, 1440.0), 135),
    ("Old Battlefield", (1060.0, 62.0, 1405.0), 90),
]

# Outdoor doors of the interiors (index: position, the way the door faces).
INTERIOR_DOORS = {
    1: ((316.5, 56.0, 1545.0), 270), 2: ((925.0, 60.0, 1418.0), 180),
    3: ((707.0, 58.0, 1270.0), 90), 4: ((872.0, 60.0, 1405.0), 90),
    5: ((943.0, 60.0, 1380.0), 270), 6: ((890.0, 60.0, 1369.0), 0),
    7: ((762.0, 59.0, 1378.0), 180), 8: ((736.0, 59.0, 1350.0), 90),
    9: ((950.0, 60.0, 1425.0), 225), 10: ((1060.0, 61.0, 1282.0), 180),
    11: ((935.0, 60.0, 1359.0), 0),
}

# ---- interiors row, outside the map frame -------------------------------------------------

INTERIOR_FLOOR = 60.0
INTERIOR_WEST_WALL = 2392.0  # inner face of the west wall; the exit door stands on it


def interior_z(i):
    return 50.0 + 150.0 * i


# ---- roads: (x, z, ground height) nodes; width in metres ----------------------------------

ROADS = {
    # Past the square the street bends south round the tavern, whose door faces the square.
    "R1": dict(name="Village street", width=4.5, points=[
        (205, 1540, 56), (250, 1540, 56), (296, 1543, 56), (312, 1533, 56), (338, 1532, 56),
        (352, 1540, 56), (370, 1545, 56)]),
    "R2": dict(name="Dourados lane", width=3, points=[
        (296, 1543, 56), (293, 1600, 56.5), (293, 1645, 57)]),
    "R4": dict(name="Harbour road", width=4.5, points=[
        (404, 1545, 56), (520, 1546, 56.5), (650, 1545, 57)]),
    "R5": dict(name="Deer road", width=4, points=[
        (650, 1545, 57), (670, 1552, 57), (690, 1562, 57), (712, 1572, 57.5), (740, 1580, 58)]),
    # Fenced on both sides; its cut is only as wide as the fences (tight), so nothing walks
    # round a fence's end.
    "R6": dict(name="Chase road", width=4, tight=True, points=[
        (650, 1545, 57), (668, 1534, 57.2), (690, 1522, 57.5), (740, 1500, 58.2),
        (790, 1478, 59), (842, 1450, 60), (875, 1425, 60), (905, 1395, 60)]),
    "R7": dict(name="Santo Antonio to the port", width=4.5, points=[
        (905, 1395, 60), (965, 1450, 60), (1010, 1500, 61), (1060, 1560, 62),
        (1090, 1588, 62), (1130, 1625, 54), (1158, 1636, 47), (1200, 1650, 47),
        (1212, 1650, 47)]),
    "R8": dict(name="Old port road", width=4, points=[
        (1130, 1625, 54), (1000, 1618, 60), (850, 1602, 59), (740, 1580, 58)]),
    "R9": dict(name="Battlefield road", width=5, points=[
        (905, 1395, 60), (980, 1400, 60), (992, 1400, 61), (1060, 1402, 62),
        (1110, 1400, 62), (1150, 1400, 61), (1228, 1400, 46)]),
    "R10": dict(name="Ring road", width=4, points=[
        (1010, 1500, 61), (995, 1440, 61), (992, 1400, 61), (990, 1360, 61), (1000, 1290, 60.5)]),
    "R11": dict(name="South-east road", width=4, points=[
        (905, 1395, 60), (975, 1345, 60), (1000, 1290, 60.5), (1010, 1245, 60)]),
    "R12": dict(name="Mission road", width=4.5, points=[
        (880, 1290, 60), (930, 1248, 60), (1010, 1245, 60), (1050, 1246, 61), (1062, 1243, 60),
        (1100, 1240, 60.5), (1135, 1236, 61), (1160, 1230, 61)]),
    "R13": dict(name="Fort road", width=4, points=[
        (1160, 1230, 61), (1205, 1195, 49), (1238, 1160, 48)]),
    "R14": dict(name="Madman's path", width=3, points=[
        (1160, 1230, 61), (1163, 1160, 62), (1163, 1112, 64), (1165, 1096, 66)]),
    "R15": dict(name="Nun's path", width=3, points=[
        (1062, 1243, 60), (1062, 1200, 58), (1062, 1164, 57)]),
    "R16": dict(name="South road", width=4, points=[
        (905, 1395, 60), (890, 1330, 60), (880, 1290, 60)]),
    "R17": dict(name="Cemetery road", width=4, points=[
        (880, 1290, 60), (840, 1270, 59.5), (800, 1252, 59), (775, 1262, 58.3), (762, 1268, 58)]),
    "R18": dict(name="Tribe road", width=4, points=[
        (800, 1252, 59), (795, 1200, 59.5), (790, 1150, 60), (745, 1050, 63), (715, 1032, 63.2),
        (700, 1020, 64)]),
    "R19": dict(name="Breach trail", width=3, points=[
        (705, 1030, 64), (652, 1028, 64), (640, 990, 64), (661, 975, 64), (700, 980, 64)]),
    "R20": dict(name="Outcrop path", width=3, points=[
        (745, 1050, 63), (765, 1025, 67), (768, 1006, 72)]),
    "R21": dict(name="Grandmother's path", width=3, points=[
        (700, 978, 64), (740, 975, 64), (790, 970, 63), (830, 965, 62)]),
    "R22": dict(name="Campsite road", width=3, points=[
        (880, 1290, 60), (895, 1210, 61), (905, 1150, 62), (850, 1150, 61), (790, 1150, 60)]),
    "R23": dict(name="Plantation lane", width=3, points=[
        (890, 1330, 60), (840, 1340, 59.5), (800, 1345, 59), (760, 1365, 59)]),
    "R24": dict(name="Home pocket road", width=4, points=[
        (1314, 1400, 46), (1360, 1420, 49), (1395, 1452, 52), (1420, 1460, 52)]),
    "R24b": dict(name="Old house road", width=3, points=[
        (1360, 1420, 49), (1420, 1370, 51), (1455, 1345, 52), (1470, 1330, 52)]),
    "R25": dict(name="Fort pocket road", width=4, points=[
        (1308, 1122, 45.3), (1345, 1108, 48), (1370, 1100, 50), (1386, 1094, 50)]),
    "R26": dict(name="Lakes trail", width=3, points=[
        (790, 1150, 60), (650, 1150, 56), (560, 1150, 53)]),
}
# Inside the walled places the roads are paved by the place itself.
ROAD_CLEAR = 1.0  # flat shoulder beyond the road's edge, metres
# Where a road cuts through a mountain the cut is at least this wide each side of its centre,
# so that two rows of the 4 m height samples lie on it and its floor is flat.
ROAD_MIN_CUT = 4.6

# ---- open land: everything outside these outlines is mountain -----------------------------

BASINS = {
    # The village and the harbour flats reach into the western river, which carves its
    # channel through them: the banks are then the river's, not a mountain's foot.
    "village": [(195, 1512), (260, 1506), (330, 1506), (386, 1512), (386, 1582), (340, 1598),
                (302, 1606), (284, 1606), (240, 1598), (195, 1580)],
    "harbour": [(394, 1530), (520, 1531), (640, 1533), (656, 1538), (660, 1552), (640, 1560),
                (520, 1562), (394, 1562)],
    "deer": [(650, 1550), (668, 1545), (692, 1555), (714, 1565), (714, 1580), (690, 1572),
             (668, 1565), (650, 1562)],
    # Beside the chase road, behind its south fence: the creature's ground. Its edge runs
    # under the road so that no sliver of slope is left between the two.
    "chase_woods": [(676, 1526.5), (690, 1519), (740, 1497), (790, 1475), (842, 1447),
                    (842, 1436), (790, 1455), (760, 1462), (720, 1476), (700, 1482),
                    (684, 1498), (674, 1514)],
    "north_woods": [(762, 1566), (746, 1556), (746, 1514), (790, 1504), (842, 1476),
                    (842, 1464), (955, 1464), (1003, 1484), (1003, 1560), (950, 1600),
                    (850, 1596), (790, 1582)],
    "merchants_port": [(1003, 1484), (1050, 1478), (1100, 1484), (1160, 1518), (1215, 1566),
                       (1246, 1610), (1246, 1700), (1222, 1728), (1160, 1730), (1110, 1690),
                       (1000, 1652), (900, 1640), (850, 1620), (950, 1600), (1003, 1560)],
    "santo_antonio": [(842, 1462), (953, 1462), (980, 1435), (980, 1350), (960, 1330),
                      (842, 1330)],
    "ring": [(978, 1336), (1004, 1336), (1004, 1486), (955, 1464), (980, 1436)],
    "middle": [(690, 1404), (760, 1414), (842, 1420), (842, 1326), (962, 1326), (984, 1346),
               (1004, 1340), (1120, 1335), (1180, 1322), (1195, 1262), (1218, 1205),
               (1246, 1168), (1246, 1150), (1226, 1150), (1190, 1188), (1150, 1200),
               (1110, 1182), (1100, 1143), (1030, 1143), (1000, 1160), (960, 1125),
               (930, 1092), (880, 1092), (850, 1108), (805, 1100), (770, 1070), (752, 1042),
               (726, 1005), (714, 1012), (700, 1014), (686, 1012), (674, 1005), (662, 1022),
               (640, 1050), (610, 1080), (560, 1100), (490, 1118), (468, 1170), (500, 1232),
               (600, 1292), (650, 1352)],
    "battlefield": [(998, 1376), (1060, 1370), (1110, 1368), (1160, 1372), (1215, 1380),
                    (1246, 1386), (1246, 1414), (1215, 1420), (1160, 1428), (1110, 1432),
                    (1060, 1430), (998, 1424)],
    "fort_pocket": [(1299, 1060), (1380, 1055), (1440, 1070), (1450, 1130), (1430, 1185),
                    (1360, 1195), (1299, 1195)],
    "home_pocket": [(1299, 1290), (1380, 1285), (1500, 1290), (1560, 1320), (1615, 1380),
                    (1620, 1420), (1560, 1470), (1500, 1520), (1455, 1578), (1420, 1578),
                    (1360, 1520), (1299, 1430)],
}
# Round open places: centre (x, z), radius.
ROUND_BASINS = {
    "tribe": ((700, 975), 40.6),
    "grandmother": ((830, 965), 22),
    "outcrop": ((767, 1003), 4.5),
    "madman's hill": ((1168, 1088), 13),
}
# Open outlines that are not flat land of their own (the gully under the rope).
EXTRA_OPEN = {
    "rope gully": [(766, 1000), (760, 994), (741, 985), (739, 992), (759, 1001)],
}

# ---- flat pads ----------------------------------------------------------------------------
# A pad sets the ground to `y` inside its outline, blending in from the outline over `margin`
# metres, so it never reaches past its edge. `y` may be a pair with `gradient` (from, to):
# the height then runs linearly between the two points.

PADS = [
    dict(name="village", poly=BASINS["village"], y=56, margin=0),
    dict(name="harbour flats", poly=BASINS["harbour"], y=(56, 57),
         gradient=((404, 1545), (650, 1545)), margin=0),
    dict(name="F1", circle=((650, 1545), 16), y=57, margin=6),
    dict(name="deer spot", poly=BASINS["deer"], y=57, margin=0),
    dict(name="chase woods", poly=BASINS["chase_woods"], y=(57.5, 60),
         gradient=((690, 1510), (842, 1440)), margin=3),
    dict(name="Santo Antonio", poly=BASINS["santo_antonio"], y=60, margin=0),
    dict(name="plantation", circle=((755, 1362), 40), y=59, margin=10),
    dict(name="cemetery", rect=(682, 1230, 768, 1306), y=58, margin=6),
    dict(name="tribe", circle=((700, 975), 40.6), y=64, margin=0),
    dict(name="tribe apron", poly=[(662, 1022), (700, 1050), (748, 1050), (752, 1042),
                                   (726, 1005), (700, 1012), (674, 1005)], y=(64, 63),
         gradient=((712, 1024), (724, 1036)), margin=4),
    dict(name="cemetery station", circle=((785, 1250), 7), y=58, margin=4),
    dict(name="outcrop", circle=((767, 1003), 4.5), y=72, margin=0),
    dict(name="rope gully", poly=EXTRA_OPEN["rope gully"], y=(69.5, 64.2),
         gradient=((764, 999), (740, 988.5)), margin=0),
    dict(name="grandmother", circle=((830, 965), 22), y=62, margin=0),
    dict(name="campsite", circle=((905, 1150), 24), y=62, margin=8),
    dict(name="mission junction", circle=((1010, 1245), 14), y=60, margin=6),
    dict(name="cathedral", rect=(1022, 1247, 1098, 1330), y=61, margin=4),
    dict(name="ravine rim", rect=(1030, 1156, 1100, 1172), y=57, margin=4),
    dict(name="J3", circle=((1160, 1230), 14), y=61, margin=6),
    dict(name="madman's hill", circle=((1168, 1088), 13), y=66, margin=0),
    dict(name="fort bridge head", rect=(1226, 1150, 1246, 1170), y=48, margin=5),
    dict(name="fort bridge east", rect=(1298, 1148, 1314, 1172), y=48, margin=4),
    dict(name="big gate", rect=(1080, 1360, 1140, 1440), y=62, margin=10),
    dict(name="small port", circle=((1232, 1400), 16), y=46, margin=6),
    dict(name="merchants", circle=((1060, 1565), 42), y=62, margin=8),
    dict(name="port", rect=(1158, 1618, 1246, 1708), y=47, margin=4),
    dict(name="fort jetty", circle=((1306, 1120), 12), y=45, margin=6),
    dict(name="fort", rect=(1338, 1066, 1406, 1132), y=50, margin=6),
    dict(name="east landing", circle=((1312, 1400), 14), y=46, margin=6),
    dict(name="trading house", circle=((1425, 1458), 36), y=52, margin=8),
    dict(name="old house", circle=((1462, 1334), 40), y=52, margin=8),
]

# Extra heights for the rolling land between the places.
HEIGHT_HINTS = [
    (560, 1250, 58), (650, 1250, 59), (620, 1180, 57), (700, 1150, 58), (850, 1200, 61),
    (950, 1200, 61), (1100, 1290, 61), (1150, 1280, 62), (1200, 1240, 58), (1400, 1140, 50),
    (1350, 1170, 49), (1420, 1090, 51), (1350, 1350, 50), (1500, 1400, 52), (1550, 1380, 53),
    (1450, 1520, 53), (1320, 1330, 48), (900, 1540, 60), (800, 1540, 59), (950, 1620, 60),
    (1150, 1560, 58), (1230, 1700, 47), (1130, 1700, 52), (1190, 1390, 54), (1200, 1410, 53),
]

# ---- water --------------------------------------------------------------------------------

# Rivers: centre line (x, z), half width of the bed, bed and water heights.
# Harbour basins: where the water reaches into the bank (x0, z0, x1, z1).
HARBOURS = [(1220, 1628, 1252, 1672)]
RIVERS = {
    "west": dict(points=[(386, 2020), (390, 1800), (390, 1620), (390, 1470), (400, 1380),
                         (425, 1200), (445, 1000), (470, 820), (480, -20)],
                 half=6.0, bank=4.0, bed=44.0, water=50.0),
    "great": dict(points=[(1272.5, 2020), (1272.5, -20)], half=23.5, bank=4.0, bed=38.0,
                  water=44.0),
}
LAKES = [((520, 1150), 30.0, 52.0), ((546, 1192), 15.0, 52.0)]  # centre, radius, water
LAKE_DEPTH = 1.2
RAVINE = dict(rect=(1032, 1146, 1098, 1156), floor=51.0, wall=4.0)

# ---- mountains ----------------------------------------------------------------------------

CLIFF_WIDTH = 6.0   # metres of steep rise at the foot of every slope
CLIFF_RISE = 2.5    # metres up per metre across the cliff
SLOPE_RISE = 0.7    # metres up per metre beyond it
PEAK_LOW, PEAK_HIGH = 85.0, 115.0


def road_nodes(rid):
    return [(p[0], p[1]) for p in ROADS[rid]["points"]]


def road_height_at(rid, s):
    pts = ROADS[rid]["points"]
    for i in range(len(pts) - 1):
        ll = geom.dist(pts[i], pts[i + 1])
        if s <= ll or i == len(pts) - 2:
            t = geom.clamp(s / ll if ll else 0.0, 0.0, 1.0)
            return geom.lerp(pts[i][2], pts[i + 1][2], t)
        s -= ll
    return pts[-1][2]

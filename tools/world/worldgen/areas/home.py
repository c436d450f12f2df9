"""The home pocket across the great river, behind the gate and the ferry: the trading house
and the creature's old house."""
from .. import scene as S
from ..build import jetty, place, wall_run
from ..templates import C

FILE = "home.json"
COMMENT = """
The home pocket (46-52): the ferry's east landing (1314, 46, 1400) with its jetty, the
trading house (1420, 52, 1460) as an open hall the neutral ending walks around, and the ruin of
the creature's old house (1470, 52, 1330)."""

Y = 52.0


def landing(w):
    out = jetty(w, "home.jetty", 1306, 1290, 1300.4, 1400, 46.1, "MuelleCasa")
    out.append(place(w, "home.landing_crate", "Crate", 1318, 1392, 15))
    return out


def trading_house(w):
    """Posts and a roof over a trading floor; a counter and goods along the north side."""
    x0, x1, z0, z1 = 1414.0, 1442.0, 1450.0, 1466.0
    kids = []
    n = 0
    for x in (x0, (x0 + x1) / 2 - 7, (x0 + x1) / 2 + 7, x1):
        for z in (z0, z1):
            kids.append(S.box("post%d" % n, (x, Y + 2.2, z), (0.5, 4.4, 0.5), C["darkwood"],
                              layer=S.WOOD))
            n += 1
    kids.append(S.box("roof", ((x0 + x1) / 2, Y + 4.6, (z0 + z1) / 2),
                      (x1 - x0 + 2, 0.4, z1 - z0 + 2), C["roof"], layer=S.WOOD))
    kids.append(S.shape("sign", "box", ((x0 + x1) / 2, Y + 5.4, z0 - 0.9), (8, 1.2, 0.1),
                        C["wood"]))
    kids.append(S.box("counter", (1432, Y + 0.55, 1463.5), (12, 1.1, 0.9), C["wood"],
                      layer=S.WOOD))
    kids.append(S.obj("light", pos=(1428, Y + 3.5, 1458),
                      components=[S.point_light("#ffc070", 1.2, 14)]))
    out = [S.obj(w.id("home.trading_house"), "CasaComercio", children=kids)]
    for n, (tpl, x, z, yaw) in enumerate((("Crate", 1438, 1455, 10), ("Crate", 1439, 1456.1, 40),
                                          ("Barrel", 1416.5, 1464, 0),
                                          ("Barrel", 1417.7, 1464.2, 0),
                                          ("Table", 1430, 1456, 0))):
        out.append(place(w, "home.goods%d" % n, tpl, x, z, yaw))
    return out


def old_house(w):
    """What is left of the house: low broken walls, open to the west."""
    x0, x1, z0, z1 = 1462.0, 1478.0, 1322.0, 1338.0
    out = wall_run(w, "home.ruin_s", [(x0, z0), (x1, z0)], 1.4, 0.6, max_len=6)
    out += wall_run(w, "home.ruin_e", [(x1, z0), (x1, z1)], 2.2, 0.6, max_len=6)
    out += wall_run(w, "home.ruin_n", [(x1, z1), (x0 + 5, z1)], 1.0, 0.6, max_len=6)
    out += wall_run(w, "home.ruin_w", [(x0, z0), (x0, z0 + 5)], 1.8, 0.6, max_len=6)
    out.append(S.shape(w.id("home.ruin_floor"), "box", ((x0 + x1) / 2, Y + 0.03, (z0 + z1) / 2),
                       (x1 - x0, 0.06, z1 - z0), C["darkwood"]))
    out.append(S.box(w.id("home.ruin_chimney"), (x1 - 1.5, Y + 2.5, z0 + 1.5), (1.4, 5, 1.4),
                     C["darkstone"], layer=S.ROCK))
    return out


def build(w):
    out = landing(w) + trading_house(w) + old_house(w)
    for n, (x, z) in enumerate(((1340, 1440), (1380, 1480), (1470, 1480), (1500, 1440),
                                (1520, 1360), (1430, 1300), (1400, 1340), (1540, 1420),
                                (1480, 1540), (1350, 1330))):
        out.append(place(w, "home.tree%d" % n, "Tree" if n % 2 else "Pine", x, z, n * 55))
    return out

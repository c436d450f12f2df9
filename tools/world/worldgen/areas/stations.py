"""The seven horse stations of the fast travel."""
from .. import layout as L
from .. import scene as S
from ..build import place

FILE = "stations.json"
COMMENT = """
The horse stations, in the order of the horse's station list: 0 Tribe, 1 Church,
2 Fishing Port, 3 Colonial Fort (near bank), 4 Cemetery, 5 Santo Antonio, 6 Old Battlefield
(west of the gate). The horse stands on each station's origin, facing its yaw."""


def build(w):
    kids = []
    for n, (label, pos, yaw) in enumerate(L.STATIONS):
        kids.append(place(w, "station%d" % n, "HorseStation", pos[0], pos[2], yaw, y=pos[1],
                          name="EstacionCaballo%d" % n))
    return [S.obj(w.id("stations"), "EstacionesCaballo", children=kids)]

"""The sign posts and their forty boards. The level controller writes the texts; each board
is an empty world-space label named Cartel<N>, facing the way its reader looks."""
from .. import geom
from .. import scene as S
from ..templates import C

FILE = "signs.json"
COMMENT = """
Sign posts at the junctions (SP1-SP14) and the tavern's board. Board Cartel<N> is sign N
of the level controller's list; it reads from the side its reader comes from (the label faces
the reader's heading). Texts come from the level controller."""

HEADING = {"N": 0, "E": 90, "S": 180, "W": 270, "SE": 135, "SW": 225}

# post id: (post position x, y, z; junction it serves; {heading: [sign numbers]})
POSTS = {
    "SP1": ((300.5, 56.0, 1547.0), {"E": [0], "W": [12], "S": [2, 3]}),
    "SP2": ((646.0, 57.0, 1549.5), {"E": [4, 5]}),
    "SP3": ((897.0, 60.0, 1393.0), {"N": [6, 7], "E": [9, 10], "W": [8, 11]}),
    "SP4": ((875.5, 60.0, 1295.0), {"S": [19, 35, 36, 21], "W": [16, 29, 31], "N": [24, 38]}),
    "SP5": ((804.0, 59.0, 1247.0), {"W": [37, 18], "N": [14, 17], "SE": [39]}),
    "SP6": ((1014.0, 60.0, 1240.0), {"S": [25], "W": [20, 27]}),
    "SP14": ((1066.0, 60.0, 1239.0), {"N": [30]}),
    "SP7": ((1164.0, 61.0, 1236.0), {"E": [28], "N": [34, 33], "W": [23]}),
    "SP8": ((997.0, 61.0, 1405.0), {"E": [22, 13, 32]}),
    "SP10": ((786.0, 60.0, 1155.0), {"W": [15]}),
    "SP13": ((958.0, 60.0, 1459.0), {"SW": [26]}),
}
TAVERN_BOARD = ((315.85, 59.5, 1545.0), 90, 1)


def board(number, pos, yaw):
    """A board at `pos` whose label faces `yaw` (readable by someone looking that way)."""
    return S.obj("Cartel%d" % number, pos=pos, rot=(0, yaw, 0), children=[
        S.shape("plank", "box", (0, 0, 0.03), (1.5, 0.32, 0.04), C["wood"]),
        S.obj("text", pos=(0, 0, -0.01), components=[S.text_label("", C["bone"], 0.22)]),
    ])


def build(w):
    out = []
    for pid, ((x, y, z), faces) in POSTS.items():
        kids = [S.template("post", "world/SignPost", (0, 0, 0))]
        for heading, numbers in faces.items():
            yaw = HEADING[heading]
            fx, fz = geom.heading_vector(yaw)
            for k, number in enumerate(numbers):
                # Boards sit on the reader's side of the pole, stacked downwards.
                pos = (-fx * 0.12, 2.45 - 0.38 * k, -fz * 0.12)
                kids.append(board(number, pos, yaw))
        out.append(S.obj(w.id("signs." + pid), "Poste" + pid, pos=(x, w.ground(x, z), z),
                         children=kids))
    (x, y, z), yaw, number = TAVERN_BOARD
    out.append(S.obj(w.id("signs.tavern"), "PosteTaberna", pos=(x, y, z),
                     children=[board(number, (0, 0, 0), yaw)]))
    return out

"""The places of the world, one module (and one scene file) each."""
from . import (battlefield, cathedral, cemetery, fort, home, interiors, merchants, north, port,
               santo_antonio, signs, south, stations, story, tribe, village)

ALL = [village, north, santo_antonio, battlefield, merchants, port, cemetery, tribe, cathedral,
       south, fort, home, interiors, stations, signs, story]

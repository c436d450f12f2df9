#include "Cutscenes/MuerteCutscene.hpp"

ENG_REGISTER(MuerteCutscene)

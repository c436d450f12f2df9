#include "Cutscenes/CutsceneVeterano.hpp"

ENG_REGISTER(CutsceneVeterano)

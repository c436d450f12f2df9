/*
 * Registers CutsceneLoco with the engine; its header holds the whole definition.
 */
#include "Cutscenes/CutsceneLoco.hpp"

ENG_REGISTER(CutsceneLoco)

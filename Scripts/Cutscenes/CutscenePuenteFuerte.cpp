/*
 * Registers CutscenePuenteFuerte with the engine; its header holds the whole definition.
 */
#include "Cutscenes/CutscenePuenteFuerte.hpp"

ENG_REGISTER(CutscenePuenteFuerte)

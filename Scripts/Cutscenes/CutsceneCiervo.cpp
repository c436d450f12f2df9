/*
 * Registers CutsceneCiervo with the engine; its header holds the whole definition.
 */
#include "Cutscenes/CutsceneCiervo.hpp"

ENG_REGISTER(CutsceneCiervo)

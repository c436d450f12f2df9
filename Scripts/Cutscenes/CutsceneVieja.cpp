/*
 * Registers CutsceneVieja with the engine; its header holds the whole definition.
 */
#include "Cutscenes/CutsceneVieja.hpp"

ENG_REGISTER(CutsceneVieja)

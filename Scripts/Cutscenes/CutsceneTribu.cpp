/*
 * Registers CutsceneTribu with the engine; its header holds the whole definition.
 */
#include "Cutscenes/CutsceneTribu.hpp"

ENG_REGISTER(CutsceneTribu)

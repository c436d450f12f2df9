/*
 * Registers CutsceneMausoleo with the engine; its header holds the whole definition.
 */
#include "Cutscenes/CutsceneMausoleo.hpp"

ENG_REGISTER(CutsceneMausoleo)

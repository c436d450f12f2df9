/*
 * Registers the component; its methods are inline in the header.
 */
#include "Cutscenes/StartCutsceneScript.hpp"

ENG_REGISTER(StartCutsceneScript)

/*
 * Registers the component; its two flags are reflected in the header.
 */
#include "Cutscenes/PrimeraCutsceneCatedral.hpp"

ENG_REGISTER(PrimeraCutsceneCatedral)

/*
 * Registers the two-by-two conversation whose finished flag is Dialogos entry 2.
 */
#include "NPCs/FernandoDial.hpp"

ENG_REGISTER(FernandoDial)

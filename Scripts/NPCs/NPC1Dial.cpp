/*
 * Registers the three-by-three conversation whose finished flag is Dialogos entry 0.
 */
#include "NPCs/NPC1Dial.hpp"

ENG_REGISTER(NPC1Dial)

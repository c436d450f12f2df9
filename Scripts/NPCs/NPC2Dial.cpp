/*
 * Registers the two-by-two conversation whose finished flag is Dialogos entry 1.
 */
#include "NPCs/NPC2Dial.hpp"

ENG_REGISTER(NPC2Dial)

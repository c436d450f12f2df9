/*
 * Registers the two-by-two conversation that has texts and its own finished flag.
 */
#include "NPCs/NPC3Dial.hpp"

ENG_REGISTER(NPC3Dial)

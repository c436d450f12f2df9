/*
 * Registers the textless two-by-two conversation, which keeps its own finished flag.
 */
#include "NPCs/NPC2DialsTemplate.hpp"

ENG_REGISTER(NPC2DialsTemplate)

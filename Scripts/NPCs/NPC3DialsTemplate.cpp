/*
 * Registers the textless three-by-three conversation, which keeps its own finished flag.
 */
#include "NPCs/NPC3DialsTemplate.hpp"

ENG_REGISTER(NPC3DialsTemplate)

/*
 * Registers the three-by-three conversation whose leaves do not set its finished flag.
 */
#include "NPCs/VeteranoDial.hpp"

ENG_REGISTER(VeteranoDial)

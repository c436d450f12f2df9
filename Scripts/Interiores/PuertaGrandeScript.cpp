/*
 * Registers the gate component, whose reflection is inline in its header.
 */
#include "Interiores/PuertaGrandeScript.hpp"

ENG_REGISTER(PuertaGrandeScript)

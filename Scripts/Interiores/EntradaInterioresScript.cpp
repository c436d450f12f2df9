/*
 * Registers the interior door component, whose members are defined in its header.
 */
#include "Interiores/EntradaInterioresScript.hpp"

ENG_REGISTER(EntradaInterioresScript)

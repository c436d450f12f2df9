/*
 * Registers the rifle component; its empty Reflect exposes no fields.
 */
#include "Objetos e Inventario/RifleScript.hpp"

ENG_REGISTER(RifleScript)

/*
 * Registers the revolver component; its empty Reflect exposes no fields.
 */
#include "Objetos e Inventario/RevolverScript.hpp"

ENG_REGISTER(RevolverScript)

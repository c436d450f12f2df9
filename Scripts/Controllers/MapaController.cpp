/*
 * Registers the level controller; its whole definition is in the header.
 */
#include "Controllers/MapaController.hpp"

ENG_REGISTER(MapaController)

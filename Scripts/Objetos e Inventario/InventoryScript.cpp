#include "Objetos e Inventario/InventoryScript.hpp"

ENG_REGISTER(InventoryScript)

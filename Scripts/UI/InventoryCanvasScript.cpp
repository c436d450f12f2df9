#include "UI/InventoryCanvasScript.hpp"

ENG_REGISTER(InventoryCanvasScript)

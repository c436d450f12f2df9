#include "Objetos e Inventario/CruzScript.hpp"

ENG_REGISTER(CruzScript)

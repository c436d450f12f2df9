#include "Objetos e Inventario/ObjetoLanzableScript.hpp"

ENG_REGISTER(ObjetoLanzableScript)

#include "Objetos e Inventario/AnalgesicosScript.hpp"

ENG_REGISTER(AnalgesicosScript)

#include "Objetos e Inventario/MunicionScript.hpp"

ENG_REGISTER(MunicionScript)

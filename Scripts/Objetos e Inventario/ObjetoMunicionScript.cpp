#include "Objetos e Inventario/ObjetoMunicionScript.hpp"

ENG_REGISTER(ObjetoMunicionScript)

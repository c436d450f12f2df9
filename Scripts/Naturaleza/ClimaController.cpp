/*
 * Registers the weather component, whose two methods have empty bodies so far.
 */
#include "Naturaleza/ClimaController.hpp"

ENG_REGISTER(ClimaController)

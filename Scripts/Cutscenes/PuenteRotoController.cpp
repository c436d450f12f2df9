/*
 * Registers the component, which reflects no fields.
 */
#include "Cutscenes/PuenteRotoController.hpp"

ENG_REGISTER(PuenteRotoController)

/*
 * Registers the language holder; its whole definition is in the header.
 */
#include "Controllers/LangController.hpp"

ENG_REGISTER(LangController)

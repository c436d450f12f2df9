#include "Controllers/SaveController.hpp"

ENG_REGISTER(SaveController)

#include "Controllers/PrefsManager.hpp"

ENG_REGISTER(PrefsManager)

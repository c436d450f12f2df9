#include "Player/StaminaScript.hpp"

ENG_REGISTER(StaminaScript)

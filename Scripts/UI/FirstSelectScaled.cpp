/*
 * Registers the FirstSelectScaled component with the engine and defines nothing else here.
 */
#include "UI/FirstSelectScaled.hpp"

#include "engine/ui/event_system.hpp"

ENG_REGISTER(FirstSelectScaled)

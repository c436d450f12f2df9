/*
 * Registers the FirstSelectUnscaled component, whose whole body sits in its header.
 */
#include "UI/FirstSelectUnscaled.hpp"

#include "engine/ui/event_system.hpp"

ENG_REGISTER(FirstSelectUnscaled)

/*
 * Registers OnScreenButton, whose handlers are defined inline in its header.
 */
#include "engine/input/on_screen_button.hpp"

ENG_REGISTER(eng::OnScreenButton)

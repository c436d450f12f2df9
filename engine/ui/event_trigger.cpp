/*
 * Registers the EventTrigger component, whose whole behaviour is inline in its header.
 */
#include "engine/ui/event_trigger.hpp"

namespace eng::ui {
ENG_REGISTER(EventTrigger)
}

/*
 * Registers the Recorder behaviour with the engine, in one source file.
 */
#include "physics_fixture.hpp"

namespace physics_test {
ENG_REGISTER(Recorder)
}

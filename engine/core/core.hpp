#pragma once
// Everything of the engine core, for game code and tests.
#include "engine/core/call.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/unicode.hpp"

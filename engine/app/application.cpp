#include "engine/app/application.hpp"

namespace eng {
int runApplication(int, char**) { return 0; }
} // namespace eng

/*
 * Turns an exception caught around component code into one error line, rethrowing it here to find
 * its type.
 */
#include "engine/core/guard.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflect.hpp"

namespace eng::detail {

void logThrown(const Component& c, std::string_view what, std::exception_ptr error) {
    std::string why = "an exception that is not a std::exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Copied, because the text belongs to the exception object.
        why = e.what();
    } catch (...) {
    }
    Log::error(str(c.className(), ".", what, " on '", c.name(), "' threw: ", why));
}

} // namespace eng::detail

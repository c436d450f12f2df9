#pragma once
// The one guard around every call the engine makes into component code: lifecycle calls,
// physics and widget callbacks, routine steps, delayed calls, messages and eng::Call values.
// An exception of any type is logged with the component's class, what was called and the
// object's name, and the frame goes on.
#include <exception>
#include <string_view>

namespace eng {

class Component;

namespace detail {
void logThrown(const Component& c, std::string_view what, std::exception_ptr error);
} // namespace detail

template <typename F> void guarded(const Component& c, std::string_view what, F&& fn) {
    try {
        fn();
    } catch (...) {
        detail::logThrown(c, what, std::current_exception());
    }
}

} // namespace eng

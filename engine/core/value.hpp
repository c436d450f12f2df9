#pragma once
// The argument of a message, a delayed call or a scene binding.
#include <string>
#include <variant>

namespace eng {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

inline ArgKind argKindOf(const Value& v) {
    return static_cast<ArgKind>(v.index());
}

} // namespace eng

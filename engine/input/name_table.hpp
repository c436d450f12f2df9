#pragma once
// Enum values by name, for the name tables of keys, buttons, kinds and axes. Names match
// without regard to case: "south", "South" and "SOUTH" are the same button.
#include "engine/core/names.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace eng::detail {

template <typename E, size_t N>
std::optional<E> enumFromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (equalsNoCase(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace eng::detail

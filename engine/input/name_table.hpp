#pragma once
// Enum values by name, for the name tables of keys, buttons and kinds.
#include <array>
#include <optional>
#include <string_view>

namespace eng::detail {

template <typename E, size_t N>
std::optional<E> enumFromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace eng::detail

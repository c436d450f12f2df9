/*
 * Converts keys and mouse buttons to and from names, using each enum value as an index into a
 * constant table.
 */
#include "engine/input/keys.hpp"

#include "engine/input/name_table.hpp"

#include <array>

namespace eng {

namespace {
// Built from the same ENG_KEYS list as Key, so order and size always match the enum.
constexpr std::array<std::string_view, KeyCount> kKeyNames = {
#define ENG_KEY_NAME(name) #name,
    ENG_KEYS(ENG_KEY_NAME)
#undef ENG_KEY_NAME
};
// Written by hand: the order must follow MouseButton.
constexpr std::array<std::string_view, MouseButtonCount> kMouseNames = {"Left", "Right", "Middle"};

} // namespace

std::string_view keyName(Key k) {
    return kKeyNames[size_t(k)];
}
std::optional<Key> keyFromName(std::string_view name) {
    return detail::enumFromName<Key>(kKeyNames, name);
}
std::string_view mouseButtonName(MouseButton b) {
    return kMouseNames[size_t(b)];
}
std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
    return detail::enumFromName<MouseButton>(kMouseNames, name);
}

} // namespace eng

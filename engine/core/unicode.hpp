#pragma once
// UTF-8 text. Malformed bytes read as U+FFFD, one each.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(char32_t cp);

/// Length in UTF-16 code units: one per character, two past U+FFFF (most emoji, rare CJK).
/// Reading times count these, never bytes: a CJK character is three bytes but one unit.
size_t utf16Length(std::string_view s);

} // namespace eng

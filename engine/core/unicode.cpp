/*
 * Walks UTF-8 text through one decoding step shared by decoding and UTF-16 counting, so both agree
 * on where characters start; encoding turns a single code point back into bytes.
 */
#include "engine/core/unicode.hpp"

namespace eng {

namespace {

/// Reads the character at s[i]; returns the index after it.
size_t next(std::string_view s, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        cp = c;
        return i + 1;
    }
    // The lead byte's top bits give the number of continuation bytes; 0 marks a byte that cannot
    // start a character.
    int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    bool ok = n > 0 && i + n < s.size();
    // Keeps the lead byte's payload bits. E2 82 AC has n = 2: 0x2, then 0x82, then 0x20AC.
    cp = c & (0x3F >> n);
    for (int k = 1; ok && k <= n; ++k) {
        ok = (byte(i + k) >> 6) == 2;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (!ok) cp = 0xFFFD;
    // A failed sequence consumes one byte, so C3 41 gives U+FFFD and then 'A'.
    return ok ? i + n + 1 : i + 1;
}

} // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    char32_t cp = 0;
    for (size_t i = 0; i < s.size(); out.push_back(cp))
        i = next(s, i, cp);
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

size_t utf16Length(std::string_view s) {
    size_t units = 0;
    char32_t cp = 0;
    for (size_t i = 0; i<s.size(); units += cp> 0xFFFF ? 2 : 1)
        i = next(s, i, cp);
    return units;
}

} // namespace eng

#pragma once
// Texts held in code, one entry per language in LangIndex order: es, en, pt, it, fr, de, ru,
// zh, ja, ko.
#include <array>
#include <optional>
#include <string_view>

namespace textos {

inline constexpr int NumIdiomas = 10;
using Texto = std::array<std::string_view, NumIdiomas>;

/// The text for a language index; nothing for an index outside 0-9.
inline std::optional<std::string_view> Elegir(const Texto& texto, int langIndex) {
    if (langIndex < 0 || langIndex >= NumIdiomas) return std::nullopt;
    return texto[size_t(langIndex)];
}

} // namespace textos

#pragma once
// Texts held in code, one entry per language in LangIndex order: es, en, pt, it, fr, de, ru,
// zh, ja, ko. Longer lists of texts live in data (Controllers/TextData.hpp).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textos {

inline constexpr int NumIdiomas = 10;
using Texto = std::array<std::string_view, NumIdiomas>;

/// The language codes in LangIndex order, as the text files and error messages write them.
inline constexpr std::array<std::string_view, NumIdiomas> Codigos = {"es", "en", "pt", "it", "fr",
                                                                     "de", "ru", "zh", "ja", "ko"};
inline constexpr int Ingles = 1;

/// The text for a language index; nothing for an index outside 0-9.
inline std::optional<std::string_view> Elegir(const Texto& texto, int langIndex) {
    if (langIndex < 0 || langIndex >= NumIdiomas) return std::nullopt;
    return texto[size_t(langIndex)];
}

/// A row held in code, named for the text check: its source file and its name there.
struct Fila {
    std::string_view archivo;
    std::string nombre;
    const Texto* texto;
};

/// Every row held in code, in the order the files registered them.
const std::vector<Fila>& FilasDeCodigo();

/// A file that keeps rows registers them once, from a constant at file scope, so that the text
/// check reads every code row from FilasDeCodigo.
struct Registro {
    explicit Registro(std::vector<Fila> filas);
};

} // namespace textos

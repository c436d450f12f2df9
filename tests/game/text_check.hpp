#pragma once
// The text check's rules for one row of ten languages: every language present, none but the
// English reading as the English (bar a few tokens with nothing to translate), and the same
// markup as the Spanish.
#include "Controllers/Textos.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Texts that may read the same as the English in another language. Keep it short: a proper
/// name or a bare token, never a sentence.
inline const std::set<std::string_view>& ComoElIngles() {
    static const std::set<std::string_view> tokens = {
        "> ", // the glyph's closing bracket and a space: the prompt the note's line follows
        "Regular",       // the fair-health word, one word in Spanish, English and Portuguese
        "Santo Antonio", // the village's own name on the map
        "Version ",      // the word before the version number, the same in several languages
    };
    return tokens;
}

/// The markup of a text, sorted: each tag as written ("<b>", "<color=#FF0000>", "</color>"),
/// a tag cut off at the end ("<sprite=", closed by the row that follows in code) and a lone '>'
/// (closing the row before). A '<' before a space or a digit is text.
inline std::vector<std::string> Marcas(std::string_view t) {
    std::vector<std::string> marcas;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '>') {
            marcas.emplace_back(">");
            continue;
        }
        if (t[i] != '<') continue;
        unsigned char next = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : '\0';
        if (next != '\0' && next != '/' && next != '#' && !std::isalpha(next)) continue;
        size_t end = t.find('>', i);
        if (end == std::string_view::npos) {
            marcas.emplace_back(t.substr(i));
            break;
        }
        marcas.emplace_back(t.substr(i, end - i + 1));
        i = end;
    }
    std::sort(marcas.begin(), marcas.end());
    return marcas;
}

inline std::string Listar(const std::vector<std::string>& marcas) {
    if (marcas.empty()) return "(none)";
    std::string s;
    for (const std::string& m : marcas)
        s += (s.empty() ? "" : " ") + m;
    return s;
}

/// What is wrong with one row, each finding naming `where` (file and key) and the language.
inline std::vector<std::string> RevisarFila(const std::string& where, const textos::Texto& fila) {
    std::vector<std::string> hallazgos;
    auto en = [&](size_t lang) {
        return where + ", language '" + std::string(textos::Codigos[lang]) + "': ";
    };
    std::string_view ingles = fila[size_t(textos::Ingles)];
    std::vector<std::string> marcasEs = Marcas(fila[0]);
    for (size_t lang = 0; lang < fila.size(); ++lang) {
        std::string_view t = fila[lang];
        if (t.empty()) {
            hallazgos.push_back(en(lang) + "missing or empty");
            continue;
        }
        if (int(lang) != textos::Ingles && t == ingles && !ComoElIngles().count(t))
            hallazgos.push_back(en(lang) + "a copy of the English");
        if (lang != 0 && !fila[0].empty() && Marcas(t) != marcasEs)
            hallazgos.push_back(en(lang) + "markup " + Listar(Marcas(t)) + " unlike the Spanish " +
                                Listar(marcasEs));
    }
    return hallazgos;
}

} // namespace test

// The texts the main scene holds for the screen and the notes: the legend's row names and the
// pages of every placed note, in all ten languages, by the same check as the text files.
#include "fixtures/game/game_scene.hpp"
#include "text_check.hpp"

#include "UI/LeyendaMapaScript.hpp"
#include "UI/NotaScript.hpp"

#include <gtest/gtest.h>

namespace {

// Uses getAll and not a single lookup, so an object that carries several components of the type
// contributes each one. The pointers belong to the scene and are valid only while it lives.
template <typename T> std::vector<T*> AllIn(eng::Scene& scene) {
    std::vector<T*> out;
    for (eng::GameObject* g : scene.allObjects())
        for (T* c : g->getAll<T>())
            out.push_back(c);
    return out;
}

TEST(ScreenTexts, LegendRowsAndNotePagesExistInEveryLanguage) {
    test::GameScene rig{"main"};
    std::vector<std::string> hallazgos;
    // Turns one text, given as a pointer per language, into a row for the shared check. A null
    // pointer stands for a missing entry and becomes an empty text. Findings are gathered, so one
    // run lists them together.
    auto revisar = [&](const std::string& where, const std::vector<const std::string*>& idiomas) {
        textos::Texto fila;
        for (size_t l = 0; l < fila.size(); ++l)
            fila[l] = idiomas[l] ? std::string_view(*idiomas[l]) : std::string_view();
        for (std::string& h : test::RevisarFila(where, fila))
            hallazgos.push_back(h);
    };

    auto leyendas = AllIn<LeyendaMapaScript>(rig.scene());
    // Without this, a scene with no legend would pass with nothing checked.
    ASSERT_FALSE(leyendas.empty());
    for (LeyendaMapaScript* l : leyendas)
        for (size_t n = 0; n < l->LeyendasImagenes.size(); ++n) {
            std::vector<const std::string*> idiomas;
            for (int i = 0; i < textos::NumIdiomas; ++i) {
                const std::vector<std::string>* nombres = l->NombresDe(i);
                // The number of images sets the number of rows; a language whose name list is
                // shorter yields null for the missing row.
                idiomas.push_back(n < nombres->size() ? &(*nombres)[n] : nullptr);
            }
            revisar(l->gameObject().id() + ": row " + std::to_string(n), idiomas);
        }

    auto notas = AllIn<NotaScript>(rig.scene());
    EXPECT_GE(notas.size(), 6u) << "the tavern, Santo Antonio, the diary, the ledger, the campsite "
                                   "and the fort";
    // The position in this array becomes the language index of the row, so the order must match
    // the one the shared check uses.
    const std::vector<std::string> NotaScript::*listas[] = {
        &NotaScript::Español, &NotaScript::Ingles, &NotaScript::Portugues, &NotaScript::Italiano,
        &NotaScript::Frances, &NotaScript::Aleman, &NotaScript::Ruso,      &NotaScript::Chino,
        &NotaScript::Japones, &NotaScript::Coreano};
    for (NotaScript* nota : notas) {
        // A note with a page count of 0 still has its first page checked.
        const int paginas = std::max(1, nota->Paginas);
        for (int k = 0; k < paginas; ++k) {
            std::vector<const std::string*> idiomas;
            for (auto lista : listas) {
                const std::vector<std::string>& v = nota->*lista;
                idiomas.push_back(size_t(k) < v.size() ? &v[size_t(k)] : nullptr);
            }
            revisar(nota->gameObject().id() + ": page " + std::to_string(k + 1), idiomas);
        }
        // The lists must hold ten entries whatever Paginas says: with 3 pages, entries 0 to 2 are
        // checked above and the size must still be 10.
        for (auto lista : listas)
            EXPECT_EQ((nota->*lista).size(), 10u) << nota->gameObject().id() << ": ten entries";
    }
    EXPECT_TRUE(hallazgos.empty()) << ::testing::PrintToString(hallazgos);
}

} // namespace

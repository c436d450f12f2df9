#pragma once
// The language holder: every text-bearing component picks its texts by LangIndex. Only the
// preferences write it (PrefsManager::ActualizarIdioma).
#include "engine/core/reflect.hpp"

class LangController : public eng::Behaviour {
    ENG_COMPONENT(LangController)
public:
    /// 0 es, 1 en, 2 pt, 3 it, 4 fr, 5 de, 6 ru, 7 zh, 8 ja, 9 ko.
    int LangIndex = 0;

    static void Reflect(eng::ClassBuilder<LangController>& c) {
        c.field("LangIndex", &LangController::LangIndex);
    }
};

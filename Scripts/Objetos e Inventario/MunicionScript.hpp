#pragma once
// Stand-in for the ammunition box's bullet count until the ammunition work lands: only the
// members the inventory tab reads and calls; ActualizarInfos records its calls.
#include "engine/core/reflect.hpp"

#include <vector>

class MunicionScript : public eng::Behaviour {
    ENG_COMPONENT(MunicionScript)
public:
    int CantidadMunicion = 0;
    /// Languages ActualizarInfos was called with, in order.
    std::vector<int> llamadasActualizarInfos;

    void ActualizarInfos(int cualIdioma) { llamadasActualizarInfos.push_back(cualIdioma); }

    static void Reflect(eng::ClassBuilder<MunicionScript>& c) {
        c.field("CantidadMunicion", &MunicionScript::CantidadMunicion, eng::Saved)
            .method("ActualizarInfos", &MunicionScript::ActualizarInfos);
    }
};

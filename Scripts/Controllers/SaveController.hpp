#pragma once
// Stand-in until the saving component lands: the two members the menus call, recording the
// loads. TieneSave answers whether the save file exists, or what a test set.
#include "engine/core/reflect.hpp"
#include "engine/persist/save_file.hpp"

#include <vector>

class SaveController : public eng::Behaviour {
    ENG_COMPONENT(SaveController)
public:
    bool hayGuardado = false;
    std::vector<float> cargas;

    bool TieneSave() {
        return hayGuardado || eng::SaveFiles::shared().fileExists("UlbrentezaSave.es3");
    }
    void CargarPartida(float oldVolume) { cargas.push_back(oldVolume); }

    static void Reflect(eng::ClassBuilder<SaveController>& c) {
        c.field("hayGuardado", &SaveController::hayGuardado);
    }
};

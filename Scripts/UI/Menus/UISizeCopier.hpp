#pragma once
// A rectangle that follows another's height and/or width each frame, plus an offset; a source
// size of 0 is copied as 0, without the offset.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class RectTransform;
}

class UISizeCopier : public eng::Behaviour {
    ENG_COMPONENT(UISizeCopier)
public:
    eng::ui::RectTransform* rectToCopy = nullptr;
    bool copyHeight = false;
    bool copyWidth = false;
    float variacion = 0;
    eng::ui::RectTransform* thisRect = nullptr;

    void Start() override;
    void Update() override;

    static void Reflect(eng::ClassBuilder<UISizeCopier>& c);
};

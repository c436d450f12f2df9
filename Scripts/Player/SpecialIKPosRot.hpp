#pragma once
// A follower of the body's root that turns with the view only while the camera is pitched
// within a narrow band around level (up to 30 degrees down or 20 up); beyond it, it keeps
// the last rotation it took.
#include "engine/core/reflect.hpp"

class SpecialIKPosRot : public eng::Behaviour {
    ENG_COMPONENT(SpecialIKPosRot)
public:
    eng::GameObject* DariveRoot = nullptr;
    eng::GameObject* MainCam = nullptr;

    void Update() override;

    static void Reflect(eng::ClassBuilder<SpecialIKPosRot>& c) {
        c.field("DariveRoot", &SpecialIKPosRot::DariveRoot)
            .field("MainCam", &SpecialIKPosRot::MainCam);
    }
};

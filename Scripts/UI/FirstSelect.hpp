#pragma once
// Keepers of the gamepad selection on a screen. When enabled they clear the event system's
// selection and select FirstButton; then every 0.5 s, whenever nothing is selected or the
// selection is not active in the hierarchy, they select FirstButton again. The scaled keeper
// waits on game time, the unscaled one on real time (so it also works while paused).
// Disabling the component stops its routine.
#include "engine/core/reflect.hpp"

namespace eng::ui {
class EventSystem;
}

class FirstSelectKeeper : public eng::Behaviour {
public:
    /// When empty, the object named "EventSystem" is used.
    eng::ui::EventSystem* events = nullptr;
    eng::Ref<eng::GameObject> FirstButton;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <typename C> static void Reflejar(eng::ClassBuilder<C>& c) {
        c.field("events", static_cast<eng::ui::EventSystem * C::*>(&FirstSelectKeeper::events),
                eng::Optional)
            .field("FirstButton",
                   static_cast<eng::Ref<eng::GameObject> C::*>(&FirstSelectKeeper::FirstButton));
    }
    virtual bool TiempoReal() const = 0;

private:
    eng::Routine KeepSelected();
    void BuscarEventos();
    void Mantener();
};

class FirstSelectScaled : public FirstSelectKeeper {
    ENG_COMPONENT(FirstSelectScaled)
public:
    static void Reflect(eng::ClassBuilder<FirstSelectScaled>& c) { Reflejar(c); }

protected:
    bool TiempoReal() const override { return false; }
};

class FirstSelectUnscaled : public FirstSelectKeeper {
    ENG_COMPONENT(FirstSelectUnscaled)
public:
    static void Reflect(eng::ClassBuilder<FirstSelectUnscaled>& c) { Reflejar(c); }

protected:
    bool TiempoReal() const override { return true; }
};

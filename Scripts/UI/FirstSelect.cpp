/*
 * Puts the gamepad selection on a chosen button and restores it from a repeating routine. OnEnable
 * finds the event system and starts the routine, which asks TiempoReal before each wait which
 * clock to use.
 */
#include "UI/FirstSelect.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/event_system.hpp"

ENG_REGISTER(FirstSelectScaled)
ENG_REGISTER(FirstSelectUnscaled)

namespace {
constexpr float kIntervalo = 0.5f;
} // namespace

void FirstSelectKeeper::OnEnable() {
    BuscarEventos();
    // Without an event system the routine is not started; the next enabling searches again.
    if (!events) {
        eng::Log::error("FirstSelect on '" + gameObject().name() + "': no event system");
        return;
    }
    // Clearing first makes the selection below a change even when FirstButton was already
    // selected.
    events->setSelectedGameObject(nullptr);
    events->setSelectedGameObject(FirstButton.get());
    StartRoutine(KeepSelected());
}

void FirstSelectKeeper::OnDisable() {
    StopAllRoutines();
}

void FirstSelectKeeper::BuscarEventos() {
    if (events) return;
    if (eng::GameObject* g = gameObject().scene().findObject("EventSystem"))
        events = g->get<eng::ui::EventSystem>();
}

// Relies on events being set, which OnEnable checks before starting the routine.
void FirstSelectKeeper::Mantener() {
    eng::GameObject* actual = events->currentSelectedGameObject();
    if (!actual || !actual->activeInHierarchy()) events->setSelectedGameObject(FirstButton.get());
}

eng::Routine FirstSelectKeeper::KeepSelected() {
    for (;;) {
        Mantener();
        if (TiempoReal())
            co_await eng::RealSeconds(kIntervalo);
        else
            co_await eng::Seconds(kIntervalo);
    }
}

/*
 * Rewrites its own label every frame from engine state and the input's scheme index; the
 * formatting is a static function that depends on its arguments alone.
 */
#include "Controllers/DebugScript.hpp"

#include "Controllers/GameInput.hpp"

#include "engine/app/application.hpp"
#include "engine/core/time.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/text.hpp"

#include <cmath>

ENG_REGISTER(DebugScript)

void DebugScript::Reflect(eng::ClassBuilder<DebugScript>& c) {
    c.field("input", &DebugScript::input);
}

void DebugScript::Start() {
    thisText = gameObject().get<eng::ui::Text>();
}

void DebugScript::Update() {
    // Without a label on this object there is nothing to write.
    if (!thisText) return;
    auto* render = eng::render::RenderSystem::current();
    // With no render system, a default ScreenInfo supplies the text.
    std::string resolucion = render ? render->screen().text() : eng::render::ScreenInfo{}.text();
    thisText->text =
        Linea(eng::buildVersion(), resolucion, eng::Time::unscaledDeltaTime(), input->ControlIndex);
}

std::string DebugScript::Linea(const std::string& version, const std::string& resolucion,
                               float tiempoReal, int controlIndex) {
    // A frame of 0.03 s gives 33.3, shown as 33; the test avoids dividing by zero.
    long fps = tiempoReal > 0 ? std::lround(1.f / tiempoReal) : 0;
    return "Ulbrenteza " + version + "<br>Res: " + resolucion + "<br>FPS: " + std::to_string(fps) +
           " CurrentInput: " + std::to_string(controlIndex);
}

/*
 * Creates the systems in a fixed order, turning the options into the settings of each, and hands
 * back plain pointers to the input devices, which the input system owns. Headless mode changes the
 * devices, the audio output, the renderer settings and how links are opened.
 */
#include "engine/app/services.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/app/cursor.hpp"
#include "engine/app/links.hpp"
#include "engine/app/scene_loading.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/fx/fx_system.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/scripted_device.hpp"
#include "engine/input/sdl_device.hpp"
#include "engine/nav/system.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_options.hpp"
#include "engine/ui/ui_system.hpp"

namespace eng {

Result<Services> installServices(Engine& engine, const ServiceOptions& o) {
    Services out;
    // Input first: every later phase reads this frame's device state.
    auto& input = engine.addSystem(std::make_unique<InputSystem>());
    out.scripted = &input.addDevice(std::make_unique<ScriptedDevice>());
    // Stays null when headless, so callers must check it; the scripted device is there in both
    // modes.
    if (!o.headless) out.sdl = &input.addDevice(std::make_unique<SdlDevice>(o.width, o.height));
    engine.addSystem(std::make_unique<ui::UiSystem>());
    engine.addSystem(std::make_unique<PhysicsSystem>());
    engine.addSystem(std::make_unique<NavMeshSystem>(o.navCache));
    AnimationSystem::install(engine);
    FxSystem::install(engine);
    AudioSystem::install(engine, o.headless);

    render::RenderOptions ro;
    ro.headless = o.headless;
    ro.window.width = o.width;
    ro.window.height = o.height;
    ro.window.fullscreen = o.fullscreen;
    ro.window.api = o.gles ? render::GlApi::Es : render::GlApi::Core;
    ro.window.title = o.title;
    auto rs = render::createRenderSystem(ro);
    // On this early return the systems from input to audio are already in the engine, but
    // preferences and scene loading are not.
    if (!rs) return rs.status();
    engine.addSystem(std::move(rs.value()));
    engine.addSystem(std::make_unique<PreferencesSystem>());
    // SceneManager looks this system up for background loads and returns an already failed load
    // without it.
    engine.addSystem(std::make_unique<SceneLoading>(engine));
    Links::setHeadless(o.headless);
    // The cast gives null for any other backend, and the cursor then gets no window.
    if (auto* gl =
            dynamic_cast<render::GlRenderer*>(&engine.system<render::RenderSystem>()->backend()))
        Cursor::attachWindow(gl->window());
    return out;
}

} // namespace eng

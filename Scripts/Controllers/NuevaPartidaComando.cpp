// "--new-game": the first scene that holds the story starts as the main menu's new game leaves
// it, until the menus are built: ParteHistoria 0 and ComenzarHistoria. The opening cutscene is
// skipped by setting its finished flag, so the tavern part begins at once.
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"

#include "engine/app/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

#include <memory>

namespace {

class NuevaPartida : public eng::System {
public:
    void sceneLoaded(eng::Scene& escena) override {
        if (hecha_) return;
        StoryScript* story = escena.findFirst<StoryScript>();
        if (!story) return;
        hecha_ = true;
        if (story->StartCut) story->StartCut->CutsceneTerminada = true;
        story->ParteHistoria = 0;
        story->ComenzarHistoria();
        eng::Log::info("Nueva partida (--new-game)");
    }

private:
    bool hecha_ = false;
};

const bool registrada = [] {
    eng::addSwitch("new-game", "start the main scene as a new game, the opening skipped");
    eng::addInstaller([](eng::Engine& engine, const eng::AppOptions& opciones) {
        if (opciones.hasSwitch("new-game")) engine.addSystem(std::make_unique<NuevaPartida>());
    });
    return true;
}();

} // namespace

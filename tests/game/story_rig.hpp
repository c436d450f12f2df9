#pragma once
// The story on the real main scene (MainSceneRig) with the ways its tests drive it: a new
// game, a part started with the flags the parts before it leave, the player moved, and the
// notices and the line the story gave.
#include "main_scene_rig.hpp"

#include "fixtures/game/story_part.hpp"

#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"
#include "UI/MapaInteractivoScript.hpp"
#include "UI/RegistroScript.hpp"

#include <string>

namespace test {

class StoryRig : public MainSceneRig {
protected:
    StoryScript& s() { return *find<StoryScript>("story"); }
    MasterPlayer& master() { return *s().master; }
    MapaInteractivoScript& mapa() { return *s().mapa; }
    RegistroScript& registro() { return *s().registro; }

    /// What the main menu's new game leaves, the opening already over.
    void nuevaPartida() {
        step();
        s().StartCut->CutsceneTerminada = true;
        s().ParteHistoria = 0;
        s().ComenzarHistoria();
    }
    /// Starts the story in a part with the flags the parts before it leave, outdoors.
    void enParte(int parte) {
        step();
        PonerEnParte(s(), parte, 0);
    }
    void ir(float x, float z) {
        eng::GameObject& marca = engine->scene()->createObject("marca");
        marca.transform().setPosition({x, 60, z});
        master().Teletransportar(marca.transform());
    }
    /// Notices in the log, each ending in three line breaks.
    int avisos() {
        const std::string& t = registro().RegistroContenido;
        int n = 0;
        for (size_t i = t.find("<br><br><br>"); i != std::string::npos;
             i = t.find("<br><br><br>", i + 1))
            ++n;
        return n;
    }
    std::string caja() { return s().dialog->sentencia; }
};

} // namespace test

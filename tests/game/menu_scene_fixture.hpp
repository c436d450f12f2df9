#pragma once
// The main scene as the game starts it, in the main menu (tests/fixtures/game/main.json), with
// the preferences and save files in a folder of the test's own. A test states the preferences
// and whether a save exists in Preparar, which runs before the scene wakes.
#include "main_scene_fixture.hpp"

#include "Controllers/SaveController.hpp"
#include "UI/Menus/MainMenuScript.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/persist/storage_paths.hpp"
#include "engine/ui/text.hpp"

#include <filesystem>
#include <unistd.h>

namespace test {

class MenuSceneTest : public MainSceneTest {
protected:
    std::filesystem::path dir;
    MainMenuScript* menu = nullptr;
    SaveController* save = nullptr;

    explicit MenuSceneTest(const std::string& fixture = "main") : MainSceneTest({}, fixture) {}

    static eng::Preferences& prefs() { return eng::Preferences::shared(); }

    /// A later run in English: the language and "PrimeraVez" are stored.
    static void VezSiguiente() {
        prefs().setInt("idioma", 1);
        prefs().setInt("PrimeraVez", 1);
    }
    virtual void Preparar() { VezSiguiente(); }

    void SetUp() override {
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("ulb_menu_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::StoragePaths::setOverride(dir);
        eng::SaveFiles::forgetFiles();
        prefs().clear();
        ASSERT_TRUE(prefs().open(dir / "preferences.json").ok());
        eng::AudioListener::volume = 1;
        eng::AudioListener::pause = false;
        menu = rig.scene().findFirst<MainMenuScript>();
        save = rig.scene().findFirst<SaveController>();
        Preparar();
        rig.start();
        rig.useKeyboard(); // the keys count from here on
    }
    void TearDown() override {
        eng::Time::setTimeScale(1);
        eng::AudioListener::volume = 1;
        eng::AudioListener::pause = false;
        prefs().clear();
        std::filesystem::remove_all(dir);
    }

    /// Steps until `done` holds, at most `limit` seconds; the seconds it took.
    template <typename F> float Hasta(F done, float limit = 30) {
        int frames = 0;
        while (!done() && frames < int(limit * 60)) {
            step();
            ++frames;
        }
        return float(frames) / 60.f;
    }
    /// A key held for a frame, as a player's press is (a tap within one frame is never held).
    void Tecla(eng::Key k = eng::Key::Space) {
        device->press(k);
        step();
        device->release(k);
    }
    /// The opening up to the signs: a key at the prompt, then the move and the second after.
    void HastaCarteles() {
        Hasta([&] { return menu->PressAnyKey->gameObject().activeInHierarchy(); });
        Tecla();
        Hasta([&] { return menu->BotonesMenu[1]->activeInHierarchy(); });
    }
};

} // namespace test

// What the game adds to scripted runs, found in the scene it is given: the player's section
// of the state dump and the dialogue box's "wait until dialog-empty".
#include "main_scene_fixture.hpp"

#include "UI/DialogScript.hpp"

#include "engine/app/input_script.hpp"
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

namespace {

using test::MainSceneTest;

TEST_F(MainSceneTest, TheDumpReportsTheScenesPlayer) {
    step(5);
    eng::Json dump = eng::StateDump::snapshot(engine);
    ASSERT_TRUE(dump.contains("player")) << dump.dump();
    EXPECT_EQ(dump["player"]["Salud"], 5);
    EXPECT_EQ(dump["player"]["DondeEsta"], 1);
    EXPECT_EQ(dump["player"]["Slot"].size(), 4u);
    EXPECT_EQ(dump["saved"]["player"]["MasterPlayer"]["Salud"], 5);
}

TEST_F(MainSceneTest, DialogEmptyWaitsForTheScenesBoxToClear) {
    auto* box = find<DialogScript>("dialogBox");
    ASSERT_TRUE(box);
    step(5);
    auto script = eng::InputScript::parse("wait until dialog-empty\nkey down Space", "t.txt");
    ASSERT_TRUE(script.ok());
    auto frame = [&] {
        EXPECT_TRUE(script->advance(engine, *device).ok());
        step();
        return eng::Input::key(eng::Key::Space).held;
    };
    box->nuevoDialogo("Buenas noches", 1, 1, 1, 1, true);
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
    box->LimpiarDialogo();
    EXPECT_TRUE(frame());
}

} // namespace

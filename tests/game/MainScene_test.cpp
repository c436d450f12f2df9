// The main scene as data: it loads whole, the player stands in the tavern, walks, and the
// crosshair and prompt answer the note on the table.
#include "main_scene_fixture.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"
#include "answer_log.hpp"

#include "engine/persist/preferences.hpp"
#include "engine/render/render_system.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

using test::MainSceneTest;

TEST_F(MainSceneTest, PlayerStandsInTheTavernAndWalks) {
    step(30);
    eng::Vec3 start = player().transform().position();
    EXPECT_NEAR(start.x, 2398, 0.05f);
    EXPECT_NEAR(start.y, 60, 0.15f) << "on the tavern floor";
    EXPECT_EQ(find<MasterPlayer>("player")->DondeEsta, 1);
    device->tap(eng::Key::W); // leave the touch scheme of a fresh start
    step();
    device->press(eng::Key::D); // strafe: the note's table stands straight ahead
    step(30);
    device->release(eng::Key::D);
    step(5);
    EXPECT_LT(player().transform().position().z, start.z - 0.5f) << "right of +x is -z";
    EXPECT_NEAR(player().transform().position().y, 60, 0.15f);
}

TEST_F(MainSceneTest, TheChainedGateWaitsForThePartThreeAndTheBrokenBoatLies) {
    step();
    eng::Scene& scene = *engine.scene();
    ASSERT_NE(scene.findById("cm.porton"), nullptr);
    EXPECT_FALSE(scene.findById("cm.porton")->activeSelf());
    EXPECT_FALSE(scene.findById("candadoOverlay")->activeSelf());
    EXPECT_FALSE(scene.findById("clavosOverlay")->activeSelf());
    EXPECT_TRUE(scene.findById("repararBarco")->activeSelf());
}

TEST_F(MainSceneTest, CrosshairAndPromptAnswerTheNote) {
    auto* ray = find<PlayerRaycast>("ray");
    auto* info = find<eng::ui::Text>("infoText");
    auto* cross = find<eng::ui::Image>("crosshair");
    ASSERT_TRUE(ray && info && cross);
    step(10);
    device->tap(eng::Key::W);
    step();
    EXPECT_EQ(cross->sprite.name, "crosshair/0");
    EXPECT_EQ(info->text, "");
    device->press(eng::Key::W); // up to the table
    step(70);
    device->release(eng::Key::W);
    step(20);
    for (int i = 0; i < 40 && cross->sprite.name != "crosshair/6"; ++i) {
        device->moveMouse({0, -6}); // look down, a little at a time
        step();
    }
    EXPECT_EQ(cross->sprite.name, "crosshair/6");
    EXPECT_EQ(info->text, "Press <sprite=0> to read this");
    for (int i = 0; i < 60; ++i) {
        device->moveMouse({0, 12}); // and up again, off the note
        step();
    }
    EXPECT_EQ(cross->sprite.name, "crosshair/0");
    EXPECT_EQ(info->text, "");
}

TEST_F(MainSceneTest, DialogueLineAndTwoAnswersShowOnThePlayCanvas) {
    step(2);
    auto* dialog = find<DialogScript>("dialogBox");
    auto* answers = find<DecisionesScript>("decisiones");
    ASSERT_TRUE(dialog && answers);
    dialog->nuevoDialogo("Good evening. What brings you here?", 1, 0.8f, 0.4f, 1, true);
    auto* log = engine.scene()->createObject("Conversation").addComponent<test::AnswerLog>();
    answers->Nuevas2Decisiones(eng::Call(log, &test::AnswerLog::Elegir, 1),
                               eng::Call(log, &test::AnswerLog::Elegir, 2), "A room for the night",
                               "Only a drink", 0.5f);
    step(90);
    EXPECT_EQ(dialog->dialogText->text, "<color=#FFCC66>Good evening. What brings you here?");
    EXPECT_TRUE(answers->Decision1->activeInHierarchy());
    EXPECT_TRUE(answers->Decision2->activeInHierarchy());
    EXPECT_FALSE(answers->Decision3->activeInHierarchy());
    EXPECT_EQ(answers->txt2->text, "Only a drink");
    EXPECT_GE(answers->txt1->color.a, 1.f);
    answers->btn1->press();
    EXPECT_EQ(log->chosen, std::vector<int>{1});
}

// Every item placed in the world (an object with an item component), its parts and add-ons:
// each object or component reference the classes declare is set, the optional ones too.
TEST_F(MainSceneTest, EveryPlacedItemsReferencesAreSet) {
    std::vector<std::string> empty;
    auto check = [&](const eng::GameObject& item, const eng::GameObject& part) {
        for (const auto& c : part.components()) {
            const eng::ClassInfo& info = c->classInfo();
            for (const eng::FieldInfo& f : info.fields) {
                bool single =
                    f.type == eng::FieldType::ObjectRef || f.type == eng::FieldType::ComponentRef;
                if (!single || !f.isEmpty || !f.isEmpty(*c)) continue;
                empty.push_back(item.id() + ": " + info.name + "." + f.name);
            }
        }
    };
    int items = 0;
    for (eng::GameObject* g : engine.scene()->allObjects()) {
        if (!g->get<ObjetoScript>()) continue;
        ++items;
        std::vector<const eng::GameObject*> parts = {g};
        for (size_t i = 0; i < parts.size(); ++i) {
            check(*g, *parts[i]);
            for (eng::Transform* t : parts[i]->transform().children())
                parts.push_back(&t->gameObject());
        }
    }
    EXPECT_GT(items, 40) << "the placed items were found";
    EXPECT_TRUE(empty.empty()) << testing::PrintToString(empty);
}

// A carried item hangs from InvPoint under the camera: held, it must sit out by the hand, not
// against the eye, where the near plane cuts it into a band across the view.
TEST_F(MainSceneTest, HeldItemsSitByTheHandClearOfTheEye) {
    const eng::Vec3 invPoint = engine.scene()->findById("invPoint")->transform().localPosition();
    std::vector<std::string> close;
    for (eng::GameObject* g : engine.scene()->allObjects())
        if (auto* item = g->get<ObjetoScript>())
            if (glm::length(invPoint + item->NewObjPos) < 0.25f) close.push_back(g->id());
    EXPECT_TRUE(close.empty()) << testing::PrintToString(close);
}

} // namespace

namespace {

eng::render::RenderSettings settingsWithBrightness(float brillo) {
    eng::Preferences::shared().clear();
    eng::Preferences::shared().setFloat("brillo", brillo);
    test::GameScene main("main");
    main.start();
    eng::render::RenderSettings s = main.engine.system<eng::render::RenderSystem>()->settings();
    eng::Preferences::shared().clear();
    return s;
}

} // namespace

TEST(MainSceneStart, StoredBrightnessAndTheFogTintedSkySurviveTheWorldWaking) {
    eng::render::RenderSettings normal = settingsWithBrightness(0.5f);
    eng::render::RenderSettings bright = settingsWithBrightness(1.f);
    // Brightness 1 lifts the ambient by 0.15 on every channel over brightness 0.5.
    EXPECT_NEAR(bright.ambient.r - normal.ambient.r, 0.15f, 1e-4f);
    EXPECT_NEAR(bright.ambient.b - normal.ambient.b, 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(bright.skyTint.r, bright.fogColor.r) << "the sky takes the fog colour";
    EXPECT_FLOAT_EQ(bright.skyTint.b, bright.fogColor.b);
}

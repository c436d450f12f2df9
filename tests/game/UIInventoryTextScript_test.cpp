/*
 * Checks the notice that slides in when an item is taken in hand, by reading its text, its alpha
 * and its x position at chosen moments. ActualizarTexto sets the text and restarts tiempo from 0,
 * and the passing of game time then moves and fades the notice. Empty hands must leave it
 * untouched, and an item without texts must be logged.
 */
#include "fixtures/game/player_scene.hpp"

#include "Objetos e Inventario/ObjetoScript.hpp"
#include "UI/UIInventoryTextScript.hpp"

#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

namespace {

class EquipNoticeTest : public ::testing::Test {
protected:
    test::PlayerScene rig{"screen"};
    UIInventoryTextScript* notice = &rig.get<UIInventoryTextScript>("invTexto");

    void SetUp() override { rig.start(); }
    float alpha() const { return notice->texto->color.a; }
    float x() const { return notice->rect->anchoredPosition().x; }
};

TEST_F(EquipNoticeTest, SlidesInStaysTwoSecondsAndSlidesOut) {
    for (const char* id : {"piedra", "lampara"})
        rig.get<ObjetoScript>(id).GoToTheInv(rig.inv->SlotVacio());
    rig.inv->ActiveSlot = 2;
    rig.inv->ActualizarSlot(); // taking the lamp in hand gives the notice
    // The number is the active slot counted from 1, so the second item carried shows as 2.
    EXPECT_EQ(notice->texto->text, "2. lampara");
    EXPECT_FLOAT_EQ(notice->tiempo, 0);
    const float hidden = notice->hiddenPos.x, shown = notice->normalPos.x;
    struct Mark {
        float seconds; // game time since the notice
        float alpha;
    };
    // Half a second in, held until 2 seconds, half a second out: 0.25 s is halfway in and 2.25 s
    // halfway out, both with alpha 0.5.
    const Mark marks[] = {{0.25f, 0.5f}, {0.5f, 1}, {1.9f, 1}, {2.25f, 0.5f}, {2.5f, 0}, {4, 0}};
    float t = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.seconds);
        rig.seconds(m.seconds - t);
        t = m.seconds;
        // Clamped because the raw alpha may lie outside 0 to 1 at the ends of the fade.
        EXPECT_NEAR(std::clamp(alpha(), 0.f, 1.f), m.alpha, 0.04f);
        // The slide follows the fade: at alpha 0.5 the notice is midway between its hidden and its
        // shown place.
        EXPECT_NEAR(x(), hidden + (shown - hidden) * m.alpha, std::abs(shown - hidden) * 0.04f);
    }

    // Stopped time holds the notice where it is.
    notice->ActualizarTexto();
    rig.seconds(0.25f);
    // Stopped a quarter of a second in, while the notice is still moving, so a timer that ignored
    // the time scale would show.
    eng::Time::setTimeScale(0);
    float held = alpha();
    rig.seconds(1);
    EXPECT_FLOAT_EQ(alpha(), held);
    eng::Time::setTimeScale(1);
}

TEST_F(EquipNoticeTest, EmptyHandsShowNothingAndAnItemWithoutTextsIsLogged) {
    notice->texto->text = "old";
    notice->ActualizarTexto();
    EXPECT_EQ(notice->texto->text, "old");
    // At 4 seconds or more the notice is long over, so a call with empty hands has not restarted
    // it.
    EXPECT_GE(notice->tiempo, 4);

    std::vector<std::string> logged;
    auto old = eng::Log::setSink([&](eng::LogLevel, const std::string& l) { logged.push_back(l); });
    rig.get<ObjetoScript>("piedra").GoToTheInv(0);
    eng::GameObject& nada = rig.make("Nada"); // carried, with no texts at all
    rig.inv->Slot[1] = &nada;
    rig.inv->currentObj = &nada;
    notice->ActualizarTexto();
    eng::Log::setSink(old);
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Error, el objeto: Nada no pudo generar correctamente los textos"),
              logged.end());
    EXPECT_FLOAT_EQ(notice->tiempo, 0) << "the notice still shows";
}

} // namespace

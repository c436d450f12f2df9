/*
 * Sets the player's Salud in a loaded player scene, calls InicializarEstado and checks the image
 * colour and the markup text the panel builds. The panel is not expected to refresh by itself:
 * each change of health, colour or language is followed by a new call before the checks.
 */
#include "fixtures/game/player_scene.hpp"

#include "UI/UIEstado.hpp"

#include "engine/ui/image.hpp"

#include <gtest/gtest.h>

namespace {

TEST(UIEstado, HealthPicksColourAndWord) {
    test::PlayerScene rig{"screen"};
    rig.start();
    UIEstado& estado = rig.get<UIEstado>("estadoPanel");
    struct Case {
        int salud;
        eng::Color UIEstado::*color;
        const char* word;
    };
    // Values outside 0 to 5 count as bad on both sides, so 6 gives Bad and not OK.
    const Case cases[] = {
        {5, &UIEstado::colorBien, "OK"},         {4, &UIEstado::colorBien, "OK"},
        {3, &UIEstado::colorRegular, "Regular"}, {2, &UIEstado::colorRegular, "Regular"},
        {1, &UIEstado::colorMal, "Bad"},         {0, &UIEstado::colorMal, "Bad"},
        {-1, &UIEstado::colorMal, "Bad"},        {6, &UIEstado::colorMal, "Bad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salud);
        rig.master->Salud = c.salud;
        estado.InicializarEstado();
        const eng::Color& want = estado.*c.color;
        EXPECT_EQ(estado.ViñetaEstado->get<eng::ui::Image>()->color, want);
        const std::string& text = estado.estadoTexto->text;
        // The word closes the text, after the name and the colour tags, so comparing the tail is
        // enough.
        EXPECT_EQ(text.substr(text.size() - std::string(c.word).size()), c.word);
    }
    // The text must carry the panel's own colour in hex: 0.5 of 255 is 127.5, rounded up to 128,
    // hence #FF0080.
    estado.colorMal = {1, 0, 0.5f, 1};
    rig.master->Salud = 1;
    estado.InicializarEstado();
    EXPECT_EQ(estado.estadoTexto->text, "<color=yellow><size=+7>" + estado.NombrePersonaje +
                                            "<br><br><size=-2>Health Status:<br><size=+10>"
                                            "<color=#FF0080>Bad");
    rig.lang->LangIndex = 0;
    estado.InicializarEstado();
    EXPECT_NE(estado.estadoTexto->text.find("Estado de salud:"), std::string::npos);
    EXPECT_EQ(estado.estado3, "Mal");
}

} // namespace

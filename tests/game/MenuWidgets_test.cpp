// The menu widgets: the highlight protocol of the buttons and signs, the growing label on real
// time, the shrinking long text, the sign's light, the size copier, the link and the video.
#include "fixtures/game/game_scene.hpp"

#include "UI/Menus/AbrirURL.hpp"
#include "UI/Menus/BotonAnimacion2Script.hpp"
#include "UI/Menus/BotonCartelesAnimacionScript.hpp"
#include "UI/Menus/InterpoladorLuzCarteles.hpp"
#include "UI/Menus/TextLinesResize.hpp"
#include "UI/Menus/UISizeCopier.hpp"
#include "UI/Menus/VideoPlayerScript.hpp"

#include "engine/app/links.hpp"
#include "engine/core/time.hpp"
#include "engine/fx/video_player.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

class MenuWidgets : public ::testing::Test {
protected:
    test::GameScene rig{"menu_widgets"};
    // The handlers are called directly, without an event system, so one default event of each kind
    // serves every call.
    eng::ui::PointerEventData puntero;
    eng::ui::BaseEventData seleccion;

    void SetUp() override { rig.start(); }
    template <typename T> T& get(const char* id) { return rig.get<T>(id); }
};

/// One step of the highlight protocol as the event system delivers it.
enum class Ev { Enter, Exit, Select, Deselect, Press, Lock, Unlock };

// Both highlight objects must follow a latch, animado, that is taken on entry and released on
// exit. A press hides the highlight but keeps the latch, so only leaving and entering again brings
// it back. The latch is also taken while the button is locked, which is why the first entry after
// unlocking does nothing.
TEST_F(MenuWidgets, ASignHighlightsOncePerEntryDropsItAtThePressAndOnlyWhileItTakesRays) {
    auto& cartel = get<BotonCartelesAnimacionScript>("cartel");
    auto& boton = get<eng::ui::Button>("cartel");
    auto& img = get<eng::ui::Image>("cartel");
    eng::GameObject& resalte = rig.obj("resalte");
    eng::GameObject& extra = rig.obj("resalteExtra");
    struct Case {
        const char* name;
        std::vector<Ev> pasos;
        bool resaltado;
    } cases[] = {
        {"hover", {Ev::Enter}, true},
        {"hover and leave", {Ev::Enter, Ev::Exit}, false},
        {"selected by the pad", {Ev::Select}, true},
        {"pointer enters while selected: no second highlight to undo",
         {Ev::Select, Ev::Enter, Ev::Deselect},
         false},
        {"pressed: gone at the press", {Ev::Enter, Ev::Press}, false},
        {"pressed and still over it: not back by moving on it",
         {Ev::Enter, Ev::Press, Ev::Enter},
         false},
        {"pressed, left and entered again", {Ev::Enter, Ev::Press, Ev::Exit, Ev::Enter}, true},
        {"not interactable: no highlight on hover", {Ev::Lock, Ev::Enter}, false},
        {"locked while highlighted: it stays", {Ev::Enter, Ev::Lock, Ev::Exit}, true},
        {"latched while locked: the first entry once unlocked does nothing",
         {Ev::Lock, Ev::Enter, Ev::Unlock, Ev::Enter},
         false},
    };
    for (const Case& c : cases) {
        // A case can leave the button locked, the latch taken or the highlight on, so all of it is
        // reset before the next one.
        boton.interactable = true;
        img.raycastTarget = true;
        cartel.animado = false;
        resalte.SetActive(false);
        extra.SetActive(false);
        for (Ev e : c.pasos) {
            switch (e) {
            case Ev::Enter:
                cartel.OnPointerEnter(puntero);
                break;
            case Ev::Exit:
                cartel.OnPointerExit(puntero);
                break;
            case Ev::Select:
                cartel.OnSelect(seleccion);
                break;
            case Ev::Deselect:
                cartel.OnDeselect(seleccion);
                break;
            case Ev::Press:
                cartel.OnPointerDown(puntero);
                break;
            case Ev::Lock:
                // Only the flag changes and no handler runs, so a highlight that is already on
                // stays on. The later exit is ignored while the button is locked.
                boton.interactable = false;
                break;
            case Ev::Unlock:
                boton.interactable = true;
                break;
            }
        }
        EXPECT_EQ(resalte.activeSelf(), c.resaltado) << c.name;
        EXPECT_EQ(extra.activeSelf(), c.resaltado) << c.name;
    }
    // An image that lets rays through gates it the same way as a locked button.
    cartel.animado = false;
    // The last case ends with the button unlocked, so the image's ray flag alone decides the
    // result here.
    img.raycastTarget = false;
    cartel.OnPointerEnter(puntero);
    EXPECT_FALSE(resalte.activeSelf());
}

TEST_F(MenuWidgets, TheLabelGrowsRedAndThickensOnRealTimeWhileTheGameIsPaused) {
    auto& boton = get<BotonAnimacion2Script>("boton");
    auto& texto = get<eng::ui::Text>("botonTexto");
    rig.step(); // at rest
    const eng::Color original{0.2f, 0.4f, 0.6f, 1};
    EXPECT_EQ(texto.color, original);
    EXPECT_FLOAT_EQ(texto.faceDilate, 0);

    // With the game clock stopped, any movement of the label has to come from real time.
    eng::Time::setTimeScale(0);
    boton.OnPointerEnter(puntero);
    rig.step(); // the first step already moves it
    EXPECT_GT(texto.transform().localScale().x, 1.f);
    // The dilation dips below zero at the start of the animation and is back at 0 when it ends, so
    // the checks at both ends see 0.
    EXPECT_LT(texto.faceDilate, 0.f);
    rig.seconds(0.1f);
    // The scale goes from 1 to 1.25 in 0.2 s, so after 0.1 s it is about 1.125. The tolerance
    // covers the extra frame stepped before.
    EXPECT_NEAR(texto.transform().localScale().x, 1.125f, 0.03f) << "half way after 0.1 s";
    // 0.25 s and a frame have passed in total, so the animation is complete and the values can be
    // compared exactly.
    rig.seconds(0.15f);
    EXPECT_EQ(texto.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(texto.transform().localScale().x, BotonAnimacion2Script::EscalaResaltada);
    EXPECT_FLOAT_EQ(texto.faceDilate, 0);

    // A click drops it at once, at the next frame, and keeps the latch.
    boton.OnPointerClick(puntero);
    rig.step();
    EXPECT_EQ(texto.color, original);
    EXPECT_FLOAT_EQ(texto.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(texto.faceDilate, 0);
    // State 2 is the one that returns the label to rest. The latch stays taken, as the pointer is
    // still on the button.
    EXPECT_EQ(boton.AnimacionState, 2);
    EXPECT_TRUE(boton.animado);
    // The time scale is static and this fixture has no TearDown, so the test restores it itself.
    eng::Time::setTimeScale(1);
}

TEST_F(MenuWidgets, AHighlightBegunAgainBeforeTheSnapBackGoesOnFromItsProgress) {
    auto& boton = get<BotonAnimacion2Script>("boton");
    auto& texto = get<eng::ui::Text>("botonTexto");
    rig.step();
    boton.OnPointerEnter(puntero);
    rig.seconds(0.1f);
    // Kept to tell going on from starting over: a restart would give a progress below this after
    // one frame.
    const float medio = boton.AnimacionProgress;
    boton.OnPointerExit(puntero);
    boton.OnPointerEnter(puntero); // within the same frame: state 1 again before the reset
    rig.step();
    EXPECT_GT(boton.AnimacionProgress, medio);
    // Re-enabling the component returns the label to rest at the next frame.
    rig.obj("boton").SetActive(false);
    rig.obj("boton").SetActive(true);
    // The reset happens in the frame update and not in the enabling itself, so a step is needed
    // before checking.
    rig.step();
    EXPECT_FLOAT_EQ(boton.AnimacionProgress, 0);
    EXPECT_FLOAT_EQ(texto.transform().localScale().x, 1);
}

TEST_F(MenuWidgets, ALongTextIsTwelvePointsSmallerFrom116Characters) {
    auto& texto = get<eng::ui::Text>("largo");
    struct Case {
        size_t largo;
        float tamano;
    } cases[] = {{0, 40}, {115, 40}, {116, 28}, {300, 28}, {20, 40}};
    // 116 characters and 300 both give 40 - 12 = 28, so the cut is made once and does not add up
    // from case to case. The short text at the end shows that the full size comes back.
    for (const Case& c : cases) {
        texto.text = std::string(c.largo, 'a');
        rig.step();
        EXPECT_FLOAT_EQ(texto.fontSize, c.tamano) << c.largo << " characters";
    }
    // Markup does not count: 110 letters in a colour tag are short.
    texto.text = "<color=#FF0000>" + std::string(110, 'a') + "</color>";
    // With its tags the string has 15 + 110 + 8 = 133 characters, over the limit, so it keeps its
    // size only if the markup is left out of the count.
    rig.step();
    EXPECT_FLOAT_EQ(texto.fontSize, 40);
}

TEST_F(MenuWidgets, TheSignLightFadesInAndOutIn0_2sAndResetsAtOnce) {
    auto& luz = get<InterpoladorLuzCarteles>("cartel");
    auto& light = get<eng::render::Light>("luz");
    EXPECT_TRUE(rig.obj("luz").activeSelf()) << "the light's object is switched on";
    // The intensity set in the scene, 2.5, is remembered at the start as the maximum, and the
    // light itself is put to 0.
    EXPECT_FLOAT_EQ(luz.luzMaxima, 2.5f);
    EXPECT_FLOAT_EQ(light.intensity, 0);
    luz.NuevoEstadoLuz(1);
    // Six frames are half of the 0.2 s fade, so the light is near 2.5 / 2 = 1.25.
    rig.step(6); // 0.1 s
    EXPECT_NEAR(light.intensity, 1.25f, 0.05f);
    // 18 frames in all, or 0.3 s, are well past the end, so this also shows that the light does
    // not go above its maximum.
    rig.step(12);
    EXPECT_FLOAT_EQ(light.intensity, 2.5f) << "held at the scene's intensity";
    luz.NuevoEstadoLuz(0);
    rig.step(6);
    EXPECT_LT(light.intensity, 2.5f);
    EXPECT_GT(light.intensity, 1.f);
    rig.step(8); // the progress may overshoot 1 by a step, so 0.2 s and a frame or two
    EXPECT_FLOAT_EQ(light.intensity, 0);
    luz.NuevoEstadoLuz(1);
    rig.step(3);
    // Called in the middle of a fade: the light must be 0 before any frame runs, and the steps
    // below show that the fade does not resume.
    luz.ResetLuz();
    EXPECT_FLOAT_EQ(light.intensity, 0);
    EXPECT_EQ(luz.estadoLuz, 0);
    EXPECT_FLOAT_EQ(luz.ProgresoLuz, 0);
    rig.step(5);
    EXPECT_FLOAT_EQ(light.intensity, 0);
    // Another state changes nothing.
    luz.NuevoEstadoLuz(1);
    rig.step(3);
    // The light is still rising here, at about a quarter of the way. With state 7 it stays at that
    // value, so the fade halts where it is instead of finishing.
    const float antes = light.intensity;
    luz.NuevoEstadoLuz(7);
    rig.step(3);
    EXPECT_FLOAT_EQ(light.intensity, antes);
}

TEST_F(MenuWidgets, TheSizeCopierAddsItsOffsetExceptToAZeroSource) {
    auto& copia = get<UISizeCopier>("copia");
    auto& fuente = get<eng::ui::RectTransform>("fuente");
    auto& propia = get<eng::ui::RectTransform>("copia");
    struct Case {
        bool alto, ancho;
        eng::Vec2 fuente, esperado;
    } cases[] = {
        {true, false, {120, 80}, {50, 90}}, {false, true, {120, 80}, {130, 60}},
        {true, true, {120, 80}, {130, 90}}, {true, true, {0, 0}, {0, 0}},
        {true, true, {0, 30}, {0, 40}},     {false, false, {0, 0}, {50, 60}},
    };
    // The offset is 10 on each copied side, so 120 by 80 gives 130 by 90. A side of 0 stays 0 on
    // its own: 0 by 30 gives 0 by 40. A side that isn't copied keeps its 50 or 60, which is why
    // the size is set anew for each case.
    for (const Case& c : cases) {
        propia.setSize({50, 60});
        fuente.setSize(c.fuente);
        copia.copyHeight = c.alto;
        copia.copyWidth = c.ancho;
        rig.step();
        EXPECT_EQ(propia.size(), c.esperado) << "height " << c.alto << " width " << c.ancho
                                             << " source " << c.fuente.x << "x" << c.fuente.y;
    }
}

TEST_F(MenuWidgets, TheLinkButtonOpensItsLink) {
    std::vector<std::string> abiertos;
    // Headless mode is switched off so that the launcher is called at all. The one set below only
    // records the last argument, the link, and starts nothing.
    eng::Links::setHeadless(false);
    eng::Links::setLauncher([&](const std::vector<std::string>& argv) {
        abiertos.push_back(argv.back());
        return eng::Status::Ok();
    });
    get<AbrirURL>("enlace").OpenURL();
    // The launcher holds a reference to the local list and is static, so it must be removed before
    // the test ends.
    eng::Links::setLauncher({});
    eng::Links::setHeadless(true);
    EXPECT_EQ(abiertos, std::vector<std::string>{"https://example.org/ulbrenteza/chat"});
}

TEST_F(MenuWidgets, AVideoStepsOneFramePerFrameLoopsOrStopsAndHides) {
    auto& script = get<VideoPlayerScript>("video");
    auto& vp = get<eng::VideoPlayer>("video");
    const int64_t cuadros = vp.frameCount();
    // The checks below need a clip that really has several frames, so a shorter one stops the test
    // here.
    ASSERT_GT(cuadros, 2);

    script.NuevoVideo(vp.clip, true);
    rig.step(2);
    EXPECT_TRUE(vp.isPlaying());
    // Measured after two frames, once playback is under way, so that only the difference of five
    // counts and not the delay at the start.
    const int64_t primero = vp.frame();
    rig.step(5);
    EXPECT_EQ(vp.frame(), primero + 5) << "one video frame per rendered frame";
    // More frames than the clip has, so it must have wrapped round at least once. The frame number
    // then has to be below the count again.
    rig.step(int(cuadros) + 10);
    EXPECT_TRUE(rig.obj("video").activeSelf()) << "a looping clip never ends by itself";
    EXPECT_LT(vp.frame(), cuadros);

    // Switching the object off and on ends the looping playback before the clip is started again
    // without a loop.
    rig.obj("video").SetActive(false);
    rig.obj("video").SetActive(true);
    script.NuevoVideo(vp.clip, false);
    // Its counter reaches the frame count after that many frames, and it hides the frame after.
    rig.step(int(cuadros) + 1);
    EXPECT_TRUE(rig.obj("video").activeSelf());
    // The frame in which it hides falls within these two steps, so the test does not depend on the
    // exact one.
    rig.step(2);
    EXPECT_FALSE(rig.obj("video").activeSelf());
    EXPECT_FALSE(vp.isPlaying());
}

} // namespace

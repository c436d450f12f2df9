// The main menu on the real main scene: the "Reint" shortcut, the opening on a first and a
// later run, the volume ramp, the camera, the transitions to the screens and back, and the
// hand-over to play.
#include "menu_scene_fixture.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/Menus/CambiarIdiomaScript.hpp"
#include "UI/Menus/InterpoladorLuzCarteles.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

using test::MenuSceneTest;

// Reads the render system's live settings, so the tests see the fog distance in force at that
// moment and not a value the menu has stored.
float Niebla() {
    return eng::render::RenderSystem::current()->settings().fogEnd;
}

// The position is local, the same space as the poses the menu keeps (CamPosPrincipal, MenucamPos1
// and so on), so the two compare directly.
eng::Vec3 Pos(const MainMenuScript& m) {
    return m.MenuCam->transform().localPosition();
}

// A distance is never negative, so nearness to 0 acts as an upper bound: the two points may lie at
// most 0.01 apart, in whatever direction.
void Cerca(const eng::Vec3& a, const eng::Vec3& b, const char* que) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, 0.01f) << que;
}

// ---- the shortcut ---------------------------------------------------------------------

struct Reint {
    const char* name;
    bool primeraVez; // no "PrimeraVez" stored yet
    int reint;       // -1: no key
    bool hayGuardado;
};

// One row of the table per run. The menu acts on these values while it starts, so they have to be
// stored in Preparar; the test body comes too late to set them and just reads the outcome.
class MainMenuReint : public MenuSceneTest, public ::testing::WithParamInterface<Reint> {
protected:
    void Preparar() override {
        prefs().setInt("idioma", 1);
        // A first run is marked by the key being absent, not by a stored 0, so a first-run row
        // writes nothing here.
        if (!GetParam().primeraVez) prefs().setInt("PrimeraVez", 1);
        if (GetParam().reint >= 0) prefs().setInt("Reint", GetParam().reint);
        HaySave(GetParam().hayGuardado);
    }
};

TEST_P(MainMenuReint, LoadsAtOnceOnlyWithASaveAndOtherwiseShowsTheMenu) {
    const Reint& c = GetParam();
    // Both conditions are needed. In the row Reint1SaveDeletedSince the key is 1 but the save is
    // gone, so carga is false, no load is recorded and the menu must show as usual.
    const bool carga = c.reint == 1 && c.hayGuardado;
    // The load runs inside the menu's start, before any frame of the menu.
    EXPECT_EQ(save->cargas, carga ? std::vector<float>{-1} : std::vector<float>{});
    EXPECT_EQ(menu->gameObject().activeSelf(), !carga);
    EXPECT_EQ(menu->MenuCam->activeSelf(), !carga) << "no menu camera on the shortcut";
    // On the shortcut the menu must not freeze the player, because play begins at once. In the
    // other rows canMove is false, as the menu holds the player still.
    EXPECT_EQ(find<MasterPlayer>("player")->move->canMove, carga) << "the player is left as is";
    EXPECT_EQ(prefs().getInt("PrimeraVez", 0), 1) << "written in every case";
    // The menu's own flag keeps what was true before the key was written: on a first run the
    // stored value is already 1 while primeraVez is still true.
    EXPECT_EQ(menu->primeraVez, c.primeraVez);
    if (c.reint == 1) {
        // Written back to 0 and already on disk.
        EXPECT_EQ(prefs().getInt("Reint", -1), 0);
        // A second store opened on the same file sees just what has been saved. Asking prefs()
        // again would pass even if the 0 were still in memory alone. The default of -1 makes a
        // missing key fail too.
        eng::Preferences disco;
        ASSERT_TRUE(disco.open(dir / "preferences.json").ok());
        EXPECT_EQ(disco.getInt("Reint", -1), 0);
    }
    // Half a second of further frames would expose a load repeated from a later update.
    step(30);
    EXPECT_EQ(save->cargas.size(), carga ? 1u : 0u) << "loaded once";
}

INSTANTIATE_TEST_SUITE_P(Tabla, MainMenuReint,
                         ::testing::Values(Reint{"Reint1WithSave", false, 1, true},
                                           Reint{"Reint1WithSaveOnAFirstRun", true, 1, true},
                                           Reint{"Reint1SaveDeletedSince", false, 1, false},
                                           Reint{"Reint0WithSave", false, 0, true},
                                           Reint{"NoKey", false, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the opening ----------------------------------------------------------------------

class MainMenu : public MenuSceneTest {};

// Follows one opening in order, so each wait starts where the one before it ended. Frames run at
// 60 a second, and Hasta steps until its condition holds and returns the seconds that took.
TEST_F(MainMenu, ALaterRunFadesInRampsTheVolumeShowsTheLogoAndWaitsForAKey) {
    MasterPlayer& master = *find<MasterPlayer>("player");
    BlackscreenScript& black = *find<BlackscreenScript>("blackscreen");
    // At once: the player frozen and hidden, the menu view on, black, silent, fog at 12 m.
    EXPECT_FALSE(master.move->canMove);
    EXPECT_FALSE(master.puedePausar);
    EXPECT_FALSE(master.puedeVerInventario);
    EXPECT_FALSE(master.MainCamera->get<eng::render::Camera>()->enabled());
    EXPECT_FALSE(menu->PlayerCanvas->activeSelf());
    EXPECT_TRUE(menu->MenuCam->activeInHierarchy());
    EXPECT_TRUE(menu->MenuCanvas->activeInHierarchy());
    EXPECT_TRUE(menu->Carteles->activeInHierarchy());
    EXPECT_TRUE(menu->MenuPostProcess->activeSelf());
    EXPECT_FALSE(menu->PlayerPostProcess->activeSelf());
    EXPECT_EQ(menu->MenuCamAnim->currentStateName(), "Quieto");
    EXPECT_FLOAT_EQ(black.Black->color.a, 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0);
    EXPECT_FLOAT_EQ(Niebla(), MainMenuScript::NieblaMenu);
    EXPECT_EQ(menu->MenuCamState, 0);

    // 1 s later the fade from black starts; the volume is back about 1 s after that.
    step(58);
    // 58 frames are about 0.97 s, just short of the 1 s wait, so the fade must not have begun. The
    // next wait therefore covers the last two frames as well as the ramp of 1 s, which the
    // tolerance of 0.1 absorbs.
    EXPECT_NE(black.BlackState, 2);
    const float hastaSonido = Hasta([] { return eng::AudioListener::volume >= 1; });
    EXPECT_EQ(black.BlackState, 2);
    EXPECT_NEAR(hastaSonido, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 1);

    // No picker and no notices: the logo fades in over 1 s, 2 s later the prompt.
    const float hastaPrompt =
        Hasta([&] { return menu->PressAnyKey->gameObject().activeInHierarchy(); });
    // Counted from the moment the volume is full: 0.5 s still to wait, 1 s of logo fade and 2 s of
    // pause make 3.5 s.
    EXPECT_NEAR(hastaPrompt, 0.5f + 1 + 2, 0.1f);
    EXPECT_FALSE(menu->IdiomaScript->gameObject().activeInHierarchy());
    EXPECT_EQ(menu->Aviso1->currentStateName(), "Oculto");
    // The conditional turns "at least 1" into an exact comparison, so an alpha that ends slightly
    // above 1 also passes.
    EXPECT_FLOAT_EQ(menu->Logo->color.a >= 1 ? 1 : 0, 1);
    EXPECT_FALSE(menu->TextosCarteles[0]->enabled()) << "the signs stand unlabelled";
    EXPECT_EQ(menu->TextosCarteles[0]->text, "New Game");

    // The key counts in the frame the prompt shows; the menu goes on the frame after.
    Tecla();
    step();
    EXPECT_EQ(menu->MenuCamState, 1);
    EXPECT_TRUE(menu->TextosCarteles[0]->enabled());
    EXPECT_FALSE(menu->PressAnyKey->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(menu->Logo->color.a, 0);
    EXPECT_FALSE(menu->BotonesMenu[1]->activeSelf());
    // Button 1 stands in for the whole row while waiting; the loop below then checks that the
    // others came on with it.
    const float hastaCarteles = Hasta([&] { return menu->BotonesMenu[1]->activeSelf(); });
    EXPECT_NEAR(hastaCarteles, 1, 0.05f);
    for (eng::GameObject* b : menu->BotonesMenu)
        EXPECT_TRUE(b->activeSelf()) << b->name();
    // The camera ride and the wait for the signs both take 1 s from the key, so the view must be
    // in place by the time the signs can be used.
    Cerca(Pos(*menu), menu->CamPosPrincipal, "the main view");
}

TEST_F(MainMenu, AKeyBeforeThePromptDoesNothing) {
    // Picks a moment when the logo is partly faded in and the prompt is still to come. The early
    // key must be dropped and not remembered, which is why the state is checked again 30 frames
    // after the prompt appears.
    Hasta([&] { return menu->Logo->color.a > 0.3f; });
    Tecla();
    step(5);
    EXPECT_EQ(menu->MenuCamState, 0);
    Hasta([&] { return menu->PressAnyKey->gameObject().activeInHierarchy(); });
    step(30);
    EXPECT_EQ(menu->MenuCamState, 0) << "still waiting for a key of its own";
}

class MainMenuPrimeraVez : public MenuSceneTest {
protected:
    void Preparar() override {} // nothing stored: the first run on the device
};

TEST_F(MainMenuPrimeraVez, PickerThenTheThreeNoticesInOrderThenTheLogo) {
    PrefsManager& p = *find<PrefsManager>("gameServices");
    EXPECT_TRUE(p.NECESITAIDIOMA);
    EXPECT_TRUE(menu->primeraVez);
    CambiarIdiomaScript& picker = *menu->IdiomaScript;
    Hasta([&] { return picker.gameObject().activeInHierarchy(); });
    EXPECT_EQ(menu->Aviso1->currentStateName(), "Oculto") << "the picker comes first";
    // Being visible is not enough: the test waits until the button accepts input before pressing
    // it.
    Hasta([&] { return picker.Btns[9]->interactable; });
    picker.Btns[9]->press(); // Korean
    EXPECT_EQ(find<LangController>("gameServices")->LangIndex, 9);
    const float hastaAviso = Hasta([&] { return menu->Aviso1->currentStateName() == "Aviso1"; });
    EXPECT_NEAR(hastaAviso, 1.0f, 0.1f) << "one frame after the picker's 1 s fade-out";
    EXPECT_FALSE(p.NECESITAIDIOMA);
    // The expected text comes from the text table under language index 9, so the test follows the
    // table and proves that the notice uses the language just picked.
    EXPECT_EQ(menu->TextoAviso1->text,
              *TextData::ForComponent("MainMenuScript", MainMenuScript::CamposDeTexto())
                   ->text("TextoAviso1", 9));
    const float hastaFoto =
        Hasta([&] { return menu->Aviso1->currentStateName() == "AvisoFotosensible"; });
    EXPECT_NEAR(hastaFoto, 3, 0.05f);
    EXPECT_EQ(menu->TextoAviso1->text, menu->AdvFot) << "the same box, the second notice";
    const float hastaAuto =
        Hasta([&] { return menu->AvisoAutoguardado->currentStateName() == "AvisoAutoguardado"; });
    EXPECT_NEAR(hastaAuto, 3, 0.05f);
    EXPECT_EQ(menu->Autoguardado->currentStateName(), "Guardando");
    EXPECT_FLOAT_EQ(menu->Autoguardado->speed, 0.75f);
    // 3.9 s are 234 frames and the 12 after them make 246, or 4.1 s. The two checks thus sit on
    // either side of the 4 s mark without depending on the exact frame.
    step(int(3.9f * 60));
    EXPECT_FLOAT_EQ(menu->Autoguardado->speed, 0.75f);
    EXPECT_FLOAT_EQ(menu->Logo->color.a, 0);
    step(12);
    EXPECT_FLOAT_EQ(menu->Autoguardado->speed, 1) << "back to speed 1 after 4 s";
    EXPECT_GT(menu->Logo->color.a, 0) << "then the logo";
}

// Rising at 1/v per second to a height of v takes v squared seconds: 0.5 rises at 2 per second and
// needs 0.25 s, while 2 rises at 0.5 per second and needs 4 s.
TEST(MainMenuRamp, RisesAtOneOverVPerSecondAndStopsAtV) {
    struct Case {
        float v;
        float segundos; // until it is reached at 60 frames a second
    } cases[] = {{1, 1}, {0.5f, 0.25f}, {0.05f, 0.05f * 0.05f}, {2, 4}};
    for (const Case& c : cases) {
        float vol = 0;
        int frames = 0;
        // The frame cap ends the loop if the ramp never arrives. The slowest case, 2, needs about
        // 240 frames.
        while (vol < c.v && frames < 1000) {
            vol = MainMenuScript::Subir(vol, c.v, 1.f / 60.f);
            ++frames;
        }
        EXPECT_FLOAT_EQ(vol, c.v) << c.v << " is kept, not overshot";
        // The tolerance is one frame, because time passes in whole frames. For 0.05 a single step
        // would add about 0.33, so it is reached in the first frame, 0.0167 s against the ideal
        // 0.0025 s.
        EXPECT_NEAR(frames / 60.f, c.segundos, 1.f / 60.f + 1e-4f) << c.v;
    }
    // The loop above would never call Subir for a target of 0, and a rate of 1/v has no value
    // there, so this case is called directly.
    EXPECT_FLOAT_EQ(MainMenuScript::Subir(0, 0, 1.f / 60.f), 0) << "0 skips the ramp";
}

class MainMenuVolumen : public MenuSceneTest, public ::testing::WithParamInterface<float> {
protected:
    // The volume has to be stored before the menu starts, since it is the level at which the
    // opening ramp stops.
    void Preparar() override {
        VezSiguiente();
        prefs().setFloat("volumen", GetParam());
    }
};

TEST_P(MainMenuVolumen, TheRampEndsAtTheStoredVolumeWhichNewGameHandsOn) {
    const float v = GetParam();
    Hasta([&] { return menu->PressAnyKey->gameObject().activeInHierarchy(); });
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, v);
    Tecla();
    Hasta([&] { return menu->BotonesMenu[1]->activeSelf(); });
    menu->ComenzarNuevaPartida();
    Hasta([&] { return !menu->gameObject().activeSelf(); });
    // The menu has faded the sound to silence by now, so the cutscene must be given the stored
    // volume and not the current one. Comparing the whole list also proves that it was started
    // exactly once.
    EXPECT_EQ(find<StartCutsceneScript>("startCutscene")->comienzos, std::vector<float>{v});
}

INSTANTIATE_TEST_SUITE_P(Volumenes, MainMenuVolumen, ::testing::Values(0.f, 0.05f, 1.f),
                         [](const auto& info) {
                             // Test names may not contain a decimal point, so the volume is
                             // written in hundredths: v0, v5 and v100.
                             return "v" + std::to_string(int(info.param * 100));
                         });

// ---- the camera -----------------------------------------------------------------------

TEST_F(MainMenu, TheSwayRuns30sEachWayWithItsRotationFixed) {
    // Half of a 30 s leg, so the camera should be midway between the two end positions.
    step(int(15 * 60));
    EXPECT_NEAR(Pos(*menu).z, (menu->MenucamPos1.z + menu->MenucamPos2.z) / 2, 0.05f);
    const eng::Quat q = menu->MenuCam->transform().localRotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(q, menu->MenucamRot1)), 1, 1e-5f);
    step(int(15 * 60) + 2);
    EXPECT_TRUE(menu->loopStart);
    EXPECT_NEAR(glm::distance(Pos(*menu), menu->MenucamPos2), 0.f, 0.05f) << "end of a leg";
    step(int(15 * 60));
    EXPECT_NEAR(Pos(*menu).z, (menu->MenucamPos1.z + menu->MenucamPos2.z) / 2, 0.05f);
    // A key then moves to the main view from wherever the sway has reached.
    Tecla();
    step();
    EXPECT_EQ(menu->MenuCamState, 1);
    // MenucamPosActual is where the ride to the main view starts from. It has to be the midpoint
    // reached by the sway; starting from either end would make the picture jump.
    EXPECT_NEAR(menu->MenucamPosActual.z, (menu->MenucamPos1.z + menu->MenucamPos2.z) / 2, 0.1f);
}

TEST_F(MainMenu, EachViewIsReachedInOneSecondTheRoadPoseAsWritten) {
    HastaCarteles();
    Cerca(Pos(*menu), menu->CamPosPrincipal, "main");
    const eng::Quat q = menu->MenuCam->transform().localRotation();
    // The stored rotation is normalised first, because a dot product of 1 means equal rotations
    // just for unit quaternions.
    EXPECT_NEAR(std::abs(glm::dot(q, glm::normalize(menu->CamRotPrincipal))), 1, 1e-4f);
    menu->IrEstadisticas();
    step(30);
    EXPECT_GT(glm::distance(Pos(*menu), menu->CamCieloPos), 0.5f);
    step(32);
    Cerca(Pos(*menu), menu->CamCieloPos, "sky");
    // The road quaternion keeps w 0 and z 0.999409 as written.
    EXPECT_FLOAT_EQ(menu->CamCarreteraRot.w, 0);
    EXPECT_FLOAT_EQ(menu->CamCarreteraRot.z, 0.999409f);
    EXPECT_FLOAT_EQ(menu->CamCarreteraRot.x, 0.03437624f);
    EXPECT_FLOAT_EQ(menu->CamTabernaRot.y, 0.6413175f);
}

// ---- transitions ----------------------------------------------------------------------

TEST_F(MainMenu, EachScreenOpensOneSecondAfterItsSignAndTheSignsReturnOneSecondAfterBack) {
    HastaCarteles();
    struct Case {
        const char* name;
        void (MainMenuScript::*ir)();
        void (MainMenuScript::*volver)();
        eng::GameObject* pantalla;
        int boton;
    } cases[] = {
        {"statistics", &MainMenuScript::IrEstadisticas, &MainMenuScript::RegresarEstadisticas,
         menu->EstadisticasParent, 3},
        {"information", &MainMenuScript::IrInformacion, &MainMenuScript::RegresarInformacion,
         menu->InformacionCanvas, 5},
        {"options", &MainMenuScript::IrOpciones, &MainMenuScript::RegresarOpciones,
         menu->OpcionesParent, 4},
    };
    // Through a local: GCC 12's alignment check misreads the fixture's `this` after a call
    // through a member pointer and stops the sanitizer build.
    MainMenuScript& m = *menu;
    for (const Case& c : cases) {
        auto& luz = *menu->BotonesMenu[size_t(c.boton)]->get<InterpoladorLuzCarteles>();
        // Lights the sign and lets the light advance for five frames, so that the zeros checked
        // after the call prove a reset and not an untouched start value.
        luz.NuevoEstadoLuz(1);
        step(5);
        (m.*c.ir)();
        for (eng::GameObject* b : menu->BotonesMenu)
            EXPECT_FALSE(b->activeSelf()) << c.name;
        EXPECT_EQ(luz.estadoLuz, 0) << c.name;
        EXPECT_FLOAT_EQ(luz.ProgresoLuz, 0) << c.name;
        EXPECT_EQ(menu->MenuCamState, 2) << c.name;
        // 59 frames fall just short of 1 s and two more pass it, which pins the opening to within
        // two frames. The way back is measured in the same manner.
        step(59);
        EXPECT_FALSE(c.pantalla->activeSelf()) << c.name << ": not before 1 s";
        step(2);
        EXPECT_TRUE(c.pantalla->activeSelf()) << c.name;
        (m.*c.volver)();
        EXPECT_FALSE(c.pantalla->activeSelf()) << c.name;
        EXPECT_EQ(menu->MenuCamState, 1) << c.name;
        step(59);
        EXPECT_FALSE(menu->BotonesMenu[1]->activeSelf()) << c.name;
        step(2);
        for (eng::GameObject* b : menu->BotonesMenu)
            EXPECT_TRUE(b->activeSelf()) << c.name;
    }
    EXPECT_FALSE(menu->TextosAvisos[3]->gameObject().activeSelf())
        << "the hint to the information sign does not come back";
}

TEST_F(MainMenu, TheLanguageSignWaitsForTheChoiceAndRelabelsTheSigns) {
    HastaCarteles();
    menu->IrIdiomas();
    EXPECT_TRUE(find<PrefsManager>("gameServices")->NECESITAIDIOMA);
    step(55);
    EXPECT_FALSE(menu->IdiomaScript->gameObject().activeSelf());
    // The button list can still be empty before the picker has come up, so its size is tested
    // before element 0 is read.
    Hasta([&] {
        return !menu->IdiomaScript->Btns.empty() && menu->IdiomaScript->Btns[0]->interactable;
    });
    menu->IdiomaScript->Btns[4]->press(); // French
    Hasta([&] { return menu->MenuCamState == 1; });
    EXPECT_FALSE(find<PrefsManager>("gameServices")->NECESITAIDIOMA);
    EXPECT_EQ(menu->TextosCarteles[0]->text, "Nouvelle Partie");
    EXPECT_EQ(menu->PressAnyKey->text.substr(0, 7), "Touchez");
    EXPECT_FALSE(menu->BotonesMenu[1]->activeSelf());
    // The wait for the signs starts when the choice returns the menu to state 1, not when the
    // language sign was pressed.
    EXPECT_NEAR(Hasta([&] { return menu->BotonesMenu[1]->activeSelf(); }), 1, 0.05f);
}

TEST_F(MainMenu, TheHintsShowOnlyWhenTheSaveMatches) {
    HastaCarteles();
    eng::GameObject& sinSave = menu->TextosAvisos[1]->gameObject();
    eng::GameObject& conSave = menu->TextosAvisos[2]->gameObject();
    // Both hints are requested in both passes, so each request must look at the save itself.
    // Changing the save between passes shows that the answer is taken at the time of the call.
    for (bool hay : {false, true}) {
        HaySave(hay);
        menu->AvisarNoHayGuardado();
        menu->AvisarYaHayGuardado();
        EXPECT_EQ(sinSave.activeSelf(), !hay);
        EXPECT_EQ(conSave.activeSelf(), hay);
        menu->QuitarAvisoNoHayGuardado();
        menu->QuitarAvisoYaHayGuardado();
        EXPECT_FALSE(sinSave.activeSelf());
        EXPECT_FALSE(conSave.activeSelf());
    }
}

// ---- new game and load ----------------------------------------------------------------

TEST_F(MainMenu, LoadWithoutASaveLeavesTheMenuAsItWas) {
    HastaCarteles();
    HaySave(false);
    menu->CargarPartida();
    // Two seconds outlast the fade of a real load, so a hand-over that was merely delayed would
    // still be caught.
    step(120);
    EXPECT_EQ(menu->MenuCamState, 1);
    EXPECT_TRUE(menu->BotonesMenu[2]->activeSelf());
    EXPECT_TRUE(save->cargas.empty());
    EXPECT_TRUE(menu->gameObject().activeSelf());
}

class MainMenuEntrega : public MenuSceneTest, public ::testing::WithParamInterface<bool> {
protected:
    void Preparar() override {
        VezSiguiente();
        HaySave(true);
    }
};

TEST_P(MainMenuEntrega, NewGameOrLoadFadesToSilenceThenHandsTheSceneToPlay) {
    const bool cargar = GetParam();
    HastaCarteles();
    const float fogOriginal = menu->originalFogDistance;
    StoryScript& story = *find<StoryScript>("story");
    // A value other than 0 tells the two paths apart: a new game must reset it, while a load must
    // leave it alone.
    story.ParteHistoria = 2;
    cargar ? menu->CargarPartida() : menu->ComenzarNuevaPartida();
    EXPECT_EQ(menu->MenuCamState, cargar ? 4 : 3);
    EXPECT_FALSE(menu->BotonesMenu[1]->activeSelf());
    step(30);
    // 30 of the 60 frames of the fade have passed, so a volume of 1 has fallen to about 0.5.
    EXPECT_NEAR(eng::AudioListener::volume, 0.5f, 0.05f) << "halfway down";
    EXPECT_EQ(find<BlackscreenScript>("blackscreen")->BlackState, 1);
    step(31);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0);
    EXPECT_TRUE(menu->MenuCanvas->activeSelf()) << "0.2 s more";
    Hasta([&] { return !menu->gameObject().activeSelf(); }, 1);
    EXPECT_FALSE(menu->MenuCanvas->activeSelf());
    EXPECT_FALSE(menu->MusicaMenu->isPlaying());
    EXPECT_FLOAT_EQ(Niebla(), fogOriginal);
    EXPECT_TRUE(menu->PlayerPostProcess->activeSelf());
    EXPECT_FALSE(menu->MenuPostProcess->activeSelf());
    EXPECT_FALSE(menu->ParticulasParent->activeSelf());
    EXPECT_FALSE(menu->MenuCam->activeInHierarchy()) << "goes off with the menu";
    const auto& comienzos = find<StartCutsceneScript>("startCutscene")->comienzos;
    EXPECT_EQ(comienzos, cargar ? std::vector<float>{} : std::vector<float>{1});
    // The load is given the volume from before the fade, 1, whereas the shortcut at start records
    // -1.
    EXPECT_EQ(save->cargas, cargar ? std::vector<float>{1} : std::vector<float>{});
    EXPECT_EQ(story.ParteHistoria, cargar ? 2 : 0) << "a new game starts at the tavern";
}

INSTANTIATE_TEST_SUITE_P(NuevaOCarga, MainMenuEntrega, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Load" : "NewGame"; });

} // namespace

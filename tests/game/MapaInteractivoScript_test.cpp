/*
 * Runs the map script inside a stepped player scene and checks how world positions become points
 * on the picture, how icons and markers are placed, and how wheel, finger and pad zoom or scroll
 * the view. The fixture opens the map by stopping time, choosing the map page and then activating
 * the screen. Registering a marker writes to slot arrays first, and the marker object follows at
 * the next opening, which is why several cases close and reopen the screen. Two cases build their
 * own scenes instead: one passes marker slots through a save, the other compares the conversion
 * with a camera's projection.
 */
#include "fixtures/game/player_scene.hpp"

#include "UI/InventoryCanvasScript.hpp"
#include "UI/MapaInteractivoScript.hpp"
#include "UI/NavegadorMapaMando.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using eng::Vec3;

class MapTest : public ::testing::Test {
protected:
    test::PlayerScene rig{"screen"};
    // Found through `rig`, so it has to stay declared after it: members are initialised in
    // declaration order.
    MapaInteractivoScript* map = &rig.get<MapaInteractivoScript>("mapaImagen");
    std::vector<std::string> logged;
    eng::Log::Sink oldSink;

    // The sink goes in after the scene has started, so `logged` holds what the test itself
    // provokes and no start-up messages.
    void SetUp() override {
        rig.start();
        oldSink =
            eng::Log::setSink([this](eng::LogLevel, const std::string& l) { logged.push_back(l); });
    }
    // The sink's lambda captures this fixture, so it must be taken out before the fixture dies.
    // The time scale is global too: a test that ends with the map open would leave the next one
    // frozen at 0.
    void TearDown() override {
        eng::Log::setSink(oldSink);
        eng::Time::setTimeScale(1);
    }
    // The page is chosen before the screen goes active, and the step then lets the opening run.
    // With the time scale at 0, whatever a test sees after this has to work without game time
    // passing.
    void openMap() {
        eng::Time::setTimeScale(0);
        rig.get<InventoryCanvasScript>("inventoryCanvas").PonerMapa();
        rig.screen->SetActive(true);
        rig.step();
    }
    void closeScreen() {
        rig.screen->SetActive(false);
        eng::Time::setTimeScale(1);
        rig.step();
    }
    // World x runs between points 0 and 1 and world z between points 0 and 2, so the expected
    // values below take x from the first pair and y from the second.
    Vec3 ref(int i) {
        eng::ui::RectTransform& r = *map->NormalsRastreo[size_t(i)];
        r.anchoredPosition(); // placed by its anchors when first measured
        return r.transform().localPosition();
    }
    eng::Transform& place(Vec3 world) {
        eng::GameObject& g = rig.make("Lugar");
        g.transform().setPosition(world);
        return g.transform();
    }
    // A substring is enough, so the tests don't depend on a message's prefix or on its place among
    // the other lines.
    bool loggedWith(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// World x and z choose the point and the height plays no part. The range is 0 to 2000 on both
// axes: (1000, 1000) falls half-way between the points, while (-50, 2100) is held to (0, 2000) and
// (2950, -40) to (2000, 0).
TEST_F(MapTest, WorldPointsMapBetweenTheReferencePoints) {
    struct Case {
        Vec3 world;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 50, 2000}, ref(0)},
        {{2000, 90, 0}, {ref(1).x, ref(2).y, 0}},
        {{1000, 0, 1000}, {(ref(0).x + ref(1).x) / 2, (ref(0).y + ref(2).y) / 2, 0}},
        {{-50, 60, 2100}, ref(0)},
        {{2950, 60, -40}, {ref(1).x, ref(2).y, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world.x << ", " << c.world.z);
        ExpectNear(map->PuntoEnMapa(c.world), c.expected);
    }
}

TEST_F(MapTest, ThePlayerIconStandsAtTheDoorOfHisInteriorAndTheArrowFollowsHisYaw) {
    struct Case {
        int dondeEsta;
        float yaw;
        Vec3 drawnAt; // world point of the icon
        float arrowZ;
    };
    // The picture's z angle turns against the world's yaw, so the arrow shows 360 - yaw: 90 gives
    // 270, 45 gives 315. With `DondeEsta` 0 the icon stands at the player's own position; with 1
    // or 2 it stands at that interior's door, although the player stays at (400, 1200) in each
    // row.
    const Case cases[] = {{0, 90, {400, 0, 1200}, 270},
                          {0, 0, {400, 0, 1200}, 0}, // 360, read back as 0
                          {0, 180, {400, 0, 1200}, 180},
                          {2, 45, {925, 60, 1418}, 315},
                          {1, 270, {316.5f, 56, 1545}, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dondeEsta << " yaw " << c.yaw);
        rig.playerObj->transform().setPosition({400, 5, 1200});
        rig.playerObj->transform().setRotation(eng::math::fromEuler({0, c.yaw, 0}));
        rig.master->DondeEsta = c.dondeEsta;
        openMap();
        ExpectNear(rig.obj("mapaJugador").transform().localPosition(), map->PuntoEnMapa(c.drawnAt));
        float z = map->PlayerFlecha->transform().localEulerAngles().z;
        // The small shift before the modulo keeps an angle just under a full turn from failing
        // against 0: 359.995 becomes 0.005, and an exact 0 becomes 0.01, both inside the
        // tolerance.
        EXPECT_NEAR(std::fmod(z + 0.01f, 360.f), c.arrowZ, 0.05f);
        // Closing makes the next row a fresh opening, which is when the icon is placed.
        closeScreen();
    }

    // An interior with no door on the map: the player is drawn where he stands, and it is said.
    rig.master->DondeEsta = 30;
    openMap();
    ExpectNear(rig.obj("mapaJugador").transform().localPosition(),
               map->PuntoEnMapa({400, 0, 1200}));
    EXPECT_TRUE(loggedWith("no UbicacionesInteriores entry for interior 30"));
}

// One wheel step adds 0.05 of zoom. The map grows to 2.5 times its original scale at full zoom
// while the icons shrink to half of it, which keeps them from swelling with the picture.
TEST_F(MapTest, TwentyWheelStepsZoomAllTheWayAndNamesFadeInFromHalfway) {
    rig.useKeyboard();
    openMap();
    eng::AudioSource& sound = *map->sonidoZoom;
    const eng::Color normal = map->colorNormal;
    EXPECT_FLOAT_EQ(map->TextosChilds.front()->color.a, 0) << "names start invisible";
    struct Step {
        int steps; // total wheel steps so far
        float zoom, nameAlpha;
    };
    // Names stay invisible up to zoom 0.5 and reach full strength at 0.8, so 13 steps give 0.65
    // and (0.65 - 0.5) / 0.3 = 0.5. The 21st step tests the upper limit: zoom stays 1.
    const Step steps[] = {{10, 0.5f, 0}, {13, 0.65f, 0.5f}, {16, 0.8f, 1}, {20, 1, 1}, {21, 1, 1}};
    int done = 0;
    // The pointer over the map, one wheel step a frame.
    rig.device.setMousePosition({640, 380});
    // The map has to notice the pointer before the first wheel step, otherwise that step would not
    // count and the totals would be one short.
    rig.step();
    ASSERT_TRUE(map->mouseSobre);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.steps);
        // `done` carries over between rows because the rows hold totals: the second row adds 3
        // steps to the first row's 10.
        for (; done < s.steps; ++done) {
            // Stopped before each step, so a playing sound afterwards was started by the latest
            // step and is not left over from an earlier one.
            sound.stop();
            rig.device.scroll(1);
            rig.step();
        }
        EXPECT_NEAR(map->zoom, s.zoom, 1e-4f);
        EXPECT_TRUE(sound.isPlaying()) << "also at the limit";
        EXPECT_NEAR(map->transform().localScale().x, map->originalSize.x * (1 + 1.5f * s.zoom),
                    1e-3f);
        for (eng::ui::Text* t : map->TextosChilds)
            EXPECT_NEAR(t->color.a, normal.a * s.nameAlpha, 1e-3f);
        EXPECT_NEAR(rig.obj("mapaJugador").transform().localScale().x,
                    map->originalSize.x * (1 - 0.5f * s.zoom), 1e-3f);
        EXPECT_NEAR(rig.obj("mapaCaballo").transform().localScale().x,
                    map->originalSize.x * (1 - 0.5f * s.zoom), 1e-3f)
            << "the hidden horse icon zooms too";
    }
    // Twenty steps would be enough to come down from 1; the five extra show that zoom stops at 0
    // and does not go negative.
    for (int k = 0; k < 25; ++k)
        map->CambiarZoom(-1);
    EXPECT_FLOAT_EQ(map->zoom, 0);
    rig.device.setMousePosition({5, 5}); // off the map: the wheel does nothing
    rig.step();
    rig.device.scroll(1);
    rig.step();
    EXPECT_FLOAT_EQ(map->zoom, 0);
    EXPECT_EQ(map->Textos[0]->text, "Merchant's Village");
    EXPECT_EQ(map->Textos[11]->text, "Rhea Mountains");
}

// Follows one objective slot through its life: registered, built, registered again, cleared. A
// roadblock in another slot stays throughout, to show that clearing one marker leaves the other
// alone.
TEST_F(MapTest, MarkersFollowTheSlotsAtEachOpening) {
    eng::Transform& puerto = place({1200, 47, 1650});
    eng::Transform& otro = place({100, 0, 100});
    map->RegistrarNuevoObjetivo(0, &puerto);
    map->RegistrarNuevoBloqueo(2, &otro);
    // The flag and the map position are written at once, while the screen is still closed; the
    // object waits for the opening.
    EXPECT_TRUE(map->Objetivos[0]);
    ExpectNear(map->ObjetivosPos[0], map->PuntoEnMapa({1200, 0, 1650}));
    EXPECT_EQ(map->ObjetivosObj[0], nullptr) << "built at the next opening";
    openMap();
    ASSERT_NE(map->ObjetivosObj[0], nullptr);
    ASSERT_NE(map->BloqueosObj[2], nullptr);
    eng::GameObject* marca = map->ObjetivosObj[0];
    EXPECT_EQ(marca->transform().parent(), &map->transform());
    ExpectNear(marca->transform().localPosition(), map->ObjetivosPos[0]);
    closeScreen();

    map->RegistrarNuevoObjetivo(0, &otro); // registered again: the marker stays put
    openMap();
    EXPECT_EQ(map->ObjetivosObj[0], marca);
    // The second registration passed an object at (100, 100), yet the marker still stands at the
    // point of the first, (1200, 1650).
    ExpectNear(marca->transform().localPosition(), map->PuntoEnMapa({1200, 0, 1650}));
    closeScreen();

    map->Objetivos[0] = false; // the story clears the slot
    openMap();
    rig.step();
    // Clearing the flag is all the story has to do: the next opening drops the marker and sets the
    // stored position back to zero.
    EXPECT_EQ(map->ObjetivosObj[0], nullptr);
    EXPECT_EQ(map->ObjetivosPos[0], Vec3(0));
    EXPECT_TRUE(rig.engine.scene()->findFirst<MapaInteractivoScript>());
    // The removed marker must leave the child list as well, or later loops over `Childs` would
    // meet a null entry.
    EXPECT_EQ(std::count(map->Childs.begin(), map->Childs.end(), nullptr), 0);
    EXPECT_NE(map->BloqueosObj[2], nullptr);

    // Slots outside the arrays are refused.
    map->RegistrarNuevoObjetivo(6, &puerto);
    map->RegistrarNuevoBloqueo(-1, &puerto);
    // Six slots are numbered 0 to 5, so 6 is the first index past the end. The array must not grow
    // to make room for it.
    EXPECT_EQ(map->Objetivos.size(), 6u);
    EXPECT_TRUE(loggedWith("no objetivo slot 6"));
    EXPECT_TRUE(loggedWith("no bloqueo slot -1"));
}

// Ten steps give zoom 0.5 and an icon scale of 1 - 0.5 * 0.5 = 0.75. The zoom outlasts the
// closing, so a marker built afterwards can't simply start at full size.
TEST_F(MapTest, AMarkerBuiltWhileZoomedTakesTheZoomsIconScale) {
    openMap();
    for (int k = 0; k < 10; ++k)
        map->CambiarZoom(1);
    closeScreen();
    map->RegistrarNuevoObjetivo(3, &place({1370, 50, 1100}));
    openMap();
    EXPECT_NEAR(map->ObjetivosObj[3]->transform().localScale().x, map->originalSize.x * 0.75f,
                1e-3f);
}

// The icon is brought up to date at an opening, so the horse is put out and moved while the screen
// is closed.
TEST_F(MapTest, TheHorseIconShowsOnlyWhileTheHorseIsOut) {
    openMap();
    EXPECT_FALSE(rig.obj("mapaCaballo").activeSelf()) << "no horse at any station";
    closeScreen();
    rig.obj("caballo").SetActive(true);
    rig.obj("caballo").transform().setPosition({722, 63, 1034});
    openMap();
    EXPECT_TRUE(rig.obj("mapaCaballo").activeSelf());
    ExpectNear(rig.obj("mapaCaballo").transform().localPosition(),
               map->PuntoEnMapa({722, 0, 1034}));
}

TEST_F(MapTest, AFingerDragScrollsAZoomedMap) {
    auto& vista = rig.get<eng::ui::ScrollRect>("mapVista");
    openMap();
    map->CambiarZoom(MapaInteractivoScript::PasosZoom);
    rig.step(2);
    // Starting from the centre leaves room to scroll on both axes; from an edge, a drag in the
    // wrong direction could go unnoticed.
    vista.setNormalizedPosition({0.5f, 0.5f});
    rig.step();
    const eng::Vec2 from{500, 380};
    rig.device.touchDown(3, from);
    rig.step();
    // Six moves with a frame after each, so the scroll view sees a continuing drag and not a
    // single jump. The finger ends 240 left and 120 down, which is why the vertical threshold
    // below is the smaller one.
    for (int k = 1; k <= 6; ++k) {
        rig.device.touchMove(3, from + eng::Vec2(-40.f * k, -20.f * k));
        rig.step();
    }
    rig.device.touchUp(3);
    rig.step();
    EXPECT_GT(vista.horizontalNormalizedPosition(), 0.55f) << "dragged left: the map moves east";
    EXPECT_GT(vista.verticalNormalizedPosition(), 0.52f) << "dragged down: the map moves north";
    EXPECT_FLOAT_EQ(map->zoom, 1) << "no touch zoom";
}

// One scene writes the save and a second, freshly built one reads it, so a marker found in the
// second can have come only from the saved slots.
TEST(MapSave, ALoadedGameBuildsExactlyTheSavedMarkers) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ulb_map_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::SaveFiles files(dir);
    Vec3 saved;
    {
        test::PlayerScene rig{"screen"};
        rig.start();
        auto& map = rig.get<MapaInteractivoScript>("mapaImagen");
        eng::GameObject& g = rig.make("Cementerio");
        g.transform().setPosition({725, 58, 1268});
        map.RegistrarNuevoObjetivo(2, &g.transform());
        map.RegistrarNuevoBloqueo(1, &g.transform());
        // Registered and then cleared: the saved flag is false, so no roadblock may appear after
        // loading, although a position was once written.
        map.Bloqueos[1] = false;
        saved = map.ObjetivosPos[2];
        ASSERT_TRUE(files.saveMarked(*rig.engine.scene(), "mapa").ok());
    }
    eng::SaveFiles::forgetFiles();
    test::PlayerScene rig{"screen"};
    rig.start();
    // Loaded before the page opens, because the opening is what turns slots into marker objects.
    ASSERT_TRUE(files.loadMarked(*rig.engine.scene(), "mapa").ok());
    auto& map = rig.get<MapaInteractivoScript>("mapaImagen");
    rig.get<InventoryCanvasScript>("inventoryCanvas").PonerMapa();
    rig.screen->SetActive(true);
    rig.step();
    for (size_t i = 0; i < map.ObjetivosObj.size(); ++i)
        EXPECT_EQ(map.ObjetivosObj[i] != nullptr, i == 2) << i;
    for (eng::GameObject* b : map.BloqueosObj)
        EXPECT_EQ(b, nullptr);
    ExpectNear(map.ObjetivosObj[2]->transform().localPosition(), saved);
    std::filesystem::remove_all(dir);
}

// The flags are too few and the positions too many, so the fitting has to lengthen one array and
// cut the other to the scene's six. The true flag in slot 0 survives this and still gets its
// marker.
TEST_F(MapTest, ALoadedSlotArrayOfAnotherLengthIsFittedToTheScene) {
    map->Objetivos = {true, false};
    map->ObjetivosPos = {Vec3(1, 2, 0), Vec3(0), Vec3(0), Vec3(0),
                         Vec3(0),       Vec3(0), Vec3(0), Vec3(0)};
    openMap();
    EXPECT_EQ(map->Objetivos.size(), 6u);
    EXPECT_EQ(map->ObjetivosPos.size(), 6u);
    EXPECT_NE(map->ObjetivosObj[0], nullptr);
    EXPECT_TRUE(loggedWith("the objetivo slots hold 2 entries; the scene has 6"));
}

// With keyboard and mouse the map's button can't be used and the tabs have no way up to it; with a
// pad in use both are switched on at the opening.
TEST_F(MapTest, ThePadScrollsAZoomedMapAndOnlyThePadCanSelectIt) {
    auto& nav = rig.get<NavegadorMapaMando>("mapVista");
    auto& vista = rig.get<eng::ui::ScrollRect>("mapVista");
    auto& events = rig.get<eng::ui::EventSystem>("eventSystem");
    rig.useKeyboard();
    openMap();
    EXPECT_FALSE(nav.btn->interactable) << "keyboard and mouse";
    for (const char* tab : {"tabMapa", "tabInventario", "tabRegistro"})
        EXPECT_EQ(rig.get<eng::ui::Button>(tab).navigation().selectOnUp, nullptr) << tab;
    closeScreen();

    int pad = rig.device.connectPad(eng::GamepadKind::Xbox);
    // A button press makes the pad the device in use; the assertion below confirms it before the
    // map is opened.
    rig.device.press(pad, eng::GamepadButton::West);
    rig.step();
    rig.device.release(pad, eng::GamepadButton::West);
    rig.step();
    ASSERT_TRUE(rig.input->usandoMando);
    openMap();
    EXPECT_TRUE(nav.btn->interactable);
    EXPECT_EQ(rig.get<eng::ui::Button>("tabInventario").navigation().selectOnUp, nav.btn);
    events.setSelectedGameObject(&nav.gameObject());
    // The release gets a frame of its own, so that repeated pushes count as separate presses and
    // not as one long hold.
    auto push = [&](eng::GamepadButton b) {
        rig.device.press(pad, b);
        rig.step();
        rig.device.release(pad, b);
        rig.step();
    };
    for (int k = 0; k < 8; ++k)
        push(eng::GamepadButton::RightTrigger);
    EXPECT_GT(map->zoom, NavegadorMapaMando::ZoomLibre);
    rig.step(2);
    vista.setNormalizedPosition({0.5f, 0.5f});
    rig.step();
    push(eng::GamepadButton::LeftStickRight);
    // One push of the stick scrolls by a tenth of the range: 0.5 becomes 0.6.
    EXPECT_NEAR(vista.horizontalNormalizedPosition(), 0.6f, 1e-3f);
    push(eng::GamepadButton::LeftStickUp);
    EXPECT_NEAR(vista.verticalNormalizedPosition(), 0.6f, 1e-3f);
    EXPECT_EQ(events.currentSelectedGameObject(), &nav.gameObject())
        << "the stick stays on the map";
}

TEST(MapPicture, DistantLandmarksLieWithinTwoPixelsOfTheirPlaceOnThePicture) {
    // The picture is the map camera's 1024 x 1024 render; project through that camera.
    eng::ServiceOptions square;
    // A square view gives the projection the same shape as the square picture.
    square.width = square.height = 1024;
    test::GameScene view{"map_view", square};
    view.start();
    const eng::render::Camera& camera = view.get<eng::render::Camera>("map.camera");
    test::PlayerScene rig{"screen"};
    rig.start();
    auto& map = rig.get<MapaInteractivoScript>("mapaImagen");
    const eng::Vec2 size = map.get<eng::ui::RectTransform>()->size();
    const Vec3 landmarks[] = {{316.5f, 56, 1545}, {1386, 50, 1094}, {1225, 45, 1650}};
    for (const Vec3& world : landmarks) {
        SCOPED_TRACE(::testing::Message() << world.x << ", " << world.z);
        Vec3 vp = camera.worldToViewport(world);
        // Viewport y grows upwards and picture rows grow downwards, hence 1 - y.
        eng::Vec2 seen{vp.x * 1024, (1 - vp.y) * 1024};
        Vec3 local = map.PuntoEnMapa(world);
        // Local points are measured from the picture's centre: local (0, 0) lands on pixel (512,
        // 512), and a y of half the height lands on row 0.
        eng::Vec2 drawn{(local.x + size.x / 2) / size.x * 1024,
                        (size.y / 2 - local.y) / size.y * 1024};
        EXPECT_NEAR(drawn.x, seen.x, 2);
        EXPECT_NEAR(drawn.y, seen.y, 2);
    }
}

} // namespace

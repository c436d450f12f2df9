// The preferences: defaults on a fresh install, stored values applied at creation, the
// graphics, brightness and music rules, and the minutes-played count on game time.
#include "fixtures/game/game_scene.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/MapaController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Player/FPSMouse.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"

#include <gtest/gtest.h>

namespace {

using eng::render::RenderSystem;

// One store is shared by the whole process, so values written by one test would reach the next
// unless the fixture clears them.
eng::Preferences& store() {
    return eng::Preferences::shared();
}

// 1920 by 1080 divides evenly by 2 and by 3, which gives the whole render sizes 960x540 and
// 640x360 that the tests expect.
eng::ServiceOptions fullHd() {
    eng::ServiceOptions o;
    o.width = 1920;
    o.height = 1080;
    return o;
}

class PrefsManagerTest : public ::testing::Test {
protected:
    // The body runs after the members below have been built, so the scene already exists when the
    // store is cleared. That is early enough, because the preferences are read when a test calls
    // rig.start().
    PrefsManagerTest() {
        store().clear();
        PrefsManager::GotResolution = false;
        eng::AudioListener::volume = 1;
    }
    ~PrefsManagerTest() override {
        // Store, time scale and the GotResolution flag are process-wide, so they are put back for
        // whichever test comes next.
        store().clear();
        eng::Time::setTimeScale(1);
        PrefsManager::GotResolution = false;
    }

    // Has to be declared before the references below, which are looked up in it while the fixture
    // is being constructed.
    test::GameScene rig{"prefs", fullHd()};
    RenderSystem& render = *rig.engine.system<RenderSystem>();
    LangController& lang = rig.get<LangController>("gameServices");
    MapaController& mapa = rig.get<MapaController>("mapa");
    FPSMouse& mouse = rig.get<FPSMouse>("mainCamera");
    // Null until make() has run, so a test calls make() before it uses this pointer.
    PrefsManager* prefs = nullptr;

    /// The scene's preferences component, before it wakes.
    PrefsManager& make() {
        // Tests fill in stored values and component fields around this call and start the scene
        // afterwards, since that is when they are applied.
        prefs = &rig.get<PrefsManager>("gameServices");
        return *prefs;
    }
    eng::ParticleSystem& particles(int max, float rate) {
        auto& p = rig.add<eng::ParticleSystem>(rig.make("fx"));
        // Only the settings matter to these tests, so the system doesn't need to emit.
        p.playOnAwake = false;
        p.maxParticles = max;
        p.emissionRate = rate;
        return p;
    }
    // Turns the backend's size into a Vec2 so that a test can compare both sides at once. Exact
    // equality works because the sizes are whole numbers.
    eng::Vec2 renderSize() const {
        auto s = const_cast<RenderSystem&>(render).backend().renderSize();
        return {float(s.width), float(s.height)};
    }
};

TEST_F(PrefsManagerTest, FreshInstallWritesEveryDefaultAndAsksForTheLanguage) {
    make();
    rig.start();
    struct IntKey {
        const char* key;
        int value;
    };
    // Only the first entry names the type. The loop deduces the list's element type from it, and
    // the braces that follow convert to that type.
    for (auto [key, value] : {IntKey{"idioma", 1},
                              {"FPS", 1},
                              {"logros", 1},
                              {"timePlayed", 0},
                              {"tutos", 1},
                              {"graficosBajos", 0},
                              {"fotosen", 0}}) {
        EXPECT_TRUE(store().has(key)) << key;
        // The fallback of -1 matches no expected value, so a missing key can't pass as a default
        // of 0.
        EXPECT_EQ(store().getInt(key, -1), value) << key;
    }
    struct FloatKey {
        const char* key;
        float value;
    };
    for (auto [key, value] :
         {FloatKey{"sensible", 50}, {"volumen", 1}, {"volumenMusica", 1}, {"brillo", 0.5f}}) {
        EXPECT_TRUE(store().has(key)) << key;
        EXPECT_FLOAT_EQ(store().getFloat(key, -1), value) << key;
    }
    // Start-up leaves these two keys alone; SetResolution() and SetVentana() write them.
    EXPECT_FALSE(store().has("Resolucion"));
    EXPECT_FALSE(store().has("Ventana"));
    EXPECT_EQ(lang.LangIndex, 1);
    EXPECT_TRUE(prefs->NECESITAIDIOMA);
    EXPECT_FLOAT_EQ(mouse.Sensibilidad, 50);
    // The stored 1 under "FPS" gives a target of 60, while the next test's 0 gives a target of 0.
    EXPECT_EQ(render.targetFrameRate(), 60);
    EXPECT_FALSE(render.vsync());
}

TEST_F(PrefsManagerTest, StoredValuesAreReadAndApplied) {
    // Each stored value differs from the fresh-install default, so the checks can't pass on
    // defaults alone.
    store().setInt("idioma", 6);
    store().setInt("FPS", 0);
    store().setFloat("volumen", 0.25f);
    store().setInt("logros", 0);
    store().setInt("tutos", 0);
    store().setInt("timePlayed", 41);
    make();
    rig.start();
    EXPECT_EQ(lang.LangIndex, 6);
    EXPECT_FALSE(prefs->NECESITAIDIOMA);
    EXPECT_EQ(render.targetFrameRate(), 0);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.25f);
    EXPECT_EQ(prefs->QuiereLogro, 0);
    EXPECT_EQ(prefs->QuiereTutorial, 0);
    EXPECT_EQ(prefs->tiempoJugado, 41);
}

TEST_F(PrefsManagerTest, ZeroSensitivityIsNeitherAppliedNorWritten) {
    store().setFloat("sensible", 0);
    make();
    rig.start();
    // 7 is what the scene's look component already had. A stored 0 is skipped instead of freezing
    // the look.
    EXPECT_FLOAT_EQ(mouse.Sensibilidad, 7) << "the look keeps its sensitivity";
    prefs->Sensibilidad = 80;
    prefs->AplicarSensibilidad();
    EXPECT_FLOAT_EQ(mouse.Sensibilidad, 80);
    prefs->Sensibilidad = 0;
    // Zero is refused on the way out too: both the look and the store stay at the 80 applied just
    // before.
    prefs->AplicarSensibilidad();
    EXPECT_FLOAT_EQ(mouse.Sensibilidad, 80);
    EXPECT_FLOAT_EQ(store().getFloat("sensible"), 80);
}

TEST_F(PrefsManagerTest, GraphicsScaleTheRenderOfTheStartUpWindowAndKeepItsMode) {
    make();
    rig.start();
    // 1920 / 2 = 960 and 1080 / 2 = 540. Low graphics divide by 3 instead, giving 640 by 360.
    EXPECT_EQ(renderSize(), eng::Vec2(960, 540)) << "normal graphics render at half size";
    EXPECT_FALSE(render.fullscreen()) << "the window mode is the player's";
    EXPECT_EQ(render.qualityLevel(), 0);
    prefs->graficosBajos = 1;
    prefs->AplicarGraficos();
    EXPECT_EQ(renderSize(), eng::Vec2(640, 360));
    EXPECT_EQ(render.qualityLevel(), 1);
    EXPECT_EQ(store().getInt("graficosBajos"), 1);
    EXPECT_FALSE(render.fullscreen());
    // Has to succeed, or the final check would say nothing about keeping full screen.
    ASSERT_TRUE(render.setFullscreen(true));
    prefs->graficosBajos = 0;
    prefs->AplicarGraficos();
    EXPECT_TRUE(render.fullscreen()) << "a full-screen window stays full screen";
}

TEST_F(PrefsManagerTest, StartUpSizeIsTakenOncePerProcess) {
    // With the flag already set, the size in the statics is kept and not taken from the 1920 by
    // 1080 window. Half of 1200 by 900 is 600 by 450.
    PrefsManager::GotResolution = true;
    PrefsManager::ScreenWidth = 1200;
    PrefsManager::ScreenHeight = 900;
    make();
    rig.start();
    EXPECT_EQ(PrefsManager::ScreenWidth, 1200);
    EXPECT_EQ(renderSize(), eng::Vec2(600, 450));
}

TEST_F(PrefsManagerTest, LowGraphicsThinsParticlesAndNormalRestoresTheStartValues) {
    auto& lluvia = particles(1000, 200);
    auto& humo = particles(52, 12);
    store().setInt("graficosBajos", 1);
    // The null entry stands between two real ones, so the second system is only reached if nulls
    // are skipped.
    make().ParticulasMapa = {&lluvia, nullptr, &humo};
    rig.start();
    // Low graphics keep a fifth: 1000 / 5 = 200 particles and 200 / 5 = 40 per second. For the
    // second system 52 / 5 truncates to 10.
    EXPECT_EQ(lluvia.maxParticles, 200);
    EXPECT_FLOAT_EQ(lluvia.emissionRate, 40);
    EXPECT_EQ(humo.maxParticles, 10) << "integer fifth";
    // Nothing guards against applying low twice: 200 becomes 40 and the rate of 40 becomes 8.
    prefs->AplicarGraficos();
    EXPECT_EQ(lluvia.maxParticles, 40) << "low again divides the present values again";
    EXPECT_FLOAT_EQ(lluvia.emissionRate, 8);
    prefs->graficosBajos = 0;
    prefs->AplicarGraficos();
    // The start values have to be remembered from before the first thinning. Multiplying back
    // couldn't restore them, since 10 * 5 is 50 and not 52.
    EXPECT_EQ(lluvia.maxParticles, 1000);
    EXPECT_FLOAT_EQ(lluvia.emissionRate, 200);
    EXPECT_EQ(humo.maxParticles, 52);
    EXPECT_FLOAT_EQ(humo.emissionRate, 12);
}

TEST_F(PrefsManagerTest, BrightnessMovesTheAmbientAroundThePreset) {
    render.settings().fogColor = eng::Color(0.1f, 0.2f, 0.3f, 1);
    store().setFloat("brillo", 1);
    auto& p = make();
    p.BrilloStandard = eng::Color(0.3f, 0.4f, 0.5f, 1);
    p.BrilloClaro = eng::Color(0.6f, 0.6f, 0.6f, 1);
    rig.start();
    // Reads the settings again at each call, so every check sees the latest applied colour.
    auto ambient = [&] { return render.settings().ambient; };
    // The expected values fit a shift of (Brillo - 0.5) * 0.3 on each colour channel: a brightness
    // of 1 adds 0.15, so 0.3 becomes 0.45 and 0.5 becomes 0.65. Alpha stays at 1.
    EXPECT_NEAR(ambient().r, 0.45f, 1e-5f);
    EXPECT_NEAR(ambient().b, 0.65f, 1e-5f);
    EXPECT_FLOAT_EQ(ambient().a, 1);
    EXPECT_FLOAT_EQ(render.settings().skyTint.g, 0.2f) << "the sky takes the fog colour";

    p.Brillo = -3; // clamped to 0
    p.AclararBrillo();
    // A brightness of 0 takes 0.15 off the light preset: 0.6 - 0.15 = 0.45.
    EXPECT_NEAR(ambient().g, 0.45f, 1e-5f);
    p.OscurecerBrillo();
    // The dark variant starts from 0, and the result is not clamped, so the channel goes negative.
    EXPECT_NEAR(ambient().r, -0.15f, 1e-5f);
    p.Brillo = 0.5f;
    p.NormalizarBrillo();
    // At 0.5 the shift is zero, which leaves the standard colour unchanged.
    EXPECT_NEAR(ambient().g, 0.4f, 1e-5f) << "back to the scene's outdoor colour";
    EXPECT_FLOAT_EQ(store().getFloat("brillo"), 0.5f);

    mapa.activarBrillo = false;
    // If this were applied, green would become 0.6 + 0.4 * 0.3 = 0.72 instead of staying at 0.4.
    p.Brillo = 0.9f;
    p.AclararBrillo();
    EXPECT_NEAR(ambient().g, 0.4f, 1e-5f) << "held back: nothing applied";
    EXPECT_FLOAT_EQ(store().getFloat("brillo"), 0.5f) << "nor written";
}

TEST_F(PrefsManagerTest, MusicFactorIsClampedForTheSourcesOnly) {
    auto& a = rig.add<eng::AudioSource>(rig.make("musicA"));
    auto& b = rig.add<eng::AudioSource>(rig.make("musicB"));
    a.volume = 0.8f;
    b.volume = 0.4f;
    store().setFloat("volumenMusica", 0.5f);
    make().Musicas = {&a, &b};
    rig.start();
    // Each source is scaled from its own volume at the start: 0.8 * 0.5 = 0.4 and 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(a.volume, 0.4f);
    EXPECT_FLOAT_EQ(b.volume, 0.2f);
    prefs->VolumenMusica = 3;
    prefs->AplicarVolumenMusica();
    // The factor is limited to 1 and applied to the design volume, not to the present 0.4. The
    // store still receives the raw 3.
    EXPECT_FLOAT_EQ(a.volume, 0.8f) << "the design volume, not more";
    EXPECT_FLOAT_EQ(store().getFloat("volumenMusica"), 3);
    prefs->VolumenMusica = -1;
    prefs->AplicarVolumenMusica();
    // A negative factor is raised to 0, which silences the source.
    EXPECT_FLOAT_EQ(b.volume, 0);
}

TEST_F(PrefsManagerTest, PhotosensitiveObjectsFollowTheMode) {
    auto& aviso = rig.make("aviso");
    store().setInt("fotosen", 0);
    make().ObjetosAntiFotosensibles = {&aviso};
    rig.start();
    EXPECT_FALSE(aviso.activeSelf());
    prefs->fotosensible = 1;
    prefs->AplicarFotoSensible();
    EXPECT_TRUE(aviso.activeSelf());
    EXPECT_EQ(store().getInt("fotosen"), 1);
}

TEST_F(PrefsManagerTest, MinutesPlayedCountOnGameTime) {
    make();
    rig.start();
    // The half second keeps the checks off the exact minute: 59.5 s counts nothing, 60.5 s counts
    // one.
    rig.seconds(59.5f);
    EXPECT_EQ(store().getInt("timePlayed"), 0);
    rig.seconds(1);
    EXPECT_EQ(store().getInt("timePlayed"), 1);
    eng::Time::setTimeScale(0);
    // More than two minutes pass with time stopped, so a count based on real time would show up
    // here.
    rig.seconds(130);
    EXPECT_EQ(prefs->tiempoJugado, 1) << "stopped time does not count";
    eng::Time::setTimeScale(1);
    // Game time is now 120.5 s, which makes the second minute.
    rig.seconds(60);
    EXPECT_EQ(store().getInt("timePlayed"), 2);
}

TEST_F(PrefsManagerTest, ScreenModeOperationsWriteTheirKeys) {
    make();
    rig.start();
    struct Case {
        int index;
        eng::Vec2 size;
    };
    // The row order matters. Indices 9 and -1 are outside the list and expect the 7680 by 4320
    // that index 8 has just set, yet the key still receives the index as given.
    for (auto [index, size] :
         {Case{0, {640, 360}}, {8, {7680, 4320}}, {9, {7680, 4320}}, {-1, {7680, 4320}}}) {
        prefs->ResolutionIndex = index;
        prefs->FullS = false;
        prefs->SetResolution();
        EXPECT_EQ(renderSize(), size) << index;
        // The fallback of 99 is none of the indices, so a key that was never written would fail.
        EXPECT_EQ(store().getInt("Resolucion", 99), index);
    }
    prefs->QuiereVentana = 1;
    prefs->SetVentana();
    EXPECT_FALSE(prefs->FullS);
    EXPECT_FALSE(render.fullscreen());
    prefs->QuiereVentana = 0;
    prefs->SetVentana();
    EXPECT_TRUE(prefs->FullS);
    EXPECT_TRUE(render.fullscreen());
    // 5 is neither windowed nor full screen: the mode stays as the 0 before it left it, but the
    // value is written all the same.
    prefs->QuiereVentana = 5;
    prefs->SetVentana();
    EXPECT_TRUE(prefs->FullS);
    EXPECT_EQ(store().getInt("Ventana"), 5);
}

} // namespace

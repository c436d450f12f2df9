// Footsteps: the clip of the surface under the feet while walking, twice the pitch while
// running, silence when standing, another ground switching the sound at once; a footstep
// component without its source or ground probe reports it once and stays quiet.
#include "fixtures/game/player_scene.hpp"
#include "main_scene_fixture.hpp"

#include "Player/PlayerGrounding.hpp"
#include "Player/SonidosPisadasScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SonidosPisadas, EachSurfaceHasItsClipAndRunningDoublesThePitch) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"Terreno", "pisadas/tierra"},
                                                                    {"Madera", "pisadas/madera"},
                                                                    {"Hojas", "pisadas/hojas"},
                                                                    {"Metal", "pisadas/metal"},
                                                                    {"Roca", "pisadas/roca"}};
    for (const auto& [layer, clip] : cases) {
        SCOPED_TRACE(layer);
        // A new scene for each surface, so no sound or pressed key carries over. The floor gets
        // its layer before the scene starts.
        test::PlayerScene rig;
        rig.obj("floor").setLayer(eng::Layers::NameToLayer(layer));
        auto& source = rig.get<eng::AudioSource>("player");
        rig.start();
        rig.useKeyboard();
        rig.step(10);
        EXPECT_FALSE(source.isPlaying()) << "standing still";
        rig.device.press(eng::Key::W);
        rig.seconds(0.5f);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.clip().name, clip);
        EXPECT_FLOAT_EQ(source.pitch, 1);
        // W stays held, so the only change is from walking to running, and the pitch must go from
        // 1 to 2 on the clip already chosen.
        rig.device.press(eng::Key::LeftShift);
        rig.seconds(0.5f);
        EXPECT_FLOAT_EQ(source.pitch, 2) << "running";
        rig.device.release(eng::Key::W);
        rig.device.release(eng::Key::LeftShift);
        rig.seconds(0.5f);
        EXPECT_FALSE(source.isPlaying());
    }
}

TEST(SonidosPisadas, WithoutASourceOrAGroundProbeItIsALoggedErrorNotACrash) {
    test::PlayerScene rig;
    std::vector<std::string> log;
    // The sink writes into the local log, so the old one has to be put back before this function
    // ends. The rig is declared earlier and destroyed later than log, and a message from its
    // teardown would otherwise reach a dead vector.
    auto old = eng::Log::setSink([&](eng::LogLevel, const std::string& l) { log.push_back(l); });
    eng::GameObject& bare = rig.make("Pies");
    // The movement reference is filled in, which leaves the source and the ground probe as the
    // things this object lacks.
    rig.add<SonidosPisadasScript>(bare).move = rig.move;
    rig.start();
    rig.useKeyboard();
    rig.device.press(eng::Key::W);
    // Half a second of walking covers many frames, so a count of exactly 1 shows that the error is
    // not repeated on each of them.
    rig.seconds(0.5f);
    eng::Log::setSink(old);
    ASSERT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.find("Pies") != std::string::npos; }),
        1);
}

class FootstepsTest : public test::MainSceneTest {
protected:
    SonidosPisadasScript* steps = nullptr;
    PlayerGrounding* ground = nullptr;
    eng::AudioSource* source = nullptr;

    void SetUp() override {
        MainSceneTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // lookups below would run on a scene that was never set up.
        if (HasFatalFailure()) return;
        steps = find<SonidosPisadasScript>("player");
        ground = find<PlayerGrounding>("player");
        source = find<eng::AudioSource>("player");
        ASSERT_TRUE(steps && ground && source);
        // The scene leaves the clips empty; any five names will do (placeholders).
        steps->sonTierra = {"PasoTierra"};
        steps->sonMadera = {"PasoMadera"};
        steps->sonHojas = {"PasoHojas"};
        steps->sonMetal = {"PasoMetal"};
        steps->sonRoca = {"PasoRoca"};
        step(30);
        device->tap(eng::Key::W); // leave the touch scheme of a fresh start
        step();
    }
    /// The clip the source is playing now ("" when silent).
    std::string playing() {
        std::string name;
        source->forEachPlayback([&](eng::AudioSource::Playback& p) { name = p.clip->name; });
        return name;
    }
    /// Puts the ground colliders under the feet on another layer.
    void relayFloor(const std::string& layer) {
        eng::Vec3 feet = steps->transform().position();
        int groundLayers = eng::Layers::GetMask({"Terreno", "Madera", "Hojas", "Metal", "Roca"});
        for (eng::Collider* c : eng::Physics::OverlapSphere(feet, 0.5f, groundLayers))
            c->gameObject().setLayer(eng::Layers::NameToLayer(layer));
    }
};

TEST_F(FootstepsTest, GroundPicksTheClipAndAnotherGroundSwitchesIt) {
    EXPECT_EQ(playing(), "") << "standing still";
    device->press(eng::Key::D);
    step(10);
    ASSERT_EQ(ground->Pisando, PlayerGrounding::Tierra) << "the floor at the start reads as earth";
    EXPECT_EQ(playing(), "PasoTierra");
    EXPECT_FLOAT_EQ(source->pitch, 1);

    // The key is still down, so the change of clip has to come from the ground alone and not from
    // stopping and starting again.
    relayFloor("Madera");
    step(2);
    ASSERT_EQ(ground->Pisando, PlayerGrounding::Madera);
    EXPECT_EQ(playing(), "PasoMadera") << "the old ground's sound goes on";
    // The playback position shows that the clip was started anew and not swapped in at the old
    // clip's position.
    EXPECT_LT(source->time(), 0.05f) << "the new clip starts from its beginning";

    device->press(eng::Key::LeftShift);
    step(2);
    EXPECT_FLOAT_EQ(source->pitch, 2) << "running";
    device->release(eng::Key::LeftShift);
    device->release(eng::Key::D);
    step(30);
    EXPECT_EQ(playing(), "");
}

} // namespace

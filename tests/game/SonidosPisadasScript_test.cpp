// Footsteps in the main scene: the ground under the feet picks the looping clip, another
// ground switches the sound at once, standing still stops it, running doubles the pitch.
#include "main_scene_fixture.hpp"

#include "Player/PlayerGrounding.hpp"
#include "Player/SonidosPisadasScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

namespace {

class FootstepsTest : public test::MainSceneTest {
protected:
    SonidosPisadasScript* steps = nullptr;
    PlayerGrounding* ground = nullptr;
    eng::AudioSource* source = nullptr;

    void SetUp() override {
        MainSceneTest::SetUp();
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

    relayFloor("Madera");
    step(2);
    ASSERT_EQ(ground->Pisando, PlayerGrounding::Madera);
    EXPECT_EQ(playing(), "PasoMadera") << "the old ground's sound goes on";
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

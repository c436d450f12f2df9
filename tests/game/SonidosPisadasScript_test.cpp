// Footsteps: the clip of the surface under the feet while walking, twice the pitch while
// running, silence when standing; a footstep component without its source or ground probe
// reports it once and stays quiet.
#include "fixtures/game/player_scene.hpp"

#include "Player/SonidosPisadasScript.hpp"

#include "engine/audio/audio_source.hpp"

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
        EXPECT_EQ(source.clip.name, clip);
        EXPECT_FLOAT_EQ(source.pitch, 1);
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
    auto old = eng::Log::setSink([&](eng::LogLevel, const std::string& l) { log.push_back(l); });
    eng::GameObject& bare = rig.make("Pies");
    rig.add<SonidosPisadasScript>(bare).move = rig.move;
    rig.start();
    rig.useKeyboard();
    rig.device.press(eng::Key::W);
    rig.seconds(0.5f);
    eng::Log::setSink(old);
    ASSERT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& l) { return l.find("Pies") != std::string::npos; }),
        1);
}

} // namespace

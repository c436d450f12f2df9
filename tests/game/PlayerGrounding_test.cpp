// The ground probe under the feet: the layer decides the surface.
#include "fixtures/game/player_scene.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GroundProbe, LayerDecidesTheSurface) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"Terreno", 5}, {"Roca", 4}, {"Metal", 3}, {"Hojas", 2}, {"Madera", 1}, {"Default", 0}};
    for (const auto& [layer, expected] : cases) {
        SCOPED_TRACE(layer);
        // A new scene for each layer, because the floor's layer is set before start().
        test::PlayerScene rig;
        rig.obj("floor").setLayer(eng::Layers::NameToLayer(layer));
        rig.start();
        rig.step(5);
        EXPECT_EQ(rig.ground->Pisando, expected);
    }
}

TEST(GroundProbe, EarthWinsWhereTwoSurfacesMeet) {
    test::PlayerScene rig;
    rig.obj("floor").setLayer(eng::Layers::NameToLayer("Madera"));
    rig.box({0, -0.4f, 0}, {2, 1, 2}, "Terreno");
    rig.start();
    rig.step(5);
    // By the table above Terreno gives 5 and Madera 1, so 5 means the earth box won over the
    // wooden floor it meets.
    EXPECT_EQ(rig.ground->Pisando, 5);
}

} // namespace

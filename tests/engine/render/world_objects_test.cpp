// Billboards, text labels, materials and the mesh-building components.
#include "render_test_scene.hpp"

#include "engine/render/billboard.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shape_mesh.hpp"

namespace rendertest {
namespace {

class WorldObjects : public SceneTest {
protected:
    // The rasteriser is shared by all labels, and a test's lambda captures its locals by
    // reference. Resetting it here keeps later labels from calling into a test that has ended.
    ~WorldObjects() override { TextLabel3D::setRasterizer(nullptr); }
};

TEST(FacingQuad, TurnsItsFrontToTheEye) {
    struct Case {
        Vec3 eye;
        bool upright;
    };
    // The last eye is almost straight overhead, where a free quad has to lie nearly flat.
    for (const Case& c : {Case{{0, 0, -5}, true}, Case{{4, 3, 2}, true}, Case{{4, 3, 2}, false},
                          Case{{0, 9, 0.01f}, false}}) {
        Vec3 q[4];
        facingQuad({0, 0, 0}, {2, 1}, c.eye, c.upright, q);
        // Corners go bottom-left, bottom-right, top-right, top-left, so these two edges start at
        // the same corner and the centre is midway between q[0] and q[2].
        Vec3 right = q[1] - q[0], up = q[3] - q[0];
        EXPECT_NEAR(glm::length(right), 2, 1e-4f);
        EXPECT_NEAR(glm::length(up), 1, 1e-4f);
        // Seen from the eye, bottom-left -> bottom-right -> top-left turns like the screen.
        Vec3 toEye = c.eye - (q[0] + q[2]) * 0.5f;
        // Negative because +Z points away from the viewer. For the eye at (0, 0, -5) right is (2,
        // 0, 0) and up is (0, 1, 0); their cross product (0, 0, 2) against (0, 0, -5) gives -10.
        EXPECT_LT(glm::dot(glm::cross(right, up), toEye), 0) << math::toString(c.eye);
        if (c.upright) {
            EXPECT_NEAR(up.y, 1, 1e-5f);
        }
    }
}

TEST_F(WorldObjects, LabelsRasteriseOncePerTextAndOwnTheirTexture) {
    int calls = 0;
    TextLabel3D::setRasterizer([&](const std::string& text, Vec2& px) {
        ++calls;
        // Reports the size in pixels, 10 per byte and 20 high, so "Puerto" gives 60 x 20. The
        // label scales that to its height: 60 * 0.5 / 20 = 1.5.
        px = {float(text.size()) * 10, 20};
        return TextureStore::shared().create({1, 1, {255, 255, 255, 255}});
    });
    camera();
    GameObject& g = scene().createObject("Sign");
    g.transform().setPosition({0, 0, 10});
    auto* label = g.addComponent<TextLabel3D>();
    label->text = "Puerto";
    label->height = 0.5f;
    frame();
    // A second frame with the same text must reuse the texture, so the count stays at 1.
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(label->worldSize().x, 1.5f) << "60 x 20 pixels at half a metre high";
    TextureId first = label->texture();
    ASSERT_NE(TextureStore::shared().get(first), nullptr);
    label->text = "Faro";
    frame();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TextureStore::shared().get(first), nullptr) << "the old text's texture is freed";
    EXPECT_EQ(null->lastFrame().views[0].quads, 1u);
    EXPECT_TRUE(label->isVisible());
}

TEST_F(WorldObjects, LabelsWithoutARasteriserStillTakeRoom) {
    camera();
    GameObject& g = scene().createObject("Sign");
    g.transform().setPosition({0, 0, 10});
    auto* label = g.addComponent<TextLabel3D>();
    label->text = "Río Ñuble"; // nine characters, eleven bytes
    label->height = 1;
    frame();
    // Without a rasteriser the width is half the height per character: 9 * 0.5 = 4.5. Counting
    // bytes would give 5.5.
    EXPECT_FLOAT_EQ(label->worldSize().x, 4.5f);
    EXPECT_EQ(label->texture(), 0u);
    // The quad is still submitted although its texture id is 0.
    EXPECT_EQ(null->lastFrame().views[0].quads, 1u);
}

TEST_F(WorldObjects, MaterialsTintAndSwap) {
    MaterialLibrary::shared().add("burnt", {{0.5f, 0.25f, 0.1f, 1}, false});
    MaterialLibrary::shared().add("glow", {{1, 1, 1, 1}, true});
    MeshRenderer* r = mesh({0, 0, 10});
    r->color = {0.5f, 1, 1, 1};
    EXPECT_EQ(r->drawColor(), (Color{0.5f, 1, 1, 1})) << "no material: its own colour";
    r->setMaterial("burnt");
    // Material and renderer colours multiply per channel: 0.5 * 0.5, 1 * 0.25, 1 * 0.1 and 1 * 1.
    EXPECT_EQ(r->drawColor(), (Color{0.25f, 0.25f, 0.1f, 1}));
    EXPECT_FALSE(r->unlit());
    r->setMaterial("glow");
    EXPECT_TRUE(r->unlit());
    // An unknown name acts like no material, leaving the renderer's own colour.
    r->setMaterial("missing");
    EXPECT_EQ(r->drawColor(), r->color);
    // The library is shared by the whole process, so the entries added above would otherwise stay
    // for later tests.
    MaterialLibrary::shared().clear();
}

TEST_F(WorldObjects, MeshComponentsFeedTheirRenderer) {
    // A separate scene, activated only once its components are filled in, so the meshes are built
    // from these values and not from the defaults.
    auto next = std::make_unique<Scene>(engine, "shapes");
    GameObject& hill = next->createObject("Hill");
    auto* terrain = hill.addComponent<TerrainMesh>(); // before the renderer: order must not matter
    terrain->columns = 5;
    terrain->rows = 3;
    terrain->cell = 2;
    terrain->amplitude = 4;
    auto* hillRenderer = hill.addComponent<MeshRenderer>();
    GameObject& wall = next->createObject("Wall");
    auto* wallRenderer = wall.addComponent<MeshRenderer>();
    auto* prism = wall.addComponent<ExtrudedMesh>();
    prism->outline = {{0, 0}, {3, 0}, {3, 0.2f}, {0, 0.2f}};
    prism->height = 2;
    engine.activateScene(std::move(next));

    ASSERT_NE(hillRenderer->meshData(), nullptr);
    Aabb h = hillRenderer->localBounds();
    // Five columns and three rows of cell size 2 span (5 - 1) * 2 = 8 by (3 - 1) * 2 = 4, measured
    // from the corner.
    EXPECT_FLOAT_EQ(h.max.x, 8);
    EXPECT_FLOAT_EQ(h.max.z, 4);
    EXPECT_LE(h.max.y, 4);
    EXPECT_GT(h.max.y, h.min.y) << "the noise is not flat";
    // Asks twice and compares, so the noise must depend on the component's settings and not on
    // when it is called.
    EXPECT_EQ(terrain->resolvedHeights(), terrain->resolvedHeights()) << "stable for a seed";
    Aabb w = wallRenderer->localBounds();
    // The outline's x extent becomes the mesh's width, and the extrusion height of 2 runs along Y.
    EXPECT_FLOAT_EQ(w.max.x, 3);
    EXPECT_FLOAT_EQ(w.max.y, 2);
}

} // namespace
} // namespace rendertest

// Visibility ("seen by any camera in the last render") and world-to-viewport projection.
#include "render_test_scene.hpp"

#include <cmath>

namespace rendertest {
namespace {

class Visibility : public SceneTest {};

TEST_F(Visibility, FrustumLayerAndSwitchesDecide) {
    struct Case {
        const char* what;
        Vec3 pos;
        int layer;
        bool expected;
    };
    // The camera is at the origin looking along +Z and boxes reach 0.5 from their centre. At depth
    // 10 the view is about 10.3 to either side, so x 60 is well out, while a centre at z -0.1
    // still reaches forward to 0.4.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -10}, 0, false},
        {"beyond the far plane", {0, 0, 1200}, 0, false},
        {"far off to the side", {60, 0, 10}, 0, false},
        {"centre outside, box reaching in", {0, 0, -0.1f}, 0, true},
        {"on a layer the camera skips", {0, 0, 10}, 5, false},
    };
    Camera* cam = camera();
    // Clears bit 5 alone, so layer 0 stays visible and layer 5 is skipped.
    cam->cullingMask = ~(1 << 5);
    // Hides the fixture's `rs` inside this test.
    std::vector<MeshRenderer*> rs;
    for (const Case& c : cases)
        rs.push_back(mesh(c.pos, "box", c.layer));
    EXPECT_FALSE(rs[0]->isVisible()) << "nothing has rendered yet";
    frame();
    for (size_t i = 0; i < rs.size(); ++i)
        EXPECT_EQ(rs[i]->isVisible(), cases[i].expected) << cases[i].what;
}

TEST_F(Visibility, DisabledThingsAreNotSeen) {
    Camera* cam = camera();
    MeshRenderer* r = mesh({0, 0, 10});
    frame();
    ASSERT_TRUE(r->isVisible());

    // No frame runs between this and the check, so isVisible() must look at the current enabled
    // state as well as the stored answer.
    r->setEnabled(false);
    EXPECT_FALSE(r->isVisible()) << "a disabled renderer reads unseen at once";
    r->setEnabled(true);
    r->gameObject().SetActive(false);
    EXPECT_FALSE(r->isVisible());
    // This render happens while the object is inactive and stores it as unseen. Activating it
    // again does not bring back the earlier answer.
    frame();
    r->gameObject().SetActive(true);
    EXPECT_FALSE(r->isVisible()) << "it was inactive in the last render";

    // The object is active and enabled again by now, so only the camera can account for the
    // result.
    cam->setEnabled(false);
    frame();
    EXPECT_FALSE(r->isVisible()) << "disabled cameras do not count";
}

TEST_F(Visibility, AnswersReflectTheLastRender) {
    camera();
    MeshRenderer* r = mesh({0, 0, -10});
    frame();
    // Moving an object does not trigger culling; the stored answer stands until the next frame, in
    // this direction and in the opposite one below.
    r->transform().setPosition({0, 0, 10});
    EXPECT_FALSE(r->isVisible()) << "moved into view after the render";
    frame();
    EXPECT_TRUE(r->isVisible());
    r->transform().setPosition({0, 0, -10});
    EXPECT_TRUE(r->isVisible()) << "still the last render's answer";
}

// The second camera looks back from z 20, so it sees both boxes, at distances 10 and 30. The first
// one sees only the box at z 10, which is why switching the second off changes just one answer.
TEST_F(Visibility, AnyEnabledCameraCounts) {
    camera({0, 0, 0});
    Camera* back = camera({0, 0, 20});
    back->transform().setEulerAngles({0, 180, 0}); // looking back along -Z
    MeshRenderer* between = mesh({0, 0, 10});
    MeshRenderer* behindFirst = mesh({0, 0, -10});
    frame();
    EXPECT_TRUE(between->isVisible());
    EXPECT_TRUE(behindFirst->isVisible()) << "the second camera sees it";
    back->setEnabled(false);
    frame();
    EXPECT_TRUE(between->isVisible());
    EXPECT_FALSE(behindFirst->isVisible());
}

TEST_F(Visibility, OneOffRenderCountsUntilTheNextFrame) {
    Camera* cam = camera();
    cam->setEnabled(false);
    MeshRenderer* r = mesh({0, 0, 10});
    frame();
    EXPECT_FALSE(r->isVisible());
    // Renders at once, outside the frame and despite the camera being disabled, and updates
    // visibility with it. The named render texture is there afterwards without the test creating
    // it.
    cam->renderInto("shot");
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(cam->targetTexture.empty()) << "the target is cleared after the one render";
    ASSERT_NE(rs->findRenderTexture("shot"), nullptr);
    EXPECT_EQ(rs->findRenderTexture("shot")->renders, 1u);
    EXPECT_EQ(null->offFrameViews().size(), 1u);
    // The camera is still disabled, so this frame has no view and replaces the answer left by the
    // one-off render.
    frame();
    EXPECT_FALSE(r->isVisible());
}

TEST_F(Visibility, ChildBoundsFollowTheParentPose) {
    camera();
    GameObject& parent = scene().createObject("Parent");
    parent.transform().setPosition({0, 0, 10});
    // A yaw of 90 degrees turns the parent's forward to +X. The child lands at (30, 0, 10),
    // outside a view about 10.3 wide to either side at that depth; without the yaw it is at (0, 0,
    // 40), straight ahead.
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = scene().createObject("Child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 30}); // 30 along the parent's forward: +X
    auto* r = child.addComponent<MeshRenderer>();
    frame();
    EXPECT_FALSE(r->isVisible());
    parent.transform().setEulerAngles({0, 0, 0}); // now 30 further ahead
    frame();
    EXPECT_TRUE(r->isVisible());
}

// The cached bounds in the culling grid: renderers spread over many cells, each change
// after a render must show in the next one.
TEST_F(Visibility, CachedBoundsFollowMovesMeshesAndCells) {
    camera(); // at the origin looking along +Z, 1000 m deep
    std::vector<MeshRenderer*> field;
    // An 11 x 11 grid, 80 apart, reaching 400 in each direction around the camera.
    for (int x = -400; x <= 400; x += 80)
        for (int z = -400; z <= 400; z += 80)
            field.push_back(mesh({float(x), 0, float(z)}));
    MeshRenderer* mover = mesh({0, 0, -50});
    MeshRenderer* grower = mesh({30, 0, 20}); // just outside the 60 degree view
    frame();
    for (MeshRenderer* r : field) { // the view reaches about 1.03 z to either side
        const Vec3 p = r->transform().position();
        // Leaves a band around the frustum's edge unchecked, so the test does not depend on
        // borderline boxes. (240, 0, 320) must be seen, as 240 is below 256; (80, 0, 80) lies
        // between 64 and 104 and is skipped. The box at the origin, which surrounds the camera,
        // matches neither branch.
        if (p.z > 0 && std::abs(p.x) < 0.8f * p.z) {
            EXPECT_TRUE(r->isVisible()) << math::toString(p);
        } else if (p.z < 0 || std::abs(p.x) > 1.3f * p.z) {
            EXPECT_FALSE(r->isVisible()) << math::toString(p);
        }
    }
    EXPECT_FALSE(mover->isVisible());
    EXPECT_FALSE(grower->isVisible());

    mover->transform().setPosition({0, 0, 350}); // several cells away, into view
    // Copies the built-in box and enlarges only its bounds. Around (30, 0, 20) they span x -10 to
    // 70 and z -20 to 60, which cuts into the view although the object has not moved.
    grower->setMesh(std::make_shared<const Mesh>([] {
        Mesh m = *MeshLibrary::shared().find("box");
        m.bounds = {Vec3(-40), Vec3(40)};
        return m;
    }()));
    frame();
    EXPECT_TRUE(mover->isVisible()) << "moved across cells";
    EXPECT_TRUE(grower->isVisible()) << "a new mesh brings new bounds";

    GameObject& holder = scene().createObject("Holder");
    holder.transform().setPosition({0, 0, -600});
    // The local position is kept, so the mover goes from z 350 to -600 + 350 = -250. With the
    // holder at 100 it comes to 450, in view again, though its own transform was not touched.
    mover->transform().setParent(&holder.transform(), false);
    frame();
    EXPECT_FALSE(mover->isVisible()) << "under a parent behind the camera";
    holder.transform().setPosition({0, 0, 100});
    frame();
    EXPECT_TRUE(mover->isVisible()) << "the parent's move reaches the cached bounds";
    // The frames that follow have no expectations of their own; they must get through culling
    // after a cached renderer has gone. `mover` may not be used from here on.
    Destroy(mover->gameObject());
    frame();
    frame();
}

// The game's headless runs: a backend that wants no views gets none, and visibility is
// worked out only once someone asks for it.
TEST(HeadlessVisibility, CullingStartsWithTheFirstQuestion) {
    Engine engine;
    // The last argument makes this backend want no views, which the first expectation below
    // confirms.
    auto backend = std::make_unique<NullRenderer>(WindowOptions{}, 60, false);
    NullRenderer* null = backend.get();
    RenderSystem& rs = engine.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
    engine.activateScene(std::make_unique<Scene>(engine, "headless"));
    GameObject& eye = engine.scene()->createObject("Camera");
    Camera* cam = eye.addComponent<Camera>();
    GameObject& box = engine.scene()->createObject("Box");
    box.transform().setPosition({0, 0, 10});
    auto* r = box.addComponent<MeshRenderer>();
    engine.step(1 / 60.f);
    EXPECT_TRUE(null->lastFrame().views.empty()) << "no views for a backend that wants none";
    EXPECT_EQ(rs.renderCount(), 1u) << "the camera's render still counts";
    // The question itself has an effect: it switches culling on for later renders. The box is in
    // plain view already, yet the first answer is false because the frame before it was not
    // culled.
    EXPECT_FALSE(r->isVisible()) << "not culled before anyone asked";
    engine.step(1 / 60.f);
    EXPECT_TRUE(r->isVisible()) << "culled from the render after the question";
    box.transform().setPosition({0, 0, -10});
    engine.step(1 / 60.f);
    EXPECT_FALSE(r->isVisible());
    // The one-off render is counted on its texture even though the backend still receives no
    // views.
    cam->renderInto("shot");
    ASSERT_NE(rs.findRenderTexture("shot"), nullptr);
    EXPECT_EQ(rs.findRenderTexture("shot")->renders, 1u);
    EXPECT_TRUE(null->lastFrame().views.empty());
}

TEST(Bounds, RotatedBoxGrowsToHoldItsCorners) {
    Aabb unit{Vec3(-0.5f), Vec3(0.5f)};
    Mat4 m = glm::mat4_cast(math::fromEuler(0, 45, 0));
    // Turning the box 45 degrees about Y puts its corners on the x and z axes, at a distance of
    // sqrt(0.5² + 0.5²) = 0.707. The height along Y does not change.
    Aabb r = unit.transformed(m);
    EXPECT_NEAR(r.max.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(r.max.y, 0.5f, 1e-5f);
    EXPECT_NEAR(r.max.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(Aabb::empty().transformed(m).isEmpty());
}

class Projection : public SceneTest {};

TEST_F(Projection, WorldToViewportFromBottomLeftWithDepth) {
    Camera* cam = camera({1, 2, 3});
    cam->fieldOfView = 90; // tan(45°) = 1: the view's edge at depth d is d away
    float aspect = 1280.f / 720.f;
    struct Case {
        Vec3 offset;
        Vec3 expected;
    };
    // At depth 10 the edges are 10 up and 10 * aspect sideways, so half of that to the right gives
    // 0.5 + 0.25 = 0.75. A point behind the camera keeps its negative depth.
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},        {{10 * aspect, 10, 10}, {1, 1, 10}},
        {{-10 * aspect, -10, 10}, {0, 0, 10}}, {{5 * aspect, 0, 10}, {0.75f, 0.5f, 10}},
        {{0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const Case& c : cases) {
        // The offsets are added to the camera's own position, so a projection that ignored where
        // the camera stands would fail.
        Vec3 v = cam->worldToViewport(Vec3(1, 2, 3) + c.offset);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << math::toString(c.offset);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << math::toString(c.offset);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << math::toString(c.offset);
    }
}

TEST_F(Projection, FollowsRotationAndWorksWhileDisabled) {
    Camera* cam = camera();
    cam->setEnabled(false);
    cam->transform().setEulerAngles({0, 90, 0}); // looking along +X; right is -Z
    // The point is 10 ahead and 1 towards -Z, which is to the right here, so x must exceed 0.5.
    // The camera stays disabled throughout, as projection needs only its pose and lens.
    Vec3 v = cam->worldToViewport({10, 0, -1});
    EXPECT_GT(v.x, 0.5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 10, 1e-4f);
    cam->transform().setEulerAngles({30, 0, 0}); // pitched down: a point ahead shows high
    EXPECT_GT(cam->worldToViewport({0, 0, 10}).y, 0.5f);
}

TEST_F(Projection, ViewportToWorldAndRaysInvertIt) {
    Camera* cam = camera({0, 1, 0});
    cam->transform().setEulerAngles({10, 20, 0});
    // Each point holds a viewport x and y plus a depth. Turning it into a world position and back
    // must return it, including at the corner (1, 0).
    for (Vec3 v : {Vec3(0.5f, 0.5f, 5), Vec3(0.1f, 0.9f, 12), Vec3(1, 0, 3)}) {
        Vec3 back = cam->worldToViewport(cam->viewportToWorld(v));
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        EXPECT_NEAR(back.z, v.z, 1e-3f);
    }
    ViewRay ray = cam->viewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(glm::dot(ray.direction, cam->transform().forward()), 1, 1e-5f);
    // Pixels are divided by the 1280 x 720 window: 640 / 1280 = 0.5 and 180 / 720 = 0.25.
    Vec2 s = cam->screenToViewport({640, 180});
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 0.25f);
}

TEST_F(Projection, AspectComesFromTheTarget) {
    Camera* cam = camera();
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.f / 720.f);
    rs->createRenderTexture("square", 256, 256);
    // A target texture takes precedence over the window's shape; clearing the name goes back to
    // the window, whose size can change at run time.
    cam->targetTexture = "square";
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
    cam->targetTexture.clear();
    ASSERT_TRUE(rs->setResolution(640, 480, false));
    EXPECT_FLOAT_EQ(cam->aspect(), 640.f / 480.f);
}

} // namespace
} // namespace rendertest

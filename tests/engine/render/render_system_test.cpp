// The render system's frame: camera order, overlays, lights, filters, settings, screen.
#include "render_test_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/render/filters.hpp"
#include "engine/render/render_options.hpp"

#include <cmath>

namespace rendertest {
namespace {

// Runs the render system on a null backend that records what it was given, and checks that record
// instead of pixels. Tests fill a scene with cameras, lights, filters or draw lists, call frame()
// and read null->lastFrame(), which describes the latest frame. Settings, quality and the shared
// overlay queue outlast a single call, so some tests run a second frame or change the scene to see
// what is kept and what is cleared. Fog arithmetic and option parsing are checked without a frame.
class Frame : public SceneTest {};

TEST_F(Frame, CamerasRenderTexturesFirstThenByDepth) {
    camera({}, 5);
    camera({}, -1);
    // Has the highest depth and still must come first, so that its picture is ready before the
    // views drawn to the screen.
    Camera* toTexture = camera({}, 10);
    toTexture->targetTexture = "mirror";
    // Its depth would place it between -1 and 5, so its absence shows in the list of three views.
    camera({}, 2)->setEnabled(false);
    frame();
    const auto& views = null->lastFrame().views;
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].target, "mirror");
    EXPECT_EQ(views[1].cameraDepth, -1);
    EXPECT_EQ(views[2].cameraDepth, 5) << "the highest depth draws last, on top";
    ASSERT_NE(rs->findRenderTexture("mirror"), nullptr);
    EXPECT_EQ(rs->findRenderTexture("mirror")->width, 1280) << "made at the 3D resolution";
}

TEST_F(Frame, MainCameraIsTheFirstEnabledOneMarkedOrTagged) {
    camera();
    EXPECT_EQ(rs->mainCamera(), nullptr) << "neither marked nor tagged";
    Camera* tagged = camera();
    tagged->gameObject().setTag("MainCamera");
    Camera* marked = camera();
    marked->isMain = true;
    // Tag and flag weigh the same: the tagged camera wins because it was created first.
    EXPECT_EQ(rs->mainCamera(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(rs->mainCamera(), marked);
    marked->gameObject().SetActive(false);
    EXPECT_EQ(rs->mainCamera(), nullptr);
}

TEST_F(Frame, ScreenOverlaysDrawInSortOrderThenClear) {
    camera();
    auto& q = OverlayQueue::shared();
    for (int order : {3, -2, 3, 0}) {
        DrawList2D l;
        l.sortOrder = order;
        // Gives the lists 6, 1, 6 and 3 quads, so the total of 16 shows that no list was dropped;
        // adding 3 keeps the size positive for order -2.
        l.quads.resize(size_t(order + 3));
        q.submit(std::move(l));
    }
    frame();
    EXPECT_EQ(null->lastFrame().overlaySortOrders, (std::vector<int>{-2, 0, 3, 3}));
    EXPECT_EQ(null->lastFrame().overlayQuads, 6u + 1 + 6 + 3);
    EXPECT_TRUE(q.lists().empty());
    // Nothing is submitted again, so this frame shows that the first one used up the queue.
    frame();
    EXPECT_TRUE(null->lastFrame().overlaySortOrders.empty());
}

TEST_F(Frame, WorldSpaceListsGoToCamerasThatDrawTheirLayer) {
    Camera* all = camera({}, 0);
    Camera* uiOnly = camera({}, 1);
    uiOnly->cullingMask = 1 << 5;
    all->cullingMask = ~(1 << 5);
    DrawList2D signs;
    signs.worldSpace = true;
    // The list carries a mask, not a layer number, and goes to a camera whose culling mask shares
    // a bit with it. The first camera has just this bit cleared.
    signs.cameraMask = 1 << 5;
    OverlayQueue::shared().submit(std::move(signs));
    frame();
    const auto& views = null->lastFrame().views;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].worldLists, 0u);
    EXPECT_EQ(views[1].worldLists, 1u);
    EXPECT_TRUE(null->lastFrame().overlaySortOrders.empty()) << "not drawn as a screen list";
}

TEST_F(Frame, NearestPointLightsWithinTheQualityLimit) {
    camera();
    auto light = [&](const Vec3& p, int type, float intensity = 1) {
        GameObject& g = scene().createObject("Light");
        g.transform().setPosition(p);
        auto* l = g.addComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->range = 5;
        return l;
    };
    // Twelve lights from z 10 to z 43, more than the limit at either quality level tested.
    for (int i = 0; i < 12; ++i)
        light({0, 0, 10.f + 3 * float(i)}, int(LightType::Point));
    light({0, 0, -50}, int(LightType::Point));  // out of view
    light({0, 0, 0}, int(LightType::Point), 0); // dark
    light({}, int(LightType::Directional));
    mesh({0, 0, 10});
    frame();
    // The directional light is counted apart from the limit on point lights, which is 8 at the
    // starting quality and 2 at level 1.
    EXPECT_EQ(null->lastFrame().views[0].lights, 1u + 8);
    rs->setQualityLevel(1);
    frame();
    EXPECT_EQ(null->lastFrame().views[0].lights, 1u + 2);
    rs->setQualityLevel(7);
    EXPECT_EQ(rs->qualityLevel(), 1) << "clamped to the table";
}

TEST_F(Frame, FiltersOnTheCameraOverrideGlobalVolumes) {
    Camera* a = camera({}, 0);
    Camera* b = camera({}, 1);
    GameObject& volume = scene().createObject("Volume");
    volume.addComponent<PostProcessVolume>();
    volume.addComponent<VignetteFilter>()->amount = 0.3f;
    volume.addComponent<GrayscaleFilter>()->amount = 0.5f;
    // Overriding goes by kind of filter: this camera uses its own vignette of 0.9 and still takes
    // the volume's grayscale of 0.5.
    a->gameObject().addComponent<VignetteFilter>()->amount = 0.9f;
    auto* off = b->gameObject().addComponent<GrayscaleFilter>();
    off->setEnabled(false);
    frame();
    // A copy, not a reference, as it is assigned again after the second frame.
    auto views = null->lastFrame().views;
    EXPECT_FLOAT_EQ(views[0].filters.vignetteAmount, 0.9f);
    EXPECT_FLOAT_EQ(views[0].filters.grayscale, 0.5f);
    EXPECT_FLOAT_EQ(views[1].filters.vignetteAmount, 0.3f);
    EXPECT_FLOAT_EQ(views[1].filters.grayscale, 0.5f) << "its own filter is disabled";
    volume.SetActive(false);
    frame();
    views = null->lastFrame().views;
    // With the volume gone the second camera has nothing left, as its own filter is disabled; the
    // first keeps its vignette.
    EXPECT_FALSE(views[1].filters.any());
    EXPECT_FLOAT_EQ(views[0].filters.vignetteAmount, 0.9f);
}

TEST_F(Frame, SettingsComeFromTheSceneAndResetOnUnload) {
    rs->settings().fog = true;
    rs->setQualityLevel(1);
    // The scene is filled before it is activated, and its settings component takes effect on
    // activation. The fog set by hand above belongs to the scene being replaced.
    auto next = std::make_unique<Scene>(engine, "next");
    auto* s = next->createObject("Settings").addComponent<SceneRenderSettings>();
    s->fog = true;
    s->fogMode = int(FogMode::Exponential);
    s->fogDensity = 0.05f;
    s->ambient = {-0.1f, 0.2f, 0.3f, 1};
    engine.activateScene(std::move(next));
    EXPECT_EQ(rs->settings().fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(rs->settings().ambient.r, -0.1f) << "clamped only when drawn";
    engine.activateScene(std::make_unique<Scene>(engine, "plain"));
    EXPECT_FALSE(rs->settings().fog) << "a scene without settings gets the defaults";
    EXPECT_EQ(rs->qualityLevel(), 1) << "quality persists";
}

TEST(Fog, FactorByMode) {
    struct Case {
        bool on;
        FogMode mode;
        float d, expected;
    };
    // Linear fog falls from 1 at distance 10 to 0 at 50, so 30 gives (50 - 30) / 40 = 0.5, while 5
    // and 80 are clamped. The exponential modes start from density times distance, 0.05 * 10 =
    // 0.5, and the last one squares it to 0.25.
    const Case cases[] = {
        {false, FogMode::Linear, 500, 1},
        {true, FogMode::Linear, 5, 1},
        {true, FogMode::Linear, 30, 0.5f},
        {true, FogMode::Linear, 80, 0},
        {true, FogMode::Exponential, 10, std::exp(-0.5f)},
        {true, FogMode::ExponentialSquared, 10, std::exp(-0.25f)},
    };
    for (const Case& c : cases) {
        RenderSettings s;
        s.fog = c.on;
        s.fogMode = c.mode;
        s.fogStart = 10;
        s.fogEnd = 50;
        s.fogDensity = 0.05f;
        EXPECT_NEAR(s.fogFactor(c.d), c.expected, 1e-5f) << int(c.mode) << " at " << c.d;
    }
}

class Screen : public SceneTest {};

TEST_F(Screen, ResolutionIsTheRenderScaleAndTheWindowKeepsItsPixels) {
    EXPECT_EQ(rs->screen().text(), "1280 x 720 @ 60Hz");
    ASSERT_TRUE(rs->setResolution(640, 360, true));
    EXPECT_EQ(rs->screen().text(), "640 x 360 @ 60Hz");
    EXPECT_TRUE(rs->fullscreen());
    // The new resolution changes the size that is rendered, not the window, even with full screen
    // asked for.
    EXPECT_EQ(rs->windowSize(), (Size{1280, 720}));
    EXPECT_EQ(rs->nativeResolution().width, 1280);
    Status bad = rs->setResolution(0, 360, false);
    EXPECT_FALSE(bad);
    EXPECT_EQ(rs->screen().width, 640) << "a refused size changes nothing";
}

TEST_F(Screen, HeadlessScreenshotsFailWithAReason) {
    camera();
    // The 2 counts frames from now: there is no result after the first frame and there is one
    // after the second.
    rs->scheduleScreenshot("/tmp/never.png", 2);
    Log::Sink old = Log::setSink([](LogLevel, const std::string&) {});
    frame();
    EXPECT_FALSE(rs->scheduledScreenshot().has_value()) << "not before its frame";
    frame();
    Log::setSink(old);
    ASSERT_TRUE(rs->scheduledScreenshot().has_value());
    // The result has two layers: the optional tells whether the screenshot was tried, and the
    // status inside it whether it worked. Hence the extra dereference.
    EXPECT_FALSE(*rs->scheduledScreenshot());
    EXPECT_NE(rs->scheduledScreenshot()->message().find("headless"), std::string::npos);
}

TEST(Options, CommandLine) {
    // "--seed" and its value set none of the fields checked here and must not make the parse fail.
    auto o = parseRenderOptions({"game", "--seed", "4", "--headless", "--width", "800", "--height",
                                 "600", "--screenshot", "out.png", "--frames", "30", "--gles"});
    ASSERT_TRUE(o) << o.status().message();
    EXPECT_EQ(o->window.api, GlApi::Es);
    // An empty list, without even a program name, still parses and gives the defaults.
    EXPECT_EQ(parseRenderOptions({})->window.api, GlApi::Core);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->window.width, 800);
    EXPECT_EQ(o->window.height, 600);
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->frames, 30);
    // These cover a missing value, a word in place of a number, a negative count and a number with
    // trailing text.
    for (auto bad : std::vector<std::vector<std::string>>{{"--width"},
                                                          {"--width", "wide"},
                                                          {"--frames", "-3"},
                                                          {"--height", "12px"},
                                                          {"--screenshot"}}) {
        // Two of the lists hold a single word, so the second is read only if present.
        EXPECT_FALSE(parseRenderOptions(bad)) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
    }
    // Asking for a headless run selects the null backend, which still reports the window size
    // given in the options.
    auto sys = createRenderSystem(o.value());
    ASSERT_TRUE(sys);
    EXPECT_STREQ(sys.value()->backend().name(), "null");
    EXPECT_EQ(sys.value()->windowSize(), (Size{800, 600}));
}

} // namespace
} // namespace rendertest

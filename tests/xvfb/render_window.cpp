// The real window, drawn by Mesa's software renderer under Xvfb (ctest: render_xvfb).
// Each case renders the greybox room fixture, writes a screenshot, reads the PNG back and
// looks at the pixels, once on desktop OpenGL and once on OpenGL ES. The screenshots are
// drawn apart from the frames the window shows; one case holds them against the X server's
// copy of the window.
#include "engine/core/engine.hpp"
#include "engine/render/filters.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/png.hpp"
#include "engine/render/render_system.hpp"
#include "tests/engine/render/room_fixture.hpp"
#include "tests/xvfb/window_pixels.hpp"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

using namespace eng;
using namespace eng::render;

struct Pixel {
    float r, g, b;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

Pixel at(const Image2D& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
}

float distance(const Pixel& p, const Color& c) {
    return std::max({std::fabs(p.r - c.r), std::fabs(p.g - c.g), std::fabs(p.b - c.b)});
}

/// Runs a callback in LateUpdate, where the widget layer submits its lists.
class LateProbe : public Behaviour {
    ENG_COMPONENT(LateProbe)
public:
    std::function<void()> fn;
    void LateUpdate() override {
        if (fn) fn();
    }
    static void Reflect(ClassBuilder<LateProbe>&) {}
};

class WindowTest : public ::testing::TestWithParam<GlApi> {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        WindowOptions o;
        o.title = "render window test";
        o.api = GetParam();
        auto gl = GlRenderer::create(o);
        ASSERT_TRUE(gl) << gl.status().message();
        window = gl.value()->window();
        rs = &engine->addSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        room = fixture::buildRoom(*engine);
        camera = room.camera;
        capsule = room.capsule;
        farMarker = room.farMarker;
        engine->activateScene(std::move(room.scene));
    }
    void TearDown() override { engine.reset(); }

    Image2D run(int frames, const std::string& name) {
        for (int i = 0; i < frames; ++i) {
            SDL_PumpEvents();
            engine->step(1 / 60.f);
        }
        // RENDER_XVFB_KEEP=DIR keeps the pictures there for a look.
        const char* keep = std::getenv("RENDER_XVFB_KEEP");
        std::filesystem::path dir = keep ? keep : std::filesystem::temp_directory_path().string();
        const char* api = GetParam() == GlApi::Es ? "_es" : "_gl";
        auto path = dir / ("render_xvfb_" + std::to_string(getpid()) + "_" + name + api + ".png");
        Status saved = rs->saveScreenshot(path.string());
        EXPECT_TRUE(saved) << saved.message();
        auto img = readPng(path.string());
        EXPECT_TRUE(img) << img.status().message();
        if (!keep) std::filesystem::remove(path);
        return img ? img.value() : Image2D{};
    }

    /// Where a world point lands in the picture.
    Pixel project(const Image2D& img, const Vec3& world) {
        Vec3 v = camera->worldToViewport(world);
        return at(img, int(v.x * float(img.width)), int(v.y * float(img.height)));
    }

    std::unique_ptr<Engine> engine;
    SDL_Window* window = nullptr;
    RenderSystem* rs = nullptr;
    fixture::Room room;
    Camera* camera = nullptr;
    MeshRenderer* capsule = nullptr;
    MeshRenderer* farMarker = nullptr;
};

TEST_P(WindowTest, RoomShowsLitCapsuleFogAndOverlayInk) {
    Image2D img = run(3, "room");
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Not blank: many colours and real contrast.
    std::set<int> colours;
    double sum = 0, sq = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            Pixel p = at(img, x, y);
            colours.insert(int(p.r * 31) << 10 | int(p.g * 31) << 5 | int(p.b * 31));
            sum += p.luma();
            sq += p.luma() * p.luma();
        }
    double n = double((img.height / 4) * (img.width / 4));
    double stddev = std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
    EXPECT_GT(colours.size(), 60u);
    EXPECT_GT(stddev, 0.05);

    // The capsule is red and lit; the dark block beyond the fog's end shows the fog colour
    // (sampled on its face where nothing nearer hides it).
    Pixel c = project(img, capsule->transform().position());
    EXPECT_GT(c.r, c.g + 0.15f);
    EXPECT_GT(c.r, c.b + 0.15f);
    Vec3 farFace = farMarker->transform().position() + Vec3(-8, 3, -0.6f);
    EXPECT_LT(distance(project(img, farFace), fixture::FogColor), 0.04f);

    // The text region has ink on a dark panel; the button shows its colour.
    int ink = 0, total = 0;
    const auto& t = fixture::TextRegion;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < t.x1; ++x, ++total)
            if (at(img, x, y).luma() > 0.7f) ++ink;
    EXPECT_GT(ink, total / 10);
    EXPECT_LT(ink, total * 9 / 10);
    const auto& b = fixture::ButtonRegion;
    EXPECT_LT(distance(at(img, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2), fixture::ButtonColor), 0.02f);
}

TEST_P(WindowTest, SunLightsTheFacesTurnedTowardsIt) {
    // With the lamp off, the sun (travelling towards -X) lights the left wall's inner face,
    // whose normal is +X, and not the right wall's.
    engine->scene()->findObject("Lamp")->get<Light>()->setEnabled(false);
    Image2D img = run(2, "sun");
    float left = project(img, {-3.85f, 1.5f, 2}).luma();
    float right = project(img, {3.85f, 1.5f, 2}).luma();
    EXPECT_GT(left, right + 0.05f);
}

TEST_P(WindowTest, GreyFilterGreysTheViewButNotTheOverlay) {
    camera->gameObject().addComponent<GrayscaleFilter>();
    Image2D img = run(2, "grey");
    Pixel c = project(img, capsule->transform().position());
    EXPECT_LT(std::fabs(c.r - c.g), 0.02f);
    EXPECT_LT(std::fabs(c.g - c.b), 0.02f);
    const auto& b = fixture::ButtonRegion;
    EXPECT_LT(distance(at(img, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2), fixture::ButtonColor), 0.02f);
}

TEST_P(WindowTest, ScareFiltersDarkenTheCornersAndTearTheView) {
    Image2D plain = run(2, "plain");
    GameObject& eye = camera->gameObject();
    eye.addComponent<VignetteFilter>()->amount = 0.8f;
    eye.addComponent<ChromaticAberrationFilter>()->offset = 2;
    auto* glitch = eye.addComponent<GlitchFilter>();
    glitch->speed = 3;
    glitch->fade = 1;
    Image2D scared = run(2, "scared");
    const int cx = 20, cy = plain.height - 20; // top-left corner, away from the overlay
    EXPECT_LT(at(scared, cx, cy).luma(), 0.6f * at(plain, cx, cy).luma());
    int changed = 0;
    for (int y = 200; y < plain.height; y += 8)
        for (int x = 0; x < plain.width; x += 8)
            if (distance(at(plain, x, y),
                         {at(scared, x, y).r, at(scared, x, y).g, at(scared, x, y).b}) > 0.1f)
                ++changed;
    EXPECT_GT(changed, 500);
}

TEST_P(WindowTest, OneOffRenderIntoTextureShowsInAWidgetImage) {
    RenderTexture& rt = rs->createRenderTexture("jump", 320, 180);
    TextureId shown = rt.texture;
    auto* probe = engine->scene()->createObject("Picture").addComponent<LateProbe>();
    probe->fn = [shown] {
        DrawList2D list;
        list.sortOrder = 10;
        Quad2D q = fixture::rectQuad(900, 500, 1220, 680, {1, 1, 1, 1});
        q.texture = shown;
        list.quads.push_back(q);
        OverlayQueue::shared().submit(std::move(list));
    };
    engine->step(1 / 60.f);
    camera->renderInto("jump");
    EXPECT_TRUE(camera->targetTexture.empty());
    EXPECT_EQ(rt.renders, 1u);
    // Move the camera away: the picture keeps the frame it was given.
    camera->transform().setLocalPosition({0, 30, -4});
    Image2D img = run(2, "picture");
    Pixel inPicture = at(img, 900 + 160, 500 + 75); // the capsule, near the picture's centre
    EXPECT_GT(inPicture.r, inPicture.g + 0.15f);
}

TEST_P(WindowTest, WorldSpaceListsDrawInTheSceneWithDepth) {
    // A 100 x 50 pixel canvas, one centimetre a pixel, standing above the capsule; a second
    // one hidden behind the back wall.
    auto canvasAt = [](const Vec3& corner, const Color& c) {
        DrawList2D list;
        list.worldSpace = true;
        list.worldTransform = glm::translate(Mat4(1), corner) * glm::scale(Mat4(1), Vec3(0.01f));
        list.quads.push_back(fixture::rectQuad(0, 0, 100, 50, c));
        return list;
    };
    auto* probe = engine->scene()->createObject("Signs").addComponent<LateProbe>();
    probe->fn = [&] {
        OverlayQueue::shared().submit(canvasAt({-0.5f, 2.2f, 1.5f}, {0.1f, 0.9f, 0.2f, 1}));
        OverlayQueue::shared().submit(canvasAt({2, 0.2f, 12}, {0.9f, 0.1f, 0.9f, 1}));
    };
    Image2D img = run(2, "signs");
    Pixel sign = project(img, {0, 2.45f, 1.5f});
    EXPECT_GT(sign.g, 0.7f);
    EXPECT_LT(sign.r, 0.3f);
    Pixel hidden = project(img, {2.5f, 0.45f, 12});
    EXPECT_GT(distance(hidden, {0.9f, 0.1f, 0.9f}), 0.3f) << "the wall in front hides it";
}

TEST_P(WindowTest, AStillViewIsDrawnAgainOnceSomethingInItChanges) {
    // Frames that show the same view reuse the last image; each change below must show in
    // the very next frame.
    Light* lamp = engine->scene()->findObject("Lamp")->get<Light>();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void(const Image2D& before, const Image2D& after)> check;
    };
    const Vec3 moved = capsule->transform().position() + Vec3(1.2f, 0, 0);
    Case cases[] = {
        {"moved", [&] { capsule->transform().setPosition(moved); },
         [&](const Image2D&, const Image2D& img) {
             Pixel c = project(img, moved);
             EXPECT_GT(c.r, c.g + 0.15f);
         }},
        {"recoloured",
         [&] {
             capsule->color = {0.2f, 0.3f, 0.9f, 1};
         },
         [&](const Image2D&, const Image2D& img) {
             Pixel c = project(img, moved);
             EXPECT_GT(c.b, c.r + 0.15f);
         }},
        {"lamp off", [&] { lamp->setEnabled(false); },
         [&](const Image2D& before, const Image2D& img) {
             EXPECT_LT(project(img, moved).luma(), project(before, moved).luma() - 0.02f);
         }},
        {"camera turned",
         [&] {
             camera->transform().setLocalPosition({0, 30, -4});
         },
         [&](const Image2D& before, const Image2D& img) {
             EXPECT_GT(
                 distance(project(img, moved), {project(before, moved).r, project(before, moved).g,
                                                project(before, moved).b}),
                 0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image2D before = run(4, std::string("still_") + c.name);
        c.change();
        Image2D after = run(1, std::string("changed_") + c.name);
        c.check(before, after);
    }
}

TEST_P(WindowTest, RenderScaleKeepsWindowPixels) {
    ASSERT_TRUE(rs->setResolution(640, 360, false));
    EXPECT_EQ(rs->screen().text(),
              "640 x 360 @ " + std::to_string(rs->screen().refreshRate) + "Hz");
    Image2D img = run(2, "scaled");
    EXPECT_EQ(img.width, 1280);
    Pixel c = project(img, capsule->transform().position());
    EXPECT_GT(c.r, c.g + 0.15f);
}

TEST_P(WindowTest, TheWindowShowsWhatTheScreenshotReads) {
    // The window's frames go straight to it; a screenshot draws the frame again into an
    // image of its own. Both must agree to the pixel, on every path a frame takes.
    struct Case {
        const char* name;
        std::function<void()> set;
        int frames;
    };
    Case cases[] = {
        {"straight", [] {}, 2},
        {"still", [] {}, 4}, // the world stands: the kept image is copied
        {"filtered", [&] { camera->gameObject().addComponent<VignetteFilter>()->amount = 0.7f; },
         2},
        {"scaled", [&] { ASSERT_TRUE(rs->setResolution(640, 360, false)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        for (int i = 0; i < c.frames; ++i) {
            SDL_PumpEvents();
            engine->step(1 / 60.f);
        }
        Image2D shown = test::windowPixels(window);
        Image2D shot = run(0, std::string("shown_") + c.name);
        ASSERT_EQ(shown.width, shot.width);
        ASSERT_EQ(shown.height, shot.height);
        int differ = 0, worst = 0;
        for (size_t i = 0; i < shot.rgba.size(); i += 4)
            for (size_t k = 0; k < 3; ++k) {
                int d = std::abs(int(shown.rgba[i + k]) - int(shot.rgba[i + k]));
                worst = std::max(worst, d);
                differ += d > 0;
            }
        EXPECT_EQ(differ, 0) << "largest difference " << worst;
        // Not an empty window on both sides: the capsule's red shows.
        Pixel p = project(shown, capsule->transform().position());
        EXPECT_GT(p.r, p.g + 0.1f);
    }
}

TEST(WindowSize, ASizeTheWindowCannotTakeNamesTheAllowedRange) {
    for (auto [w, h] : {std::pair{20, 720}, std::pair{1280, 40000}}) {
        WindowOptions o;
        o.width = w;
        o.height = h;
        auto gl = GlRenderer::create(o);
        ASSERT_FALSE(gl) << w << " x " << h;
        EXPECT_NE(gl.status().message().find("each side must be 64 to "), std::string::npos)
            << gl.status().message();
    }
}

INSTANTIATE_TEST_SUITE_P(BothApis, WindowTest, ::testing::Values(GlApi::Core, GlApi::Es),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             return info.param == GlApi::Es ? "OpenGlEs" : "OpenGl";
                         });

} // namespace

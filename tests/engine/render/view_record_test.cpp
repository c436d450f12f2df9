// FrameRecord: two frames compare equal only when their screen views would draw the same.
#include "engine/render/view_record.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace eng;
using namespace eng::render;

// Owns what the test views point to. views() copies plain values but stores the addresses of
// `mesh` and `sign`, so the fixture must outlive the views it returns.
struct Fixture {
    Mesh mesh;
    // Both textures live in the shared store, so the destructor has to release them.
    TextureId picture = TextureStore::shared().create({1, 1, {255, 255, 255, 255}});
    TextureId camera = TextureStore::shared().create({1, 1, {0, 0, 0, 255}});
    DrawList2D sign;

    Fixture() {
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh.indices = {0, 1, 2};
        mesh.finish();
        sign.worldSpace = true;
        sign.quads.resize(1);
    }
    ~Fixture() {
        TextureStore::shared().release(picture);
        TextureStore::shared().release(camera);
    }
    std::vector<View> views() {
        View v;
        v.meshes.push_back({&mesh, Mat4(1), {1, 0, 0, 1}, false, 2});
        v.quads.push_back({});
        v.quads[0].texture = picture;
        v.lights.push_back({});
        v.worldLists.push_back(&sign);
        return {v};
    }
    // The predicate marks `camera` as the one texture whose content can change unnoticed. The
    // result is empty when the views cannot be recorded.
    std::optional<FrameRecord> record(const std::vector<View>& views, Size size = {1280, 720}) {
        return FrameRecord::of(views, size, [this](TextureId id) { return id == camera; });
    }
};

TEST(FrameRecord, AnyChangeToWhatTheViewsDrawMakesTheFramesDiffer) {
    using Change = std::function<void(Fixture&, std::vector<View>&)>;
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](Fixture&, std::vector<View>&) {}},
        {"a mesh moved", [](Fixture&, auto& v) { v[0].meshes[0].model[3].x = 0.5f; }},
        {"a mesh recoloured", [](Fixture&, auto& v) { v[0].meshes[0].color.g = 0.1f; }},
        {"another mesh",
         [](Fixture&, auto& v) {
             // Static, so the address put in the view is still valid when record() reads it after
             // this lambda has returned.
             static Mesh other = [] {
                 Mesh m;
                 m.finish();
                 return m;
             }();
             v[0].meshes[0].mesh = &other;
         }},
        {"a mesh more", [](Fixture& f, auto& v) { v[0].meshes.push_back(v[0].meshes[0]); }},
        {"the eye", [](Fixture&, auto& v) { v[0].eye.y = 1; }},
        {"the projection", [](Fixture&, auto& v) { v[0].projection[0][0] = 2; }},
        {"the clear colour", [](Fixture&, auto& v) { v[0].clearColor.r = 0.5f; }},
        {"the fog", [](Fixture&, auto& v) { v[0].settings.fog = true; }},
        {"a filter", [](Fixture&, auto& v) { v[0].filters.grayscale = 1; }},
        {"a light", [](Fixture&, auto& v) { v[0].lights[0].range = 4; }},
        {"a quad's picture repainted",
         [](Fixture& f, auto&) { TextureStore::shared().touch(f.picture); }},
        {"a sign's text", [](Fixture& f, auto&) { f.sign.quads[0].corner[2].x = 9; }},
        {"a second view", [](Fixture&, auto& v) { v.push_back(v[0]); }},
    };
    // Each case records an untouched frame, applies one change and records again. The "nothing"
    // case guards the other direction: separately built but identical views must compare equal.
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Built anew per case, because some changes alter the fixture itself, such as the sign's
        // corner or the picture's version, and would leak into the next one.
        Fixture f;
        // Taken before the change runs. The sign is reached through a pointer, so a record that
        // kept only the address would see the edited text in both frames and call them equal.
        auto before = f.record(f.views());
        ASSERT_TRUE(before);
        auto views = f.views();
        change(f, views);
        auto after = f.record(views);
        ASSERT_TRUE(after);
        EXPECT_EQ(*before == *after, std::string(name) == "nothing");
    }
    Fixture f;
    EXPECT_FALSE(*f.record(f.views()) == *f.record(f.views(), {640, 360})) << "another size";
}

TEST(FrameRecord, ViewsThatChangeWithoutAVersionCannotBeRecorded) {
    Fixture f;
    auto showsCamera = f.views();
    showsCamera[0].quads[0].texture = f.camera;
    EXPECT_FALSE(f.record(showsCamera));
    // A copy, so that f.sign stays as it is. The views hold its address, so it has to live until
    // record() has run.
    DrawList2D cameraSign = f.sign;
    cameraSign.quads[0].texture = f.camera;
    // Covers the less direct route: the live texture sits in a world-space list, not among the
    // view's own quads.
    auto signShowsCamera = f.views();
    signShowsCamera[0].worldLists[0] = &cameraSign;
    EXPECT_FALSE(f.record(signShowsCamera));
    auto glitching = f.views();
    glitching[0].filters.glitchFade = 0.5f;
    EXPECT_FALSE(f.record(glitching)) << "the glitch runs on the clock";
    EXPECT_TRUE(f.record({})) << "no view";
}

} // namespace

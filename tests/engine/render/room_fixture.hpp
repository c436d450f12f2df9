/*
 * Builds two scenes in code and returns them without activating them, so the caller decides when
 * they go live. Both place their solid props through shape(), which names a mesh and sets a local
 * pose and colour. buildRoom() also hands back raw pointers to a few objects a test wants to
 * inspect. If asked for, the room holds a behaviour that rebuilds a 2D list in each LateUpdate and
 * submits it to the shared overlay queue.
 */
#pragma once
// Small scenes built in code for the render tests and the render benchmark: a greybox
// room with a lit capsule and fog, an overlay panel with a text line and a button, and a
// field of many greybox objects.
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/billboard.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shape_mesh.hpp"

#include <memory>
#include <string>

namespace fixture {

using namespace eng;
using namespace eng::render;

/// Pixel rectangles (origin bottom-left) of the overlay at a 1280 x 720 window.
struct Rect {
    int x0, y0, x1, y1;
};
inline constexpr Rect TextRegion{80, 80, 760, 120};
inline constexpr Rect ButtonRegion{800, 70, 1000, 130};
inline constexpr Color PanelColor{0.08f, 0.08f, 0.1f, 0.85f};
inline constexpr Color ButtonColor{0.85f, 0.75f, 0.2f, 1};
inline constexpr Color FogColor{0.55f, 0.58f, 0.62f, 1};

// Corners run counter-clockwise from the bottom-left, with y pointing up as in Rect.
inline Quad2D rectQuad(float x0, float y0, float x1, float y1, Color c) {
    Quad2D q;
    q.corner[0] = {x0, y0};
    q.corner[1] = {x1, y0};
    q.corner[2] = {x1, y1};
    q.corner[3] = {x0, y1};
    q.color = c;
    return q;
}

/// Stands in for the widget layer: a panel, a line of glyph-like strokes in the text
/// region and a button, submitted every frame.
class OverlayProbe : public Behaviour {
    ENG_COMPONENT(OverlayProbe)
public:
    void LateUpdate() override {
        DrawList2D list;
        list.sortOrder = 5;
        // The panel encloses both regions: x 60 to 1220 and y 50 to 150 hold the text (80 to 760,
        // 80 to 120) and the button (800 to 1000, 70 to 130).
        list.quads.push_back(rectQuad(60, 50, 1220, 150, PanelColor));
        // 34 strokes at a pitch of 20 fill the 680 pixels of the text region. The last one starts
        // at 80 + 33 * 20 = 740 and ends at 751, still inside 760.
        for (int i = 0; i < 34; ++i) {
            float x = float(TextRegion.x0 + i * 20);
            // With the 4 pixel offset from y 80, tops reach 118 for every third stroke and 108 for
            // the others, below the region's 120.
            float h = (i % 3 == 0) ? 34.f : 24.f;
            list.quads.push_back(rectQuad(x, float(TextRegion.y0) + 4, x + 11,
                                          float(TextRegion.y0) + 4 + h, {0.95f, 0.95f, 0.9f, 1}));
        }
        list.quads.push_back(rectQuad(float(ButtonRegion.x0), float(ButtonRegion.y0),
                                      float(ButtonRegion.x1), float(ButtonRegion.y1), ButtonColor));
        // The list is given away here, which is why each call builds a new one.
        OverlayQueue::shared().submit(std::move(list));
    }
    static void Reflect(ClassBuilder<OverlayProbe>&) {}
};

// The object is created without a parent, so the local pose is also its world pose. The scene owns
// the returned renderer.
inline MeshRenderer* shape(Scene& s, const std::string& name, const std::string& mesh,
                           const Vec3& pos, const Vec3& scale, const Color& c) {
    GameObject& g = s.createObject(name);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalScale(scale);
    auto* r = g.addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = c;
    return r;
}

// The raw pointers refer to components inside `scene`. Moving the unique_ptr into the engine
// leaves them valid; destroying the scene does not.
struct Room {
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    MeshRenderer* capsule = nullptr;
    MeshRenderer* farMarker = nullptr; // beyond the fog's end
};

/// The room; activate the scene with engine.activateScene(std::move(room.scene)).
inline Room buildRoom(Engine& engine, bool overlay = true) {
    Room room;
    room.scene = std::make_unique<Scene>(engine, "room");
    Scene& s = *room.scene;

    GameObject& settings = s.createObject("Settings");
    auto* rs = settings.addComponent<SceneRenderSettings>();
    rs->fog = true;
    rs->fogMode = int(FogMode::Linear);
    rs->fogColor = FogColor;
    // Distances from the camera, which stands at z -4. The capsule at z 1.5 is about 5.5 away,
    // only (5.5 - 3) / (22 - 3) = 0.13 of the way into the fog, while the far block at z 60 is
    // some 64 away and fully fogged.
    rs->fogStart = 3;
    rs->fogEnd = 22;
    rs->ambient = {0.22f, 0.22f, 0.25f, 1};
    rs->skyTint = {0.5f, 0.5f, 0.55f, 1};

    GameObject& cam = s.createObject("Main Camera");
    cam.transform().setLocalPosition({0, 1.6f, -4});
    // Must follow the position, since the direction to the target is worked out from where the
    // camera stands.
    cam.transform().lookAt(Vec3(0, 1.1f, 2));
    room.camera = cam.addComponent<Camera>();
    room.camera->isMain = true;
    room.camera->fieldOfView = 60;

    GameObject& sun = s.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, -30, 0});
    auto* dir = sun.addComponent<Light>();
    dir->type = int(LightType::Directional);
    dir->color = {1, 0.95f, 0.85f, 1};
    dir->intensity = 0.7f;

    GameObject& lamp = s.createObject("Lamp");
    lamp.transform().setLocalPosition({1.2f, 2.2f, 0.5f});
    auto* point = lamp.addComponent<Light>();
    point->color = {1, 0.7f, 0.4f, 1};
    point->intensity = 1.6f;
    point->range = 6;

    const Color wall{0.62f, 0.62f, 0.6f, 1};
    // The built-in box spans -0.5 to 0.5, so a height of 0.2 centred at -0.1 puts the floor's top
    // at y 0. The other props are placed against that level.
    shape(s, "Floor", "box", {0, -0.1f, 3}, {8, 0.2f, 14}, {0.45f, 0.43f, 0.4f, 1});
    shape(s, "WallL", "box", {-4, 1.5f, 3}, {0.2f, 3, 14}, wall);
    shape(s, "WallR", "box", {4, 1.5f, 3}, {0.2f, 3, 14}, wall);
    // Only 1 high, against 3 for the side walls, so the camera at height 1.6 can look over it to
    // the terrain and the far block.
    shape(s, "WallBackLow", "box", {0, 0.5f, 10}, {8, 1, 0.2f}, wall);
    shape(s, "Crate", "box", {-2, 0.5f, 2}, {1, 1, 1}, {0.55f, 0.4f, 0.25f, 1});
    shape(s, "Pillar", "cylinder", {2.5f, 1.5f, 4}, {0.6f, 1.5f, 0.6f}, {0.5f, 0.5f, 0.55f, 1});
    shape(s, "Ball", "sphere", {-1.2f, 0.35f, 0.5f}, {0.7f, 0.7f, 0.7f}, {0.3f, 0.5f, 0.7f, 1});
    // The built-in capsule is 2 tall around its origin, so a centre at y 1 stands it on the floor.
    room.capsule = shape(s, "Capsule", "capsule", {0, 1, 1.5f}, {1, 1, 1}, {0.85f, 0.25f, 0.2f, 1});
    room.farMarker = shape(s, "FarBlock", "box", {0, 2, 60}, {30, 8, 1}, {0.1f, 0.1f, 0.1f, 1});

    GameObject& ground = s.createObject("Terrain");
    // The height field grows from its corner, not its centre: 41 columns give 40 cells of 1.5, or
    // 60 units. Starting at -30 centres it in x, and in z it runs from the back wall at 10 to 70.
    ground.transform().setLocalPosition({-30, -0.3f, 10});
    auto* terrain = ground.addComponent<TerrainMesh>();
    terrain->columns = terrain->rows = 41;
    terrain->cell = 1.5f;
    terrain->amplitude = 3;
    ground.addComponent<MeshRenderer>()->color = {0.35f, 0.42f, 0.3f, 1};

    GameObject& sign = s.createObject("Sign");
    sign.transform().setLocalPosition({-2.5f, 2.2f, 6});
    auto* label = sign.addComponent<TextLabel3D>();
    label->text = "Camino";
    label->height = 0.4f;

    GameObject& glow = s.createObject("Glow");
    // Same position as the lamp, so the glow marks where the light comes from.
    glow.transform().setLocalPosition({1.2f, 2.2f, 0.5f});
    auto* bb = glow.addComponent<Billboard>();
    bb->size = {0.3f, 0.3f};
    bb->color = {1, 0.85f, 0.5f, 0.9f};

    if (overlay) s.createObject("Overlay").addComponent<OverlayProbe>();
    return room;
}

/// `count` greybox objects spread on a grid in front of a camera, mixed shapes and colours.
inline std::unique_ptr<Scene> buildField(Engine& engine, int count) {
    auto scene = std::make_unique<Scene>(engine, "field");
    Scene& s = *scene;
    GameObject& cam = s.createObject("Camera");
    cam.transform().setLocalPosition({0, 12, -20});
    cam.transform().lookAt(Vec3(0, 0, 30));
    cam.addComponent<Camera>()->farClipPlane = 200;
    GameObject& sun = s.createObject("Sun");
    sun.transform().setLocalEulerAngles({45, 20, 0});
    auto* l = sun.addComponent<Light>();
    l->type = int(LightType::Directional);
    for (int i = 0; i < 4; ++i) {
        GameObject& lamp = s.createObject("Lamp");
        // The four lamps step diagonally through the field: x -18, -6, 6, 18 and z 10, 18, 26, 34.
        lamp.transform().setLocalPosition({float(i * 12 - 18), 3, float(10 + i * 8)});
        lamp.addComponent<Light>()->range = 12;
    }
    const char* meshes[] = {"box", "sphere", "capsule", "cylinder"};
    // Finds the smallest side whose square holds `count`: 10 objects give 4, as 3 * 3 is too few.
    // Starting at 1 also keeps the division and remainder below from having a zero divisor.
    int side = 1;
    while (side * side < count)
        ++side;
    for (int i = 0; i < count; ++i) {
        // Rows fill along x first, then go deeper in z. With 10 objects and side 4, number 9 gets
        // x 1 and z 2, which places it at (-1.6, 0.6, 3.2).
        int x = i % side, z = i / side;
        // Colours repeat every 7 objects and meshes every 4, so a mesh and colour pair comes back
        // only after 28.
        float k = float(i % 7) / 7.f;
        shape(s, "Prop", meshes[i % 4], {float(x - side / 2) * 1.6f, 0.6f, float(z) * 1.6f},
              Vec3(0.8f), {0.4f + 0.5f * k, 0.5f, 0.9f - 0.5f * k, 1});
    }
    return scene;
}

} // namespace fixture

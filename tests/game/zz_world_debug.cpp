// TEMPORARY debugging of the world; deleted before handing in.
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>

// A probe to be read by eye: the assertions cover only the loading, and the rest prints. PROBE,
// PATHS and DUMP each switch on one section; with none set, just the bake line appears.
TEST(ZZWorldDebug, Probe) {
    eng::Engine engine{eng::EngineConfig{ULB_SOURCE_DIR, 0.02f}};
    ASSERT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok());
    eng::ServiceOptions o;
    // Shots names the same cache path, so the two tests can share a bake; the `cache` figure
    // printed below tells whether this one came from there.
    o.navCache = std::filesystem::temp_directory_path() / "ulb_world_navcache";
    ASSERT_TRUE(eng::installServices(engine, o).ok());
    auto world = std::make_unique<eng::Scene>(engine, "World");
    ASSERT_TRUE(engine.loader().loadInto(*world, std::string(ULB_SOURCE_DIR) + "/scenes/world/world.json").ok());
    // `world` is empty after the move, so the scene is reached through the engine from here on.
    engine.activateScene(std::move(world));
    auto* nav = engine.system<eng::NavMeshSystem>();
    printf("bake %.2fs cache %d tiles %d polys %d\n", nav->lastBuild().seconds, nav->lastBuild().fromCache, nav->lastBuild().tiles, nav->lastBuild().polys);
    // probes from env: PROBE="x y z dx dy dz;..."
    if (const char* p = getenv("PROBE")) {
        std::stringstream ss(p);
        std::string item;
        // Items are separated by semicolons, and a trailing one adds no empty item. For example,
        // "0 10 0 0 -1 0" casts from (0, 10, 0) straight down.
        while (std::getline(ss, item, ';')) {
            float x, y, z, dx, dy, dz;
            sscanf(item.c_str(), "%f %f %f %f %f %f", &x, &y, &z, &dx, &dy, &dz);
            auto hits = eng::Physics::RaycastAll({x, y, z}, {dx, dy, dz}, 50);
            printf("ray %s:\n", item.c_str());
            for (auto& h : hits) printf("  %s (%s) at %.3f %.3f %.3f\n", h.gameObject->name().c_str(), h.gameObject->id().c_str(), h.point.x, h.point.y, h.point.z);
        }
    }
    if (const char* p = getenv("PATHS")) {
        std::stringstream ss(p);
        std::string item;
        while (std::getline(ss, item, ';')) {
            // Start point, then end point: "0 0 0 10 0 5" asks for a path from (0, 0, 0) to (10,
            // 0, 5).
            float a, b, c, d, e, f;
            sscanf(item.c_str(), "%f %f %f %f %f %f", &a, &b, &c, &d, &e, &f);
            eng::NavPath path;
            auto s = nav->mesh()->computePath({a, b, c}, {d, e, f}, path);
            // A path without corners prints "-", since back() needs a non-empty vector. The
            // temporary strings behind c_str() live until the printf call ends.
            printf("path %s: %s, %zu corners, end %s\n", item.c_str(), eng::pathStatusName(s), path.corners.size(), path.corners.empty() ? "-" : eng::math::toString(path.corners.back()).c_str());
            // CORNERS is a flag: being set is enough, whatever its value. The loop's `c` hides the
            // coordinate above.
            if (getenv("CORNERS")) for (auto& c : path.corners) printf("   %s\n", eng::math::toString(c).c_str());
        }
    }
    if (const char* f = getenv("DUMP")) {
        // The value is the output path; an existing file is overwritten, with one vertex per line.
        std::ofstream out(f);
        for (const eng::Vec3& v : nav->mesh()->debugTriangles()) out << v.x << " " << v.y << " " << v.z << "\n";
    }
}

#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
// Saves one picture per item in SHOTS. The skip comes before the engine is made, so an ordinary
// run opens no window.
TEST(ZZWorldDebug, Shots) {
    const char* shots = getenv("SHOTS");
    if (!shots) GTEST_SKIP();
    eng::Engine engine{eng::EngineConfig{ULB_SOURCE_DIR, 0.02f}};
    ASSERT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok());
    eng::ServiceOptions o;
    o.headless = false;
    o.navCache = std::filesystem::temp_directory_path() / "ulb_world_navcache";
    auto sv = eng::installServices(engine, o);
    ASSERT_TRUE(sv.ok()) << sv.status().message();
    auto world = std::make_unique<eng::Scene>(engine, "World");
    ASSERT_TRUE(engine.loader().loadInto(*world, std::string(ULB_SOURCE_DIR) + "/scenes/world/world.json").ok());
    engine.activateScene(std::move(world));
    auto& cam = engine.scene()->createObject("ShotCam");
    auto* c = cam.addComponent<eng::render::Camera>();
    c->isMain = true;
    // FAR overrides the far plane; atof turns text that is not a number into 0.
    c->farClipPlane = getenv("FAR") ? atof(getenv("FAR")) : 1000;
    auto* rs = engine.system<eng::render::RenderSystem>();
    rs->setTargetFrameRate(0);
    std::stringstream ss(shots);
    std::string item;
    while (std::getline(ss, item, ';')) {
        char name[64];
        float x, y, z, yaw, pitch;
        // The width 63 leaves room for the terminating zero in name[64]. Yaw comes before pitch
        // here, but fromEuler takes pitch first: "door 1 2 3 90 10" looks from (1, 2, 3) with
        // pitch 10 and yaw 90, and lands in /tmp/shot_door.png.
        sscanf(item.c_str(), "%63s %f %f %f %f %f", name, &x, &y, &z, &yaw, &pitch);
        cam.transform().setPosition({x, y, z});
        cam.transform().setRotation(eng::math::fromEuler(pitch, yaw, 0));
        // Frames must run after the camera moves, or the picture would still show the previous
        // pose.
        for (int i = 0; i < 3; ++i) engine.step(1 / 60.f);
        auto st = rs->saveScreenshot(std::string("/tmp/shot_") + name + ".png");
        // A failed save is printed and the loop goes on to the next item; the test does not fail
        // for it.
        printf("%s: %s\n", name, st.ok() ? "ok" : st.message().c_str());
    }
}

/*
 * Gives the core tests one journal for the whole program, the path of a fixture folder, and a
 * World whose constructor clears that journal so entries of an earlier test do not leak in.
 */
#include "probe.hpp"

#include <cstdlib>

namespace test {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

std::string fixtureRoot(const std::string& name) {
    // The environment wins over the built-in path.
    const char* src = std::getenv("ULB_SOURCE_DIR");
    std::string root = src ? src : ULB_SOURCE_DIR;
    return root + "/tests/fixtures/" + name;
}

World::World(const std::string& root) : engine(eng::EngineConfig{fixtureRoot(root), 0.02f}) {
    journal().clear();
}

eng::Scene& World::empty() {
    engine.activateScene(std::make_unique<eng::Scene>(engine, "test"));
    return *engine.scene();
}

} // namespace test

ENG_REGISTER(test::Probe)
ENG_REGISTER(test::EarlyProbe)
ENG_REGISTER(test::AllTypes)
ENG_REGISTER(test::NeedsTarget)
ENG_REGISTER(test::Pair)
ENG_REGISTER(test::Lever)
ENG_REGISTER(test::Bell)

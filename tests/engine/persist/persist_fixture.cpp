/*
 * Builds the scratch folders and the small world that the persistence tests save and load. The
 * constructor creates the scene with its components still at their start values, and `play()` then
 * moves them away from those, so a test can save a played world and load it into a newly built
 * one. The component pointers are borrowed from the scene, which owns the objects.
 */
#include "persist_fixture.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace test {

ENG_REGISTER(Item)
ENG_REGISTER(Inventory)
ENG_REGISTER(Stats)

TempDir::TempDir() {
    // The counter keeps several folders in one process apart, and the process id separates
    // processes.
    static std::atomic<int> n{0};
    path_ = fs::temp_directory_path() /
            ("eng_persist_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error_code a failed removal cannot throw from the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_))
        out.push_back(e.path().filename());
    // Directory iteration has no defined order; sorting lets tests compare against fixed lists and
    // index into the result.
    std::sort(out.begin(), out.end());
    return out;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

SavedWorld::SavedWorld(eng::Engine& engine) : scene(std::make_unique<eng::Scene>(engine, "world")) {
    auto object = [&](const char* id, bool saved) -> eng::GameObject& {
        eng::GameObject& g = scene->createFromData(id, id, nullptr);
        g.setSaved(saved);
        return g;
    };
    eng::GameObject& player = object("player", true);
    inventory = player.addComponent<Inventory>();
    stats = player.addComponent<Stats>();
    knife = object("knife", true).addComponent<Item>();
    eng::GameObject& lampObj = object("lamp", true);
    lampObj.SetActive(false);
    lamp = lampObj.addComponent<Item>();
    eng::GameObject& keyObj = object("key", true);
    key = keyObj.addComponent<Item>();
    spare = keyObj.addComponent<Item>(); // the second Item on the object: index 1
    loose = object("loose", false).addComponent<Item>();
}

void SavedWorld::play() {
    // The null slots check that gaps keep their positions, so the knife must return at index 2,
    // not 1.
    inventory->Slot = {&object("lamp"), nullptr, &object("knife"), nullptr};
    inventory->ActiveSlot = 2;
    // Refers to the second Item on its object, so a reference by object alone would find `key`
    // instead.
    inventory->favourite = spare;
    stats->Salud = 2;
    stats->tiempo = 0.1f;
    stats->Seguro = true;
    // Quotes, a newline and non-ASCII letters make the text depend on correct escaping.
    stats->nota = "Guardo \"el\" juego\n¡ñ!";
    stats->pos = {1.5f, -20.25f, 1e-7f};
    stats->rot = glm::normalize(eng::Quat(0.5f, 0.5f, 0.5f, 0.5f));
    stats->flags = {true, false, true};
    stats->states = {0, 1, 2, 1};
    stats->points = {{1, 2, 3}, {-4, 5.5f, 6}};
    stats->rots = {eng::Quat(1, 0, 0, 0), glm::normalize(eng::Quat(0, 0, 1, 1))};
    stats->log = {"a", "", "ç"};
    knife->uses = 3;
    knife->label = "knife";
    lamp->uses = 7;
    key->uses = 1;
    spare->uses = 9;
    spare->label = "spare";
    loose->uses = 11;
    // This field is reflected without the Saved flag, so 42 must not turn up in a loaded world.
    for (Item* i : {knife, lamp, key, spare, loose})
        i->scratch = 42;
}

} // namespace test

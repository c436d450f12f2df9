#pragma once
// A scratch folder per test, and a small saved scene: a player whose inventory holds item
// objects by reference, items of which one is inactive, and an object not marked for saving.
#include "engine/core/engine.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    /// File names in the folder, sorted.
    std::vector<std::string> files() const;

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& p);
void writeBytes(const std::filesystem::path& p, const std::string& bytes);

class Item : public eng::Behaviour {
    ENG_COMPONENT(Item)
public:
    int uses = 0;
    std::string label;
    int scratch = 0; // not saved
    static void Reflect(eng::ClassBuilder<Item>& c) {
        c.field("uses", &Item::uses, eng::Saved)
            .field("label", &Item::label, eng::Saved)
            .field("scratch", &Item::scratch);
    }
};

class Inventory : public eng::Behaviour {
    ENG_COMPONENT(Inventory)
public:
    std::vector<eng::Ref<eng::GameObject>> Slot;
    int ActiveSlot = 0;
    Item* favourite = nullptr;
    static void Reflect(eng::ClassBuilder<Inventory>& c) {
        c.field("Slot", &Inventory::Slot, eng::Saved | eng::Optional)
            .field("ActiveSlot", &Inventory::ActiveSlot, eng::Saved)
            .field("favourite", &Inventory::favourite, eng::Saved | eng::Optional);
    }
};

class Stats : public eng::Behaviour {
    ENG_COMPONENT(Stats)
public:
    int Salud = 5;
    float tiempo = 0;
    bool Seguro = false;
    std::string nota;
    eng::Vec3 pos{0};
    eng::Quat rot{1, 0, 0, 0};
    std::vector<bool> flags;
    std::vector<int> states;
    std::vector<eng::Vec3> points;
    std::vector<eng::Quat> rots;
    std::vector<std::string> log;
    static void Reflect(eng::ClassBuilder<Stats>& c) {
        c.field("Salud", &Stats::Salud, eng::Saved)
            .field("tiempo", &Stats::tiempo, eng::Saved)
            .field("Seguro", &Stats::Seguro, eng::Saved)
            .field("nota", &Stats::nota, eng::Saved)
            .field("pos", &Stats::pos, eng::Saved)
            .field("rot", &Stats::rot, eng::Saved)
            .field("flags", &Stats::flags, eng::Saved)
            .field("states", &Stats::states, eng::Saved)
            .field("points", &Stats::points, eng::Saved)
            .field("rots", &Stats::rots, eng::Saved)
            .field("log", &Stats::log, eng::Saved);
    }
};

/// The fixture scene, not activated (so no component has woken: they are saved all the same).
struct SavedWorld {
    std::unique_ptr<eng::Scene> scene;
    Inventory* inventory = nullptr;
    Stats* stats = nullptr;
    Item *knife = nullptr, *lamp = nullptr, *key = nullptr, *spare = nullptr, *loose = nullptr;

    explicit SavedWorld(eng::Engine& engine);
    eng::GameObject& object(const std::string& id) const { return *scene->findById(id); }
    /// Gives every saved field a value different from the scene's start values.
    void play();
};

} // namespace test

/*
 * Gives the core tests components to load, call and watch, and a World that runs an engine by
 * hand. Reflect binds members to names, and scene data reaches fields and methods through those
 * names, so a rename there changes what fixtures must say. Probe and EarlyProbe write lifecycle
 * calls to the shared journal; the others keep what they were given in public members for a test
 * to read. World's constructor clears the journal, so a test makes its World before the calls it
 * wants to see.
 */
#pragma once
// Test components shared by the core tests.
#include "engine/core/call.hpp"
#include "engine/core/core.hpp"
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace test {

/// Every lifecycle call of every Probe, as "name:Call".
std::vector<std::string>& journal();

class Probe : public eng::Behaviour {
    ENG_COMPONENT(Probe)
public:
    // Stays empty on a Probe made in code, whose entries then read ":Awake".
    std::string label;
    bool disableSelfOnEnable = false;
    int pings = 0;
    int lastArg = 0;
    void note(const char* what) { journal().push_back(label + ":" + what); }
    void Awake() override { note("Awake"); }
    void OnEnable() override {
        note("OnEnable");
        // Runs while OnEnable is still on the stack; the note comes first, so the journal shows
        // OnEnable ahead of whatever disabling adds.
        if (disableSelfOnEnable) setEnabled(false);
    }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationQuit() override { note("OnApplicationQuit"); }
    void Ping() {
        ++pings;
        note("Ping");
    }
    void PingWith(int v) {
        lastArg = v;
        note("PingWith");
    }
    // Leaves pings and lastArg unbound, so scene data cannot name them as fields.
    static void Reflect(eng::ClassBuilder<Probe>& c) {
        c.field("label", &Probe::label)
            .field("disableSelfOnEnable", &Probe::disableSelfOnEnable)
            .method("Ping", &Probe::Ping)
            .method("PingWith", &Probe::PingWith);
    }
};

/// Runs before every other class.
class EarlyProbe : public eng::Behaviour {
    ENG_COMPONENT(EarlyProbe)
public:
    std::string label;
    void Awake() override { journal().push_back(label + ":Awake"); }
    void OnEnable() override { journal().push_back(label + ":OnEnable"); }
    void Start() override { journal().push_back(label + ":Start"); }
    static void Reflect(eng::ClassBuilder<EarlyProbe>& c) {
        c.field("label", &EarlyProbe::label).executionOrder(-100);
    }
};

// Skips 1, so reading an enumerator by its position would show: Angry is the second, but its value
// is 2.
enum class Mood { Calm = 0, Angry = 2 };

/// One field of every reflected type.
class AllTypes : public eng::Behaviour {
    ENG_COMPONENT(AllTypes)
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    eng::Vec2 v2{0};
    eng::Vec3 v3{0};
    eng::Quat q{1, 0, 0, 0};
    eng::Color col;
    Mood mood = Mood::Calm;
    std::vector<int> ints;
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<eng::Vec3> points;
    eng::GameObject* other = nullptr;
    eng::Ref<eng::GameObject> otherRef;
    Probe* probe = nullptr;
    eng::Ref<Probe> probeRef;
    std::vector<eng::GameObject*> objects;
    eng::TemplateRef prefab;
    eng::AssetRef sound;
    // Only b and i carry Saved. The four single references are Optional, because an unset
    // reference without that flag fails the load, as NeedsTarget shows; objects, prefab and sound
    // go without it and may still be left out.
    static void Reflect(eng::ClassBuilder<AllTypes>& c) {
        c.field("b", &AllTypes::b, eng::Saved)
            .field("i", &AllTypes::i, eng::Saved)
            .field("f", &AllTypes::f)
            .field("s", &AllTypes::s)
            .field("v2", &AllTypes::v2)
            .field("v3", &AllTypes::v3)
            .field("q", &AllTypes::q)
            .field("col", &AllTypes::col)
            .field("mood", &AllTypes::mood)
            .field("ints", &AllTypes::ints)
            .field("flags", &AllTypes::flags)
            .field("names", &AllTypes::names)
            .field("points", &AllTypes::points)
            .field("other", &AllTypes::other, eng::Optional)
            .field("otherRef", &AllTypes::otherRef, eng::Optional)
            .field("probe", &AllTypes::probe, eng::Optional)
            .field("probeRef", &AllTypes::probeRef, eng::Optional)
            .field("objects", &AllTypes::objects)
            .field("prefab", &AllTypes::prefab)
            .field("sound", &AllTypes::sound);
    }
};

/// A component whose reference must be set by the scene.
class NeedsTarget : public eng::Behaviour {
    ENG_COMPONENT(NeedsTarget)
public:
    eng::GameObject* target = nullptr;
    static void Reflect(eng::ClassBuilder<NeedsTarget>& c) {
        c.field("target", &NeedsTarget::target);
    }
};

/// Holds no ends or two; its own check says so when a scene gives another count.
class Pair : public eng::Behaviour {
    ENG_COMPONENT(Pair)
public:
    std::vector<int> ends;
    Pair* partner = nullptr;
    // Returns an empty string to accept. It reads the partner's ends, so it can run only after all
    // objects have their fields. With no ends here and two on the partner, the first test passes
    // and the second refuses.
    static std::string Check(const Pair& p) {
        if (p.ends.size() != 0 && p.ends.size() != 2)
            return "ends holds " + std::to_string(p.ends.size()) + ", not 0 or 2";
        if (p.partner && p.partner->ends.size() != p.ends.size())
            return "its partner holds another count of ends";
        return {};
    }
    static void Reflect(eng::ClassBuilder<Pair>& c) {
        c.field("ends", &Pair::ends)
            .field("partner", &Pair::partner, eng::Optional)
            .check(&Pair::Check);
    }
};

/// Holds calls as scene data gives them: a list run on Pull, and one call of its own.
class Lever : public eng::Behaviour {
    ENG_COMPONENT(Lever)
public:
    std::vector<eng::Call> onPull;
    eng::Call onBreak;
    // Runs the calls in list order. A call must not add to or remove from onPull, which would
    // invalidate this loop.
    void Pull() {
        for (const eng::Call& c : onPull)
            c();
    }
    static void Reflect(eng::ClassBuilder<Lever>& c) {
        c.field("onPull", &Lever::onPull).field("onBreak", &Lever::onBreak);
    }
};

/// Call targets with each kind of argument; Ping is also a Probe method.
class Bell : public eng::Behaviour {
    ENG_COMPONENT(Bell)
public:
    std::vector<std::string> rung;
    eng::GameObject* taken = nullptr;
    float volume = 0;
    bool muted = false;
    int pings = 0;
    void Ring(const std::string& s) { rung.push_back(s); }
    void Take(eng::GameObject* g) { taken = g; }
    void SetVolume(float v) { volume = v; }
    void Mute(bool m) { muted = m; }
    void Ping() { ++pings; }
    // Binds methods and no fields, so scene data reaches a Bell through calls alone. The arguments
    // cover a string, an object, a float, a bool and none.
    static void Reflect(eng::ClassBuilder<Bell>& c) {
        c.method("Ring", &Bell::Ring)
            .method("Take", &Bell::Take)
            .method("SetVolume", &Bell::SetVolume)
            .method("Mute", &Bell::Mute)
            .method("Ping", &Bell::Ping);
    }
};

/// An engine wired to the fixture folder, with a fixed frame step.
struct World {
    explicit World(const std::string& root = "core");
    eng::Engine engine;
    eng::Scene& empty(); // activates an empty scene and returns it
    // Steps the engine n times, and not at all for zero or less. At the default dt, frames(5)
    // passes 0.1 seconds.
    void frames(int n, float dt = 0.02f) {
        for (int k = 0; k < n; ++k)
            engine.step(dt);
    }
};

std::string fixtureRoot(const std::string& name);

} // namespace test

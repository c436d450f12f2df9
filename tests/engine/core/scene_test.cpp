/*
 * Checks how scene files become objects: the errors bad data gives, building in one go and in
 * slices, reading and writing of field types, templates, look-ups and overrides. Tests with their
 * own data write JSON into a TempScenes folder and point an engine at it; the others load fixtures
 * through a World. A scene can be built off to the side, by SceneBuild, loadInto or
 * buildSceneFile, and activated later, while loading by name does both. Load errors come back as a
 * Status, and the tests look for parts of its message.
 */
#include "probe.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scene root on disk that lives as long as this object. Tests declare it before their engine, so
// destruction in reverse order ends the engine first and removes its folder afterwards.
struct TempScenes {
    fs::path root;
    TempScenes() {
        // The process id keeps apart test programs that run at the same time, and the counter
        // keeps apart the folders of one process, as the case loops below make one for each row.
        root = fs::temp_directory_path() /
               ("ulb_scenes_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::create_directories(root / "scenes" / "templates");
    }
    ~TempScenes() { fs::remove_all(root); }
    // rel is taken below scenes, so "templates/Crate.json" lands in scenes/templates. Missing
    // parent folders are made first, because ofstream does not create them and would fail to open
    // the file.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / "scenes" / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an engine reads it.
        std::ofstream(root / "scenes" / rel) << text;
    }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

} // namespace

// Each row is one broken scene and goes through two paths: a load by name, and a build in slices
// that must end in the very same message. In the row with two Pairs, x has no ends and passes the
// count check, then fails because its partner y holds 2 against 0. Indices in references count
// from 0: "@y[1]" asks for a second Probe, and y has just one.
TEST(SceneLoading, DataErrorsNameFileObjectComponentAndField) {
    struct Case {
        const char* name;
        const char* json;
        // Needs only to appear somewhere in the full message, so a row may leave out the file and
        // object prefix.
        const char* message;
    } cases[] = {
        {"bad json", "{ \"objects\": [ { \"id\": \"x\", } ", "bad.json:1: bad JSON"},
        {"unknown component", R"({"objects":[{"id":"x","components":[{"type":"Nope"}]}]})",
         "bad.json: object 'x', component 'Nope': unknown component"},
        {"unknown field", R"({"objects":[{"id":"x","components":[{"type":"Probe","lable":"a"}]}]})",
         "bad.json: object 'x', component 'Probe', field 'lable': unknown field"},
        {"wrong type", R"({"objects":[{"id":"x","components":[{"type":"AllTypes","i":"seven"}]}]})",
         "bad.json: object 'x', component 'AllTypes', field 'i': expected an integer, got a "
         "string"},
        {"bad vector", R"({"objects":[{"id":"x","components":[{"type":"AllTypes","v3":[1,2]}]}]})",
         "field 'v3': expected [x, y, z]"},
        {"dangling reference",
         R"({"objects":[{"id":"x","components":[{"type":"AllTypes","other":"@ghost"}]}]})",
         "bad.json: object 'x', component 'AllTypes', field 'other': dangling reference '@ghost'"},
        {"missing component on target",
         R"({"objects":[{"id":"x","components":[{"type":"AllTypes","probe":"@x"}]}]})",
         "field 'probe': object 'x' has no component Probe"},
        {"required reference left empty",
         R"({"objects":[{"id":"x","components":[{"type":"NeedsTarget"}]}]})",
         "bad.json: object 'x', component 'NeedsTarget', field 'target': required reference is "
         "empty"},
        {"refused by the class's own check",
         R"({"objects":[{"id":"x","components":[{"type":"Pair","ends":[1,2,3]}]}]})",
         "bad.json: object 'x', component 'Pair': ends holds 3, not 0 or 2"},
        // Checked once every object has its fields: the partner comes later in the file.
        {"a check across objects",
         R"({"objects":[{"id":"x","components":[{"type":"Pair","partner":"@y"}]},
             {"id":"y","components":[{"type":"Pair","ends":[1,2]}]}]})",
         "bad.json: object 'x', component 'Pair': its partner holds another count of ends"},
        {"duplicate id", R"({"objects":[{"id":"x"},{"id":"x"}]})",
         "bad.json: object 'x': duplicate id"},
        {"missing id", R"({"objects":[{"name":"nameless"}]})", "an object without an \"id\""},
        {"unknown key", R"({"objects":[{"id":"x","colour":1}]})",
         "object 'x': unknown key 'colour'"},
        {"unknown layer", R"({"objects":[{"id":"x","layer":"Nowhere"}]})", "unknown layer"},
        {"unknown template",
         R"({"objects":[{"id":"x","components":[{"type":"AllTypes","prefab":"Ghost"}]}]})",
         "field 'prefab': unknown template 'Ghost'"},
        {"include escaping the folder", R"({"include":["../secret.json"]})", "bad include"},
        {"missing include", R"({"include":["nothere.json"]})", "nothere.json: cannot be read"},
        // Calls: the holder's file, object, component and field, then the call's own target,
        // component and method.
        {"call to a component the target lacks",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@x","component":"Bell","method":"Ring"}]}]}]})",
         "bad.json: object 'x', component 'Lever', field 'onPull': element 0: call Bell.Ring on "
         "'x': the object has no component Bell"},
        {"call to an unregistered method",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","component":"Probe","method":"Pong"}]}]},
             {"id":"y","components":[{"type":"Probe"}]}]})",
         "field 'onPull': element 0: call Probe.Pong on 'y': Probe has no such method"},
        {"call with a string for an int",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","component":"Probe","method":"PingWith","arg":"seven"}]}]},
             {"id":"y","components":[{"type":"Probe"}]}]})",
         "call Probe.PingWith on 'y': argument: expected an integer, got a string"},
        {"call with a fraction for an int",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","component":"Probe","method":"PingWith","arg":2.5}]}]},
             {"id":"y","components":[{"type":"Probe"}]}]})",
         "call Probe.PingWith on 'y': argument: expected an integer, got a number"},
        {"call with an argument for a method that takes none",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","component":"Probe","method":"Ping","arg":1}]}]},
             {"id":"y","components":[{"type":"Probe"}]}]})",
         "call Probe.Ping on 'y': argument: it takes no argument"},
        {"action without the argument its method needs",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","component":"Bell","method":"Ring"}]}]},
             {"id":"y","components":[{"type":"Bell"}]}]})",
         "call Bell.Ring on 'y': it takes a string and its caller passes no argument"},
        {"call without a component, two classes have the method",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","method":"Ping"}]}]},
             {"id":"y","components":[{"type":"Probe"},{"type":"Bell"}]}]})",
         "call ?.Ping on 'y': Bell, Probe all have it; give \"component\""},
        {"call without a component, none has the method",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y","method":"Ring"}]}]},
             {"id":"y","components":[{"type":"Probe"}]}]})",
         "call ?.Ring on 'y': no component of the object has that method"},
        {"call to the second of one component",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@y[1]","component":"Probe","method":"Ping"}]}]},
             {"id":"y","components":[{"type":"Probe"}]}]})",
         "call Probe.Ping on 'y': the object has no component Probe"},
        {"call to a dangling target",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onPull":[{"target":"@ghost","component":"Probe","method":"Ping"}]}]}]})",
         "field 'onPull': element 0: dangling reference '@ghost'"},
        {"call with an unknown key",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onBreak":{"target":"@x","component":"Lever","method":"Pull","args":1}}]}]})",
         "component 'Lever', field 'onBreak': call: unknown key 'args'"},
        {"call without a target",
         R"({"objects":[{"id":"x","components":[{"type":"Lever",
             "onBreak":{"component":"Lever","method":"Pull"}}]}]})",
         "field 'onBreak': a call needs \"target\" and \"method\""},
    };
    for (const Case& c : cases) {
        TempScenes t;
        t.write("bad.json", c.json);
        eng::Engine engine(eng::EngineConfig{t.root});
        eng::Status s = engine.loadSceneNow("bad");
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.message().find(c.message), std::string::npos)
            << c.name << ": got \"" << s.message() << "\"";
        EXPECT_EQ(engine.scene(), nullptr) << c.name; // nothing half-applied
        // The same document built a slice at a time fails the same way.
        eng::Scene sliced(engine, "bad");
        eng::SceneBuild build(engine.loader(), sliced, t.root / "scenes" / "bad.json");
        // step returns true once the build is over, by failure as well as by success, and this
        // loop relies on that to end. A budget of zero nanoseconds gives the smallest slices.
        while (!build.step(std::chrono::nanoseconds(0))) {
        }
        EXPECT_EQ(build.status().message(), s.message()) << c.name << ", in slices";
        EXPECT_LT(build.progress(), 1.f) << c.name;
    }
}

// Builds the same two files twice, once with loadInto and once slice by slice, and compares the
// results. Objects a and d name each other across the files, so neither reading order could fill
// both references straight away: they can resolve only once both objects exist.
TEST(SceneLoading, ABuildInSlicesRisesStepByStepToTheSceneOfABuildInOneGo) {
    TempScenes t;
    t.write("main.json", R"({"include": ["part.json"], "objects": [
        {"id": "a", "components": [{"type": "AllTypes", "other": "@d"}]},
        {"id": "b", "children": [{"id": "b1"}]}]})");
    t.write("part.json", R"({"objects": [{"id": "c"},
        {"id": "d", "components": [{"type": "AllTypes", "other": "@a"}]}]})");
    eng::Engine engine(eng::EngineConfig{t.root});
    eng::Scene whole(engine, "main");
    ASSERT_TRUE(engine.loader().loadInto(whole, t.root / "scenes" / "main.json").ok());

    eng::Scene sliced(engine, "main");
    eng::SceneBuild build(engine.loader(), sliced, t.root / "scenes" / "main.json");
    std::vector<float> seen;
    // The step that returns true leaves the loop before its progress is noted, so twelve slices
    // give eleven values.
    while (!build.step(std::chrono::nanoseconds(0)))
        seen.push_back(build.progress());
    ASSERT_TRUE(build.status().ok()) << build.status().message();
    EXPECT_FLOAT_EQ(build.progress(), 1);
    // Two files read, four top-level objects, two components' fields, the same two prepared
    // and the two files let go: twelve slices, the last finishing.
    ASSERT_EQ(seen.size(), 11u);
    // Sorted says the values do not fall; the set below, as large as the list, says none repeats.
    // Together they mean strictly rising progress.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.f);
    EXPECT_LT(seen.back(), 1.f);
    EXPECT_EQ(std::set<float>(seen.begin(), seen.end()).size(), seen.size()) << "each slice counts";

    auto ids = [](const eng::Scene& s) {
        std::vector<std::string> v;
        for (eng::GameObject* g : s.allObjects())
            v.push_back(g->id());
        return v;
    };
    EXPECT_EQ(ids(sliced), ids(whole));
    EXPECT_EQ(sliced.findById("a")->get<test::AllTypes>()->other, sliced.findById("d"));
    EXPECT_EQ(sliced.findById("d")->get<test::AllTypes>()->other, sliced.findById("a"));
}

namespace {

/// Notes its Prepare, whether the scene was live then, and the label it had read.
class Preparer : public eng::Component {
    ENG_COMPONENT(Preparer)
public:
    std::string label;
    // The suffix tells whether it ran during the scene's build or after activation. The label is
    // written as it stands now, so a Prepare that came before the fields were read would leave a
    // bare ":Prepare".
    void Prepare() override {
        test::journal().push_back(label + ":Prepare" +
                                  (gameObject().scene().live() ? " (live)" : ""));
    }
    void Awake() override { test::journal().push_back(label + ":Awake"); }
    static void Reflect(eng::ClassBuilder<Preparer>& c) { c.field("label", &Preparer::label); }
};
// Registration is what lets scene data name "Preparer". It holds for the whole test program, so no
// other class there may take the same name.
ENG_REGISTER(Preparer)

} // namespace

TEST(SceneLoading, ComponentsPrepareOnceWhileTheSceneIsBuiltAndAtAwakeWhenMadeLater) {
    TempScenes t;
    t.write("main.json", R"({"objects": [
        {"id": "a", "components": [{"type": "Preparer", "label": "a"}]},
        {"id": "off", "active": false, "components": [{"type": "Preparer", "label": "off"}]}]})");
    eng::Engine engine(eng::EngineConfig{t.root});
    auto scene = std::make_unique<eng::Scene>(engine, "main");
    eng::SceneBuild build(engine.loader(), *scene, t.root / "scenes" / "main.json");
    // No World is made here, so nothing else has cleared the entries of earlier tests.
    test::journal().clear();
    while (!build.step(std::chrono::nanoseconds(0))) {
    }
    ASSERT_TRUE(build.status().ok()) << build.status().message();
    // Fields first, and the inactive object's component too: it has its data already.
    EXPECT_EQ(test::journal(), (std::vector<std::string>{"a:Prepare", "off:Prepare"}));
    test::journal().clear();
    engine.activateScene(std::move(scene));
    EXPECT_EQ(test::journal(), std::vector<std::string>{"a:Awake"});
    test::journal().clear();
    engine.scene()->findById("off")->SetActive(true);
    EXPECT_EQ(test::journal(), std::vector<std::string>{"off:Awake"}) << "prepared only once";
    test::journal().clear();
    // No fields are read for a component added in code, so its label is empty. Both calls come
    // inside addComponent because the scene is live and the object active.
    auto* late = engine.scene()->findById("a")->addComponent<Preparer>();
    EXPECT_EQ(test::journal(), (std::vector<std::string>{":Prepare (live)", ":Awake"}));
    (void)late;
}

TEST(SceneLoading, MissingSceneAndBadNamesAreErrors) {
    test::World w;
    EXPECT_FALSE(w.engine.loadSceneNow("nope").ok());
    // A name with ".." in it must fail too, although lifecycle loads by its plain name in the
    // tests below.
    EXPECT_FALSE(w.engine.loadSceneNow("../core/scenes/lifecycle").ok());
}

TEST(SceneLoading, AFailedEndOfFrameLoadKeepsTheCurrentScene) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    auto old = eng::Log::setSink(nullptr);
    // Returns no status: the attempt comes in the frame stepped next, and its outcome is read from
    // lastLoadStatus.
    w.engine.loadScene("nope");
    w.frames(1);
    eng::Log::setSink(old);
    EXPECT_FALSE(w.engine.lastLoadStatus().ok());
    EXPECT_EQ(w.engine.activeSceneName(), "lifecycle");
}

TEST(SceneLoading, EveryFieldTypeReadsFromSceneData) {
    test::World w;
    eng::Status st = w.engine.loadSceneNow("types");
    ASSERT_TRUE(st.ok()) << st.message();
    eng::Scene& s = *w.engine.scene();
    eng::GameObject* holder = s.findById("holder");
    eng::GameObject* target = s.findById("target");
    ASSERT_TRUE(holder && target);
    EXPECT_EQ(holder->tag(), "Interactable");
    EXPECT_EQ(holder->layer(), 5);
    EXPECT_TRUE(holder->saved());
    // Angles pass through a quaternion and come back with rounding, hence a tolerance where plain
    // numbers are compared exactly.
    EXPECT_NEAR(holder->transform().eulerAngles().y, 90.f, 1e-3f);
    auto* t = holder->get<test::AllTypes>();
    EXPECT_TRUE(t->b);
    EXPECT_EQ(t->i, 7);
    EXPECT_EQ(t->f, 2.5f);
    EXPECT_EQ(t->s, "¡Hola! <color=#FF0000>");
    EXPECT_EQ(t->v2, eng::Vec2(1, 2));
    EXPECT_EQ(t->v3, eng::Vec3(1, 2, 3));
    EXPECT_NEAR(eng::math::toEuler(t->q).y, 90.f, 1e-3f);
    EXPECT_NEAR(t->col.g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(t->col.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(t->mood, test::Mood::Angry);
    EXPECT_EQ(t->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(t->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->points.size(), 2u);
    EXPECT_EQ(t->other, target);
    EXPECT_EQ(t->otherRef.get(), target);
    // probe points to the first Probe on target and probeRef to the second, so a reference has to
    // be able to say which one it means.
    EXPECT_EQ(t->probe, target->getAll<test::Probe>()[0]);
    EXPECT_EQ(t->probeRef.get(), target->getAll<test::Probe>()[1]);
    // An empty entry keeps its place in the list as null.
    EXPECT_EQ(t->objects, (std::vector<eng::GameObject*>{target, nullptr, holder}));
    EXPECT_EQ(t->prefab.name, "Crate");
    EXPECT_EQ(t->sound.name, "door_open");
    // The included file's template copy.
    eng::GameObject* extra = s.findById("extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name(), "Extra");
    EXPECT_EQ(extra->transform().position(), eng::Vec3(5, 0, 0));
    // An object inside a template copy gets the id of the copy, a slash and its own id, so the
    // lids of two copies with different ids cannot clash.
    eng::GameObject* lid = s.findById("extra/lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->get<test::AllTypes>()->other, extra);
}

// Writes each field of holder to JSON, reads that into a new component and writes it again; both
// JSON values must match. The loop follows the class's field table, so a field bound later is
// covered without a change here.
TEST(SceneLoading, EveryFieldTypeRoundTripsThroughJson) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("types").ok());
    eng::Scene& s = *w.engine.scene();
    // Lets references travel as ids. resolve and idOf must undo each other, or a field would read
    // back another object than the one it wrote.
    struct Ids : eng::RefContext {
        eng::Scene& scene;
        explicit Ids(eng::Scene& sc) : scene(sc) {}
        eng::GameObject* resolve(const std::string& id) override {
            if (auto* g = scene.findById(id)) return g;
            // Throws instead of returning null, so a lost object cannot pass for an empty
            // reference.
            throw eng::DataError("dangling reference '@" + id + "'");
        }
        std::string idOf(const eng::GameObject& g) const override { return g.id(); }
    } ids(s);
    auto* src = s.findById("holder")->get<test::AllTypes>();
    auto& copyObj = s.createObject("copy");
    auto* dst = copyObj.addComponent<test::AllTypes>();
    for (const eng::FieldInfo& f : src->classInfo().fields) {
        eng::Json j = f.write(*src, ids);
        f.read(*dst, j, ids);
        EXPECT_EQ(f.write(*dst, ids), j) << f.name;
    }
    // Equal JSON proves only equal ids; these lines compare the objects reached. probeRef is the
    // second Probe on its object, so the written form has to carry which one.
    EXPECT_EQ(dst->probeRef.get(), src->probeRef.get());
    EXPECT_EQ(dst->objects, src->objects);
    EXPECT_TRUE(src->classInfo().field("b")->saved());
    EXPECT_FALSE(src->classInfo().field("f")->saved());
}

// References inside a template must point into the copy they belong to. Two copies of Crate are
// made, since with a single one a reference that always led to the first copy would go unseen.
TEST(Templates, CopiesGetFreshObjectsAndInternalReferences) {
    test::World w;
    eng::Scene& s = w.empty();
    eng::GameObject* one = s.instantiate("Crate", {0, 0, 0}, eng::math::Identity);
    eng::GameObject* two = s.instantiate("Crate", {3, 0, 0}, eng::math::Identity);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_TRUE(one->id().empty()); // run-time copies have no save identity
    auto* lidOne = one->transform().find("Lid")->gameObject().get<test::AllTypes>();
    auto* lidTwo = two->transform().find("Lid")->gameObject().get<test::AllTypes>();
    EXPECT_EQ(lidOne->other, one);
    EXPECT_EQ(lidTwo->other, two);
    EXPECT_EQ(lidTwo->probeRef.get(), two->get<test::Probe>());
    EXPECT_EQ(lidTwo->objects[0], &lidTwo->gameObject());

    eng::GameObject* child = s.instantiateChild("Crate", two->transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform().parent(), &two->transform());
    // The child sits at no offset from its parent, so its world position is the parent's own.
    EXPECT_EQ(child->transform().position(), eng::Vec3(3, 0, 0));

    auto old = eng::Log::setSink(nullptr);
    // An unknown template yields null and no exception, so a caller has to test the result.
    EXPECT_EQ(s.instantiate("Ghost", {0, 0, 0}, eng::math::Identity), nullptr);
    eng::Log::setSink(old);
}

// The fixture has inactive objects, and the look-ups differ on them: findById and allObjects
// include them, findObject by name skips them.
TEST(Scenes, LookUpsByNameIdAndHierarchy) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    eng::Scene& s = *w.engine.scene();
    EXPECT_EQ(s.findObject("b"), s.findById("b"));
    EXPECT_EQ(s.findObject("d"), nullptr); // inactive objects are not found by name
    EXPECT_NE(s.findById("d"), nullptr);
    auto all = s.allObjects();
    std::vector<std::string> ids;
    for (auto* g : all)
        ids.push_back(g->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    eng::GameObject* a = s.findById("a");
    // Searches down and up begin at the object itself, so a here and b below find their own Probe
    // first.
    EXPECT_EQ(a->getInChildren<test::Probe>()->label, "a");
    EXPECT_EQ(a->getAllInChildren<test::Probe>().size(), 2u);
    EXPECT_EQ(s.findById("b")->getInParents<test::Probe>()->label, "b");
    // The flag lets inactive objects in: the same search finds two Probes with it and none
    // without.
    EXPECT_EQ(s.findById("c")->getAllInChildren<test::Probe>(true).size(), 2u);
    EXPECT_TRUE(s.findById("c")->getAllInChildren<test::Probe>(false).empty());
}

namespace {

/// A base scene in the scenes folder and a fixture outside it that includes it.
struct OverrideScenes : TempScenes {
    // The base constructor has made the folders by now. The holder's i starts at 7 and base.json's
    // own override makes it 8, so a fixture has an earlier override to beat. "crate" is a template
    // copy, and its lid is reached as "crate/lid".
    OverrideScenes() {
        write("parts/base.json", R"({
          "objects": [
            { "id": "holder", "position": [1, 2, 3],
              "components": [ { "type": "AllTypes", "i": 7, "f": 2.5, "s": "kept" } ] },
            { "id": "crate", "template": "Crate" } ],
          "override": [ { "id": "holder", "components": [ { "type": "AllTypes", "i": 8 } ] } ]
        })");
        write("templates/Crate.json", R"({ "id": "crate", "children": [
          { "id": "lid", "components": [ { "type": "AllTypes", "i": 1 } ] } ] })");
    }
    // fixture.json sits at the root, outside scenes, yet its includes are looked up from the
    // scenes folder: "parts/base.json" means scenes/parts/base.json. Each call overwrites the
    // file, and the caller owns the built scene through the result.
    eng::Result<std::unique_ptr<eng::Scene>> build(eng::Engine& engine, const std::string& json) {
        std::ofstream(root / "fixture.json") << json;
        return engine.buildSceneFile(root / "fixture.json");
    }
};

} // namespace

// Overrides are laid on with the included file's first: i is 7 in the object, 8 after base.json's
// override and 9 after the fixture's. Fields that no override names keep what the object gave,
// here f and s.
TEST(SceneOverrides, AFixtureChangesOnlyTheFieldsItNames) {
    OverrideScenes t;
    eng::Engine engine(eng::EngineConfig{t.root});
    auto built = t.build(engine, R"({
      "include": ["parts/base.json"],
      "objects": [ { "id": "floor" } ],
      "override": [
        { "id": "holder", "position": [0, 5, 0], "active": false,
          "components": [ { "type": "AllTypes", "i": 9, "other": "@floor" } ] },
        { "id": "crate/lid", "components": [ { "type": "AllTypes", "f": 4 } ] } ]
    })");
    ASSERT_TRUE(built.ok()) << built.status().message();
    eng::Scene& s = *built.value();
    eng::GameObject* holder = s.findById("holder");
    auto* t1 = holder->get<test::AllTypes>();
    EXPECT_EQ(t1->i, 9) << "the fixture wins over the included file's own override";
    EXPECT_EQ(t1->f, 2.5f);
    EXPECT_EQ(t1->s, "kept");
    // The fixture's own objects can be targets: floor is not in base.json.
    EXPECT_EQ(t1->other, s.findById("floor"));
    EXPECT_EQ(holder->transform().localPosition(), eng::Vec3(0, 5, 0));
    EXPECT_FALSE(holder->activeSelf());
    auto* lid = s.findById("crate/lid")->get<test::AllTypes>();
    EXPECT_EQ(lid->i, 1);
    EXPECT_EQ(lid->f, 4.f);
}

TEST(SceneOverrides, ARequiredReferenceMayComeFromAnOverrideAlone) {
    OverrideScenes t;
    t.write("parts/needs.json", R"({ "objects": [ { "id": "needs",
        "components": [ { "type": "NeedsTarget" } ] } ] })");
    eng::Engine engine(eng::EngineConfig{t.root});
    auto built = t.build(engine, R"({ "include": ["parts/needs.json"],
      "objects": [ { "id": "aim" } ],
      "override": [ { "id": "needs", "components": [ { "type": "NeedsTarget", "target": "@aim" } ] } ]
    })");
    ASSERT_TRUE(built.ok()) << built.status().message();
    EXPECT_EQ(built.value()->findById("needs")->get<test::NeedsTarget>()->target,
              built.value()->findById("aim"));
    // Left empty by every file, it is reported against the file that built the component.
    auto bare = t.build(engine, R"({ "include": ["parts/needs.json"],
      "override": [ { "id": "needs", "position": [0, 1, 0] } ] })");
    // This override moves the object and leaves target empty, so the same include now fails.
    ASSERT_FALSE(bare.ok());
    EXPECT_NE(bare.status().message().find("needs.json: object 'needs', component 'NeedsTarget', "
                                           "field 'target': required reference is empty"),
              std::string::npos)
        << bare.status().message();
}

// Each row changes only the override list, on top of a base scene that builds when its overrides
// are good. The crate itself has no AllTypes, its lid has, and an override reaches only the object
// it names.
TEST(SceneOverrides, ABadOverrideIsADataErrorNamingTheFixture) {
    struct Case {
        const char* name;
        const char* override;
        const char* message;
    } cases[] = {
        {"unknown object", R"([{"id":"ghost"}])",
         "fixture.json: object 'ghost': override of an unknown object"},
        {"component not on the object",
         R"([{"id":"crate","components":[{"type":"AllTypes","i":1}]}])",
         "fixture.json: object 'crate', component 'AllTypes': no such component to override"},
        {"unknown key", R"([{"id":"holder","name":"x"}])",
         "object 'holder': unknown override key 'name'"},
        {"bad field", R"([{"id":"holder","components":[{"type":"AllTypes","i":"nine"}]}])",
         "fixture.json: object 'holder', component 'AllTypes', field 'i': expected an integer"},
        {"unknown field", R"([{"id":"holder","components":[{"type":"AllTypes","nope":1}]}])",
         "fixture.json: object 'holder', component 'AllTypes', field 'nope': unknown field"},
        {"not a list", R"({"id":"holder"})", "fixture.json: \"override\" must be an array"},
    };
    for (const Case& c : cases) {
        OverrideScenes t;
        eng::Engine engine(eng::EngineConfig{t.root});
        // The row goes in as raw JSON, so "not a list" ends as "override":{"id":"holder"}. The
        // std::string comes first because + cannot join two C strings.
        auto built = t.build(engine, std::string(R"({"include":["parts/base.json"],"override":)") +
                                         c.override + "}");
        ASSERT_FALSE(built.ok()) << c.name;
        EXPECT_NE(built.status().message().find(c.message), std::string::npos)
            << c.name << ": got \"" << built.status().message() << "\"";
    }
}

/*
 * Checks the typed key-value store behind the game's settings, and the folders it is kept in.
 * Values are set in memory and reach disk on `flush()`, so the tests flush one store and open a
 * second one on the same file to see what was really written. The failure cases look at the folder
 * itself: which files remain, under which names and with which bytes. The shared store and the
 * environment variables belong to the whole process, so the tests that use them put something back
 * at the end.
 */
#include "persist_fixture.hpp"

#include "engine/core/log.hpp"
#include "engine/persist/document.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/storage_paths.hpp"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using eng::Preferences;

TEST(Preferences, TypedRoundTripThroughTheFile) {
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    // Values that a careless text conversion would lose: the sign of negative zero, the largest
    // float, and FLT_MIN / 4, which is subnormal.
    const float floats[] = {0.1f, 50.f, -0.f, 1e-30f, FLT_MAX, 0.33333334f, FLT_MIN / 4};
    {
        Preferences p;
        ASSERT_TRUE(p.open(file).ok());
        p.setInt("idioma", 1);
        p.setInt("Reint", -7);
        for (size_t i = 0; i < std::size(floats); ++i)
            p.setFloat("f" + std::to_string(i), floats[i]);
        p.setString("nombre", "Señor \"ñ\"\n中文");
        p.setInt("gone", 3);
        p.remove("gone");
        ASSERT_TRUE(p.flush().ok());
    }
    Preferences p;
    ASSERT_TRUE(p.open(file).ok());
    EXPECT_EQ(p.getInt("idioma"), 1);
    EXPECT_EQ(p.getInt("Reint"), -7);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default 123 is not among the stored values, so a missing key cannot pass. The bytes
        // are compared because `==` treats -0 and 0 as equal.
        float got = p.getFloat("f" + std::to_string(i), 123.f);
        EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << "float " << i << " exact";
    }
    EXPECT_EQ(p.getString("nombre"), "Señor \"ñ\"\n中文");
    EXPECT_FALSE(p.has("gone"));
    EXPECT_TRUE(p.has("idioma"));
}

TEST(Preferences, DefaultsForMissingAndOtherTypedKeys) {
    // This store is never opened: reading and writing values needs no file, only flushing does.
    Preferences p;
    p.setInt("FPS", 1);
    p.setFloat("brillo", 0.5f);
    EXPECT_EQ(p.getInt("nope", 9), 9);
    EXPECT_FLOAT_EQ(p.getFloat("FPS", 2.5f), 2.5f); // an int is not read as a float
    EXPECT_EQ(p.getInt("brillo", 4), 4);
    EXPECT_EQ(p.getString("FPS", "x"), "x");
    // Setting the key as a float replaces its int, so `getInt` falls back to its default of -1
    // instead of converting 60.
    p.setFloat("FPS", 60.f); // a key has one type at a time
    EXPECT_EQ(p.getInt("FPS", -1), -1);
    EXPECT_FLOAT_EQ(p.getFloat("FPS"), 60.f);
}

TEST(Preferences, FlushKeepsTheBackupAndSkipsUnchangedStores) {
    test::TempDir dir;
    const fs::path file = dir / "preferences.json";
    Preferences p;
    EXPECT_FALSE(p.flush().ok()) << "no file bound yet";
    ASSERT_TRUE(p.open(file).ok());
    ASSERT_TRUE(p.flush().ok()); // an empty store still writes its file once
    p.setInt("a", 1);
    ASSERT_TRUE(p.flush().ok());
    // The second flush moved the file of the empty store to the backup name, so the two files now
    // hold the store after and before "a" was set.
    const fs::path bak = file.string() + ".bak";
    std::string first = test::readBytes(file), emptyStore = test::readBytes(bak);
    ASSERT_NE(first, emptyStore);
    ASSERT_TRUE(p.flush().ok()); // unchanged: no write, so the backup stays the older file
    p.setInt("a", 1);            // the same value is no change either
    ASSERT_TRUE(p.flush().ok());
    // The backup shows whether a write took place: another write would have replaced the empty
    // store's file here with the one holding a = 1.
    EXPECT_EQ(test::readBytes(bak), emptyStore);
    p.setInt("a", 2);
    ASSERT_TRUE(p.flush().ok());
    // A real change moves the backup on by exactly one version, from the empty store to a = 1.
    EXPECT_EQ(test::readBytes(bak), first);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"preferences.json", "preferences.json.bak"}));
}

TEST(Preferences, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string good = eng::encodeDocument("preferences", {{"ints", {{"idioma", 3}}}});
    std::string flipped = good;
    flipped[flipped.find("3}")] = '2'; // a different value, same shape: caught by the checksum
    // The cases are broken at different depths, from bytes that are not JSON to a well-formed
    // document with a matching checksum whose "idioma" is a string among the ints.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "\x01\x02 not json"},
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"altered value", flipped},
        {"a save file", eng::encodeDocument("save", {{"ints", {{"idioma", 3}}}})},
        {"newer format", R"({"format": 99, "kind": "preferences", "data": {}})"},
        {"wrong value type", eng::encodeDocument("preferences", {{"ints", {{"idioma", "x"}}}})},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path file = dir / "preferences.json";
        test::writeBytes(file, c.bytes);
        // The error count carries over between cases, so each one compares against the count taken
        // just before it.
        int errors = eng::Log::errorCount();
        Preferences p;
        // A value set before `open()` must be gone even when opening fails; otherwise the next
        // flush would write it into the new file.
        p.setInt("stale", 1);
        EXPECT_FALSE(p.open(file).ok()) << c.name;
        EXPECT_GT(eng::Log::errorCount(), errors) << c.name << " is logged";
        EXPECT_FALSE(p.has("idioma")) << c.name;
        EXPECT_FALSE(p.has("stale")) << c.name;

        auto files = dir.files();
        // One file in the folder means the damaged one was renamed, not copied, and that no new
        // file is written until a flush.
        ASSERT_EQ(files.size(), 1u) << c.name;
        // `rfind` with position 0 can match only at the start, so this tests for the prefix and
        // leaves the rest of the name open.
        EXPECT_EQ(files[0].rfind("preferences.json.unreadable-", 0), 0u) << files[0];
        EXPECT_EQ(test::readBytes(dir / files[0]), c.bytes) << c.name << " kept byte for byte";

        // The store stays bound to the path after the failed open. Since that path is now free,
        // the flush has no previous file to turn into a backup.
        p.setInt("idioma", 1);
        ASSERT_TRUE(p.flush().ok()) << c.name;
        EXPECT_EQ(dir.files().size(), 2u) << c.name << ": new file beside the old one, no backup";
        Preferences again;
        ASSERT_TRUE(again.open(file).ok()) << c.name;
        EXPECT_EQ(again.getInt("idioma"), 1);
    }
}

namespace {
// Writes a preference as the application quits, as the game's counters do.
class QuitWriter : public eng::Behaviour {
    ENG_COMPONENT(QuitWriter)
public:
    // Writes at the last possible moment: the value reaches disk only if the flush comes after
    // this callback.
    void OnApplicationQuit() override { Preferences::shared().setInt("quitSeen", 1); }
    static void Reflect(eng::ClassBuilder<QuitWriter>&) {}
};
ENG_REGISTER(QuitWriter)
} // namespace

TEST(Preferences, QuitRunsOnApplicationQuitThenFlushes) {
    test::TempDir dir;
    Preferences& shared = Preferences::shared();
    ASSERT_TRUE(shared.open(dir / "preferences.json").ok());
    shared.setInt("timePlayed", 12);
    {
        eng::Engine engine;
        engine.addSystem(std::make_unique<eng::PreferencesSystem>());
        auto scene = std::make_unique<eng::Scene>(engine, "quit");
        scene->createObject("writer").addComponent<QuitWriter>();
        engine.activateScene(std::move(scene));
        engine.step(0.016f);
        EXPECT_FALSE(fs::exists(dir / "preferences.json")) << "nothing reaches disk before quit";
        // One more step runs between the quit request and the shutdown. The file is read only
        // after both, so the test does not fix which of them flushes.
        engine.quit();
        engine.step(0.016f);
        engine.shutdown();
    }
    // A separate store is used because the shared one still has both values in memory and would
    // prove nothing about the file.
    Preferences reread;
    ASSERT_TRUE(reread.open(dir / "preferences.json").ok());
    EXPECT_EQ(reread.getInt("timePlayed"), 12);
    EXPECT_EQ(reread.getInt("quitSeen"), 1);
    // The shared store outlives this test, so it is given an empty path rather than left on a
    // folder about to be removed.
    shared.open({});
}

TEST(StoragePaths, XdgDirectoriesAndOverride) {
    // Remembers one environment variable and restores it when the test ends, also after a failed
    // assertion. `had` tells a variable that was unset from one that was set but empty.
    struct Env {
        const char* name;
        std::string saved;
        bool had;
        explicit Env(const char* n) : name(n), had(std::getenv(n)) {
            // The text is copied because a later `setenv` may invalidate the pointer that `getenv`
            // returned.
            if (had) saved = std::getenv(n);
        }
        ~Env() { had ? setenv(name, saved.c_str(), 1) : unsetenv(name); }
    } home("HOME"), config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME");
    eng::StoragePaths::setAppName("Game");
    setenv("HOME", "/home/player", 1);

    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(eng::StoragePaths::configDir(), fs::path("/home/player/.config/Game"));
    EXPECT_EQ(eng::StoragePaths::dataDir(), fs::path("/home/player/.local/share/Game"));
    setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(eng::StoragePaths::configDir(), fs::path("/xdg/config/Game"));
    EXPECT_EQ(eng::StoragePaths::dataDir(), fs::path("/home/player/.local/share/Game"));
    // The override serves as both folders as it stands: neither the app name nor the XDG variables
    // are added to it.
    eng::StoragePaths::setOverride("/tmp/run1");
    EXPECT_EQ(eng::StoragePaths::configDir(), fs::path("/tmp/run1"));
    EXPECT_EQ(eng::StoragePaths::dataDir(), fs::path("/tmp/run1"));
    EXPECT_EQ(Preferences::defaultFile(), fs::path("/tmp/run1/preferences.json"));
    // An empty path lifts the override, and the XDG variable set earlier counts again.
    eng::StoragePaths::setOverride({});
    EXPECT_EQ(eng::StoragePaths::configDir(), fs::path("/xdg/config/Game"));
}

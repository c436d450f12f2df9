// The achievements in the main scene: the notice, the flags' file and its failures, the
// clickable achievements and the texts in ten languages.
#include "main_scene_rig.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "LogrosController.hpp"
#include "OnClickLogro.hpp"

#include "engine/persist/atomic_file.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Flags = std::vector<bool>;

// Builds a flag array with the given ids set: FlagsWith({0, 2}, 3) is true, false, true. Each id
// must be below size, because the indexing is unchecked.
Flags FlagsWith(std::initializer_list<int> ids, size_t size = 14) {
    Flags f(size, false);
    for (int id : ids)
        f[size_t(id)] = true;
    return f;
}

// Gives the tests the achievements controller together with its file on disk, so that what is in
// memory and what has been saved can be compared separately.
class LogrosTest : public test::MainSceneRig {
protected:
    LogrosController& logros() { return *find<LogrosController>("logroAviso"); }
    bool shown() { return object("logroAviso").activeSelf(); }
    fs::path file() { return dir / "data" / LogrosController::Archivo; }
    // Loaded files are forgotten first, so the answer comes from the disk and not from a copy left
    // in memory. A missing or unreadable file shows up in the result instead of stopping the test.
    eng::Result<Flags> stored(const std::string& name = LogrosController::Archivo) {
        eng::SaveFiles::forgetFiles();
        return eng::SaveFiles::shared().loadKey<Flags>(LogrosController::Clave, name);
    }
    // The assertion leaves only this helper when it fails; the calling test carries on with the
    // failure recorded.
    void store(const Flags& flags) {
        ASSERT_TRUE(eng::SaveFiles::shared()
                        .saveKey(LogrosController::Clave, flags, LogrosController::Archivo)
                        .ok());
    }
    void english() { find<LangController>("gameServices")->LangIndex = 1; }
};

} // namespace

TEST_F(LogrosTest, AnUnlockShowsItsNoticeOnceAndReachesTheFileWhenTheNoticeHides) {
    step();
    EXPECT_FALSE(shown()) << "the notice hides at start";
    ASSERT_TRUE(stored().ok()) << "and the start writes the file";
    EXPECT_EQ(stored().value(), Flags(14, false));
    EXPECT_EQ(count(eng::LogLevel::Info, "Guardo los logros"), 1);

    english();
    // The first argument is the achievement's id and the second its kind: the id picks the name,
    // description and picture, the kind picks the title.
    logros().NuevoLogro(3, 1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(logros().Titulo->text, "Unlocked Achievement");
    EXPECT_EQ(logros().Nombre->text, "Good Boi");
    EXPECT_EQ(logros().Descripcion->text, "Who's a good boi?");
    EXPECT_EQ(logros().ImagenHolder->sprite.name, "logros/3");
    EXPECT_TRUE(logros().TieneLogros[3]);
    // The flag is already set in memory while the file still holds the old array, as the write
    // waits for the notice to hide.
    EXPECT_EQ(stored().value(), Flags(14, false)) << "not written while the notice shows";

    // The two waits bracket the notice's six seconds, at 5.9 s and 6.1 s.
    seconds(5.9f);
    EXPECT_TRUE(shown());
    seconds(0.2f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(stored().value(), FlagsWith({3}));

    // Earlier lines are dropped so that the count below covers only the repeated unlock.
    lines.clear();
    logros().NuevoLogro(3, 1);
    EXPECT_FALSE(shown()) << "an unlocked achievement only logs";
    EXPECT_EQ(count(eng::LogLevel::Info, "El logro: 3 Ya esta desbloqueado"), 1);

    // A new start builds the controller again, so flag 3 can only come from the file.
    Start(); // the next scene start reads it back, and writes it again
    step();
    EXPECT_EQ(logros().TieneLogros, FlagsWith({3}));
    EXPECT_EQ(stored().value(), FlagsWith({3}));
}

TEST_F(LogrosTest, ASecondUnlockWhileTheNoticeShowsReplacesItAndRestartsTheSixSeconds) {
    step();
    english();
    logros().NuevoLogro(0, 0);
    EXPECT_EQ(logros().Titulo->text, "Unlocked Final");
    // The second unlock comes at 4 s. The first notice would have hidden at 6 s, but at 9.5 s the
    // notice must still be up; the new period ends at 10 s and the last check is at 10.2 s.
    seconds(4);
    logros().NuevoLogro(12, 2);
    EXPECT_EQ(logros().Titulo->text, "Unlocked Easter Egg");
    EXPECT_EQ(logros().Nombre->text, "Bip bop, dee-dop-dop");
    EXPECT_EQ(logros().ImagenHolder->sprite.name, "logros/12");
    seconds(5.5f);
    EXPECT_TRUE(shown()) << "9.5 s after the first, 5.5 s after the second";
    seconds(0.7f);
    EXPECT_FALSE(shown());
    // One hiding saves both unlocks, so replacing the first notice does not lose its flag.
    EXPECT_EQ(stored().value(), FlagsWith({0, 12}));
}

TEST_F(LogrosTest, TheFlagsFileAndItsBackupWhenTheyCannotBeRead) {
    struct Case {
        const char* name;
        // Both are optional, so a case can leave out either. Saving the backup's flags first and
        // the file's second makes the first save the backup of the second.
        std::optional<Flags> backup, file; // written in this order; the file then damaged?
        bool damage;
        Flags expected;
        int errors;
    } cases[] = {
        {"no file", std::nullopt, std::nullopt, false, Flags(14, false), 0},
        {"a good file", std::nullopt, FlagsWith({5}), false, FlagsWith({5}), 0},
        {"damaged, good backup", FlagsWith({1, 4}), FlagsWith({1, 4, 7}), true, FlagsWith({1, 4}),
         1},
        {"damaged, no backup", std::nullopt, FlagsWith({2}), true, Flags(14, false), 2},
        {"a short array", std::nullopt, FlagsWith({0, 2}, 3), false, FlagsWith({0, 2}), 0},
        {"a long array", std::nullopt, FlagsWith({13, 15}, 16), false, FlagsWith({13}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        eng::SaveFiles::forgetFiles();
        if (c.backup) store(*c.backup);
        if (c.file) store(*c.file);
        // The content is replaced directly on the disk, without going through the save code, so no
        // new backup is made of the damaged file.
        if (c.damage) std::ofstream(file(), std::ios::binary | std::ios::trunc) << "not a save";
        // The case without a backup must really have none, so any copy the save may have left is
        // deleted.
        if (!c.backup && c.damage) fs::remove(eng::backupPathOf(file()));
        // The helper's saves may still be held in memory; without forgetting them the start could
        // use those instead of the damaged file.
        eng::SaveFiles::forgetFiles();
        lines.clear();
        Start(); // the notice's enabling, in the activation, reads the file
        step();
        EXPECT_EQ(logros().TieneLogros, c.expected);
        EXPECT_EQ(count(eng::LogLevel::Error, "logros"), c.errors);
        if (c.damage) {
            EXPECT_EQ(count(eng::LogLevel::Error, LogrosController::Archivo), c.errors)
                << "each error names the file";
            bool aside = false;
            // rfind with position 0 tests for a prefix, so whatever is appended to the name of the
            // file set aside does not matter.
            for (const fs::directory_entry& e : fs::directory_iterator(dir / "data"))
                aside |= e.path().filename().string().rfind("Lgrs.es3.unreadable", 0) == 0;
            EXPECT_TRUE(aside) << "the damaged file is kept aside";
        }
        EXPECT_EQ(stored().value(), c.expected) << "and the start wrote what it uses";
    }
}

TEST_F(LogrosTest, AnIdOutsideTheTableIsReportedAndIgnored) {
    step();
    // The table has ids 0 to 13, so 14 is the first one past the end and -1 the first one before
    // it.
    for (int id : {-1, 14, 99}) {
        lines.clear();
        logros().NuevoLogro(id, 1);
        EXPECT_EQ(count(eng::LogLevel::Error, "logro " + std::to_string(id)), 1) << id;
        EXPECT_FALSE(shown()) << id;
    }
    EXPECT_EQ(logros().TieneLogros, Flags(14, false));
}

TEST_F(LogrosTest, AFailedWriteIsAnErrorAndNeverAnnouncedAsSaved) {
    step();
    // A plain file stands where the data folder's parent should be, so the folder cannot be
    // created. Unlike removed permissions, this fails even for a privileged user.
    std::ofstream(dir / "plain") << "a file, not a folder";
    eng::StoragePaths::setOverride(dir / "plain" / "data");
    lines.clear();
    logros().GuardarLogros();
    EXPECT_EQ(count(eng::LogLevel::Info, "Guardo los logros"), 0);
    EXPECT_EQ(count(eng::LogLevel::Error, "no se pudieron guardar los logros"), 1);
    // The override is shared by the whole process, so it is put back before the fixture is taken
    // down.
    eng::StoragePaths::setOverride(dir / "data");
}

TEST_F(LogrosTest, AKillDuringTheWriteLeavesTheLastFileWhole) {
    step();
    store(FlagsWith({8}));
    // Memory now differs from the file, so a write that got through would be visible as flag 9 on
    // the disk.
    logros().TieneLogros = FlagsWith({8, 9});
    // The statement runs in a child process, so neither the hook nor the exit affects the test
    // itself. The hook ends the child just before the rename with _exit, which runs no destructors
    // or exit handlers, much like a kill. Exit code 7 proves that the write got as far as the
    // rename.
    EXPECT_EXIT(
        {
            eng::setBeforeRenameHook([] { ::_exit(7); });
            logros().GuardarLogros();
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(stored().value(), FlagsWith({8}));
}

TEST_F(LogrosTest, EachNoticeKindHasItsTitleInEveryLanguage) {
    step();
    struct Case {
        int lang, kind;
        const char* title; // null: the title stays
    } cases[] = {
        {1, 0, "Unlocked Final"},
        {1, 1, "Unlocked Achievement"},
        {1, 2, "Unlocked Easter Egg"},
        {1, 3, nullptr},
        {1, -1, nullptr},
        {0, 1, "Logro Desbloqueado"},
        {7, 0, "结局已解锁"},
        {7, 1, "成就已解锁"},
        {7, 2, "彩蛋已解锁"},
    };
    LogrosController& l = logros();
    for (const Case& c : cases) {
        find<LangController>("gameServices")->LangIndex = c.lang;
        // The tables are set up first and the texts filled in afterwards for the current language;
        // only then is the title looked up by kind. Kinds outside 0 to 2 give null.
        l.Inicializar();
        l.GenerateText();
        const std::string* title = l.TituloDeTipo(c.kind);
        if (!c.title)
            EXPECT_EQ(title, nullptr) << c.kind;
        else
            EXPECT_EQ(title ? *title : "(none)", c.title) << c.lang << " " << c.kind;
    }
    // Another kind keeps the notice's title as it was.
    l.Titulo->text = "before";
    // Kind 5 has no title of its own, so the text placed there beforehand must survive while the
    // rest of the notice is shown.
    l.NuevoLogro(6, 5);
    EXPECT_EQ(l.Titulo->text, "before");
}

TEST_F(LogrosTest, TheHiddenFloppaUnlocksOnceOnAClick) {
    step();
    english();
    OnClickLogro& floppa = *find<OnClickLogro>("logroFloppa");
    GameInput& input = *find<GameInput>("gameServices");
    // Interaction is called directly with the flag set by hand, so the same call can be tried as a
    // look and as a click.
    input.clickOnce = false;
    floppa.Interaction();
    EXPECT_FALSE(shown()) << "looked at, not clicked";
    input.clickOnce = true;
    floppa.Interaction();
    EXPECT_TRUE(shown());
    EXPECT_EQ(logros().Titulo->text, "Unlocked Easter Egg");
    EXPECT_EQ(logros().Nombre->text, "Floppa Hillbilly");
    lines.clear();
    // The click flag is still set, so this is a second full click, and it must only log, leaving
    // flag 13 as the single one set.
    floppa.Interaction();
    EXPECT_EQ(count(eng::LogLevel::Info, "El logro: 13 Ya esta desbloqueado"), 1);
    EXPECT_EQ(logros().TieneLogros, FlagsWith({13}));
    EXPECT_TRUE(find<OnClickLogro>("logroEstudioso")) << "the veteran's book is there too";
}

TEST_F(LogrosTest, NamesAndDescriptionsExistInTenLanguages) {
    step();
    LogrosController& l = logros();
    l.Inicializar();
    find<LangController>("gameServices")->LangIndex = 1;
    l.GenerateText();
    // These are copies, not references, because every GenerateText below overwrites the two
    // vectors.
    const std::vector<std::string> englishNames = l.LogsTit, englishDescs = l.LogsDesc;
    for (int lang = 0; lang < 10; ++lang) {
        find<LangController>("gameServices")->LangIndex = lang;
        l.GenerateText();
        for (const std::string* t : {&l.titLog, &l.titFnl, &l.titEas})
            EXPECT_FALSE(t->empty()) << lang;
        ASSERT_EQ(l.LogsTit.size(), 14u);
        for (size_t id = 0; id < 14; ++id) {
            EXPECT_FALSE(l.LogsTit[id].empty()) << lang << " " << id;
            EXPECT_FALSE(l.LogsDesc[id].empty()) << lang << " " << id;
            // The fawn's name and the song lines read the same everywhere.
            bool same = id >= 9 && id <= 12;
            // English is skipped since it would be compared with itself, and all fourteen names
            // would match, not only ids 9 to 12.
            if (lang != 1) {
                EXPECT_EQ(l.LogsTit[id] == englishNames[id], same) << lang << " " << id;
            }
            // Fewer descriptions than names are shared: only 10 and 12 read the same in each
            // language, while 9 and 11 must differ from the English.
            bool sameDesc = id == 10 || id == 12;
            if (lang != 1) {
                EXPECT_EQ(l.LogsDesc[id] == englishDescs[id], sameDesc) << lang << " " << id;
            }
        }
    }
    // The loop ended on index 9, so the texts still loaded are the Korean ones, and index 10 must
    // leave them untouched.
    const std::vector<std::string> korean = l.LogsTit;
    find<LangController>("gameServices")->LangIndex = 10;
    l.GenerateText();
    EXPECT_EQ(l.LogsTit, korean) << "another index leaves the texts";
}

/*
 * Checks saving and loading of a scene's marked objects and of single keyed values in the same
 * kind of file. Most tests save a world after `play()`, build a second `SavedWorld` on the same
 * engine, load into that and compare, so a value can only have come through the file. Others write
 * a file by hand or damage a good one, to pin down what is skipped field by field and what refuses
 * the whole file. Several also inspect the folder, since each save turns the previous readable
 * file into the backup.
 */
#include "persist_fixture.hpp"

#include "engine/core/log.hpp"
#include "engine/persist/document.hpp"
#include "engine/persist/save_file.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using test::Item;
using test::SavedWorld;

namespace {

constexpr const char* SaveName = "UlbrentezaSave.es3";

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// For unit quaternions an absolute dot of 1 means equal rotations, and the tolerance absorbs
// rounding.
void expectNear(const eng::Quat& a, const eng::Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-6f);
}

// A fresh copy of the world gets back everything `play()` set in the saved one.
void expectRestored(const SavedWorld& w) {
    const auto& slot = w.inventory->Slot;
    // A failed ASSERT returns from this helper only, and the calling test goes on. It is here to
    // protect the indexing below.
    ASSERT_EQ(slot.size(), 4u);
    EXPECT_EQ(slot[0].get(), &w.object("lamp"));
    EXPECT_EQ(slot[1].get(), nullptr);
    EXPECT_EQ(slot[2].get(), &w.object("knife"));
    EXPECT_EQ(slot[3].get(), nullptr);
    EXPECT_EQ(w.inventory->ActiveSlot, 2);
    EXPECT_EQ(w.inventory->favourite, w.spare);
    EXPECT_EQ(w.stats->Salud, 2);
    // Compared exactly, unlike the rotations: a float must come back as the same value.
    EXPECT_EQ(w.stats->tiempo, 0.1f);
    EXPECT_TRUE(w.stats->Seguro);
    EXPECT_EQ(w.stats->nota, "Guardo \"el\" juego\n¡ñ!");
    EXPECT_EQ(w.stats->pos, eng::Vec3(1.5f, -20.25f, 1e-7f));
    expectNear(w.stats->rot, glm::normalize(eng::Quat(0.5f, 0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(w.stats->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(w.stats->states, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(w.stats->points, (std::vector<eng::Vec3>{{1, 2, 3}, {-4, 5.5f, 6}}));
    ASSERT_EQ(w.stats->rots.size(), 2u);
    expectNear(w.stats->rots[1], glm::normalize(eng::Quat(0, 0, 1, 1)));
    EXPECT_EQ(w.stats->log, (std::vector<std::string>{"a", "", "ç"}));
    EXPECT_EQ(w.knife->uses, 3);
    EXPECT_EQ(w.knife->label, "knife");
    EXPECT_EQ(w.lamp->uses, 7) << "inactive objects are saved too";
    EXPECT_EQ(w.key->uses, 1);
    EXPECT_EQ(w.spare->uses, 9) << "second component of a class keeps its own entry";
    EXPECT_EQ(w.spare->label, "spare");
    EXPECT_EQ(w.loose->uses, 0) << "unmarked objects are not saved";
    // The played world had 42 in this field, so 0 shows that the load did not bring it along.
    for (Item* i : {w.knife, w.lamp, w.key, w.spare})
        EXPECT_EQ(i->scratch, 0) << "unsaved field";
}

// Member order matters: `files` is built from `dir`, so the folder must come first. Worlds are
// declared after the rig in each test and so are destroyed before the engine they refer to.
struct SaveRig {
    test::TempDir dir;
    eng::SaveFiles files{dir.path()};
    eng::Engine engine;
    fs::path path() const { return dir / SaveName; }
};

} // namespace

TEST(SaveFile, AutomaticModeRoundTripWithReferences) {
    SaveRig rig;
    {
        SavedWorld played(rig.engine);
        played.play();
        ASSERT_TRUE(rig.files.saveMarked(*played.scene, SaveName).ok());
    }
    SavedWorld fresh(rig.engine);
    ASSERT_TRUE(rig.files.loadMarked(*fresh.scene, SaveName).ok());
    expectRestored(fresh);
    // The lamp is inactive from construction, so this shows that loading its data does not switch
    // it on.
    EXPECT_FALSE(fresh.object("lamp").activeSelf()) << "no activation is stored or applied";
    EXPECT_FALSE(fresh.knife->awoken()) << "no lifecycle runs";
}

TEST(SaveFile, ArraysAreReplacedWholeAndMissingDataKeepsValues) {
    SaveRig rig;
    {
        SavedWorld played(rig.engine);
        played.play();
        // An empty saved array is the telling case: loading it over five elements must leave none,
        // where a merge by index would leave all five.
        played.stats->flags = {};
        ASSERT_TRUE(rig.files.saveMarked(*played.scene, SaveName).ok());
    }
    SavedWorld fresh(rig.engine);
    fresh.stats->flags = {true, true, true, true, true};
    // Marked for saving but created after the save, so the file has no entry for it and its 5 must
    // survive the load.
    fresh.scene->createFromData("newcomer", "newcomer", nullptr).setSaved(true);
    fresh.object("newcomer").addComponent<Item>()->uses = 5;
    ASSERT_TRUE(rig.files.loadMarked(*fresh.scene, SaveName).ok());
    EXPECT_TRUE(fresh.stats->flags.empty());
    EXPECT_EQ(fresh.object("newcomer").get<Item>()->uses, 5) << "not in the file: untouched";
}

TEST(SaveFile, BadEntriesAreSkippedOneByOne) {
    SaveRig rig;
    // Objects are keyed by id, then by component class, and each class holds an array with one
    // entry per component of it. "@knife" refers to an object and "@knife[1]" to the component at
    // index 1 on it.
    eng::Json data = {
        {"objects",
         {{"player",
           {{"Stats", {{{"Salud", "three"}, {"tiempo", 4.5}, {"points", {{1, 2}}}}}},
            {"Inventory",
             {{{"Slot", {"@knife", "@ghost", nullptr}}, {"favourite", "@knife[1]"}}}}}},
          {"knife", {{"Item", {{{"uses", 8}}}}}},
          {"nobody", {{"Item", {{{"uses", 1}}}}}}}}};
    // Encoding the hand-made data gives it a matching checksum, so the bad entries are met one at
    // a time instead of the file being refused as a whole.
    test::writeBytes(rig.path(), eng::encodeDocument("save", data));
    SavedWorld w(rig.engine);
    // A value set beforehand tells a skipped field from a cleared one. The file's only point has
    // two numbers instead of three, so the whole array is left alone.
    w.stats->points = {{9, 9, 9}};
    // Skipped fields and the unknown object "nobody" do not make the load fail.
    ASSERT_TRUE(rig.files.loadMarked(*w.scene, SaveName).ok());
    EXPECT_EQ(w.stats->Salud, 5) << "mistyped: skipped";
    EXPECT_EQ(w.stats->tiempo, 4.5f) << "its neighbours still load";
    EXPECT_EQ(w.stats->points, (std::vector<eng::Vec3>{{9, 9, 9}}))
        << "a bad element skips the field";
    // An unresolved reference keeps its place as null, so the later slots do not shift. The array
    // takes the file's length of 3.
    ASSERT_EQ(w.inventory->Slot.size(), 3u);
    EXPECT_EQ(w.inventory->Slot[0].get(), &w.object("knife"));
    EXPECT_EQ(w.inventory->Slot[1].get(), nullptr) << "unknown id reads as null";
    EXPECT_EQ(w.inventory->favourite, nullptr) << "knife has one Item: the field is skipped";
    EXPECT_EQ(w.knife->uses, 8);
}

TEST(SaveFile, ADecodeHoldsTheFileBesideTheSceneUntilApplied) {
    SaveRig rig;
    {
        SavedWorld played(rig.engine);
        played.play();
        ASSERT_TRUE(rig.files.saveMarked(*played.scene, SaveName).ok());
    }
    // One mistyped field in the file: the rest decodes, the field is named.
    eng::Json data = eng::decodeDocument("save", test::readBytes(rig.path()), "t").data;
    // The document is decoded, changed and encoded again so that its checksum fits the new data.
    // Editing the bytes directly would have the whole file refused.
    data["objects"]["player"]["Stats"][0]["Salud"] = "two";
    test::writeBytes(rig.path(), eng::encodeDocument("save", data));

    SavedWorld fresh(rig.engine);
    // 4 is neither the class's start value of 5 nor the played 2, so the copy can only have taken
    // it from the live component.
    fresh.stats->Salud = 4;
    fresh.stats->nota = "live";
    auto decoded = rig.files.decodeMarked(*fresh.scene, SaveName);
    ASSERT_TRUE(decoded.ok()) << decoded.status().message();
    // `find` takes the live component and returns the decoded copy that stands for it; the scene's
    // own component is untouched until `apply()`.
    const test::Stats* copy = decoded.value().find(*fresh.stats);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nota, "Guardo \"el\" juego\n¡ñ!") << "the copy holds the file's value";
    EXPECT_TRUE(copy->Seguro);
    EXPECT_EQ(copy->Salud, 4) << "a skipped field keeps the live value";
    ASSERT_EQ(decoded.value().skipped().size(), 1u);
    EXPECT_NE(decoded.value().skipped()[0].find("object 'player', component Stats, field 'Salud'"),
              std::string::npos)
        << decoded.value().skipped()[0];
    const test::Inventory* inv = decoded.value().find(*fresh.inventory);
    ASSERT_NE(inv, nullptr);
    ASSERT_EQ(inv->Slot.size(), 4u);
    // References in the copy already point at the live scene's objects, so they need no
    // translation when applied.
    EXPECT_EQ(inv->Slot[0].get(), &fresh.object("lamp")) << "references resolve to the scene";
    EXPECT_FALSE(decoded.value().has(*fresh.loose)) << "unmarked: no entry";

    EXPECT_EQ(fresh.stats->nota, "live") << "nothing reaches the scene before apply";
    EXPECT_TRUE(fresh.inventory->Slot.empty());
    decoded.value().apply();
    EXPECT_EQ(fresh.stats->nota, "Guardo \"el\" juego\n¡ñ!");
    // Applying writes the copy over the component. For the skipped field the copy carried the live
    // 4, so nothing changes there.
    EXPECT_EQ(fresh.stats->Salud, 4);
    EXPECT_TRUE(fresh.stats->Seguro);
    EXPECT_EQ(fresh.inventory->Slot[2].get(), &fresh.object("knife"));
    EXPECT_EQ(fresh.inventory->favourite, fresh.spare);
    EXPECT_EQ(fresh.knife->uses, 3);
}

TEST(SaveFile, ARefusedFileIsSetAsideAndNeverBecomesTheBackup) {
    SaveRig rig;
    SavedWorld w(rig.engine);
    w.play();
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    const std::string first = test::readBytes(rig.path());
    w.knife->uses = 42;
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    const std::string refused = test::readBytes(rig.path());
    // Without this step the next save would make the version with 42 the backup and `first` would
    // be lost.
    auto aside = rig.files.setAside(SaveName);
    ASSERT_TRUE(aside.ok()) << aside.status().message();
    EXPECT_EQ(test::readBytes(aside.value()), refused);
    EXPECT_FALSE(rig.files.fileExists(SaveName));
    // The name is free again, so this save has no previous file to turn into a backup and leaves
    // the existing one alone.
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    EXPECT_EQ(test::readBytes(rig.path().string() + ".bak"), first) << "backup untouched";
    EXPECT_EQ(eng::SaveFiles::backupName(SaveName), std::string(SaveName) + ".bak");
    EXPECT_TRUE(rig.files.fileExists(eng::SaveFiles::backupName(SaveName)));
    EXPECT_FALSE(rig.files.setAside("none.es3").ok());
}

TEST(SaveFile, KeyedValuesMergeWithTheRestOfTheFile) {
    SaveRig rig;
    // The last element is set as well, so a dropped tail or a wrong length would show in the
    // comparison.
    std::vector<bool> logros(14, false);
    logros[3] = logros[13] = true;
    ASSERT_TRUE(rig.files.saveKey("lgrs", logros, "Lgrs.es3").ok());
    // The second key goes into an existing file and must leave the first one there.
    ASSERT_TRUE(rig.files.saveKey("veces", 4, "Lgrs.es3").ok());
    auto back = rig.files.loadKey<std::vector<bool>>("lgrs", "Lgrs.es3");
    ASSERT_TRUE(back.ok()) << back.status().message();
    EXPECT_EQ(back.value(), logros);
    EXPECT_EQ(rig.files.loadKey<int>("veces", "Lgrs.es3").value(), 4);
    EXPECT_TRUE(rig.files.keyExists("lgrs", "Lgrs.es3"));
    EXPECT_FALSE(rig.files.keyExists("nada", "Lgrs.es3"));
    EXPECT_TRUE(rig.files.fileExists("Lgrs.es3"));
    EXPECT_FALSE(rig.files.fileExists(SaveName));

    // The automatic mode and keys share a file without clobbering each other.
    SavedWorld w(rig.engine);
    w.play();
    // Keyed, automatic and keyed again: each save has to carry over the part it does not own.
    // Afterwards "extra" must be "y" and the objects must still restore in full.
    ASSERT_TRUE(rig.files.saveKey("extra", std::string("x"), SaveName).ok());
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    ASSERT_TRUE(rig.files.saveKey("extra", std::string("y"), SaveName).ok());
    EXPECT_EQ(rig.files.loadKey<std::string>("extra", SaveName).value(), "y");
    SavedWorld fresh(rig.engine);
    ASSERT_TRUE(rig.files.loadMarked(*fresh.scene, SaveName).ok());
    expectRestored(fresh);

    struct Case {
        const char* key;
        const char* file;
        const char* message;
    } errors[] = {
        {"lgrs", "Nope.es3", "no such save file"},
        {"nada", "Lgrs.es3", "no key 'nada'"},
        {"veces", "../Lgrs.es3", "bad save file name"},
        {"veces", "", "bad save file name"},
    };
    for (const Case& c : errors) {
        auto r = rig.files.loadKey<int>(c.key, c.file);
        ASSERT_FALSE(r.ok()) << c.key << " in " << c.file;
        EXPECT_NE(r.status().message().find(c.message), std::string::npos) << r.status().message();
    }
    // The key exists but holds an array of bools, so asking for an int is an error that names the
    // key, not a default value.
    auto mistyped = rig.files.loadKey<int>("lgrs", "Lgrs.es3");
    ASSERT_FALSE(mistyped.ok());
    EXPECT_NE(mistyped.status().message().find("key 'lgrs'"), std::string::npos);
    EXPECT_FALSE(rig.files.loadMarked(*fresh.scene, "Lgrs.es3").ok()) << "keys only: no objects";
}

TEST(SaveFile, EachSaveKeepsThePreviousAsBackup) {
    SaveRig rig;
    SavedWorld w(rig.engine);
    w.play();
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    std::string first = test::readBytes(rig.path());
    w.knife->uses = 4;
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    EXPECT_EQ(test::readBytes(rig.path().string() + ".bak"), first);
    // The exact list also shows that no temporary file is left behind.
    EXPECT_EQ(rig.dir.files(),
              (std::vector<std::string>{SaveName, std::string(SaveName) + ".bak"}));
}

TEST(SaveFile, TruncatedOrBitFlippedSavesAreFailuresAndNothingIsApplied) {
    SaveRig rig;
    SavedWorld w(rig.engine);
    w.play();
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    // The second save below makes this version the backup, which must then survive everything done
    // to the main file.
    const std::string previous = test::readBytes(rig.path());
    w.knife->uses = 99;
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    const std::string good = test::readBytes(rig.path());

    // Every truncation and every single-bit flip anywhere in the file is refused.
    int refused = 0;
    // The prefixes run from 0 bytes up to two short of the full length, which is size - 1 cases: 9
    // for a 10-byte file. The text that lacks only its final newline is left out.
    for (size_t n = 0; n + 1 < good.size(); ++n)
        refused += !eng::decodeDocument("save", good.substr(0, n), "t").ok();
    EXPECT_EQ(refused, int(good.size()) - 1) << "truncations refused";
    refused = 0;
    // Covers the envelope as well as the data: a 10-byte file would give 80 variants, each decoded
    // from a fresh copy with a single bit changed.
    for (size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[i] = char(bad[i] ^ (1 << bit));
            refused += !eng::decodeDocument("save", bad, "flip").ok();
        }
    EXPECT_EQ(refused, int(good.size()) * 8) << "bit flips refused";

    // Through the serializer: reported, nothing applied, the file kept where it is.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() * 2 / 3)},
        {"bit flipped",
         [&] {
             std::string b = good;
             b[b.find("99")] ^= 0x01; // "99" -> "89": valid JSON, wrong checksum
             return b;
         }()},
        {"not json", "\x7f"
                     "ELF garbage"},
    };
    for (const Case& c : cases) {
        test::writeBytes(rig.path(), c.bytes);
        SavedWorld fresh(rig.engine);
        // Loading reports the damage but does not fall back to the backup, and it does not move
        // the file either.
        eng::Status s = rig.files.loadMarked(*fresh.scene, SaveName);
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.message().find(SaveName), std::string::npos) << s.message();
        // The fresh knife starts at 0 and both saves hold other values, so 0 rules out a partial
        // load and a silent use of the backup.
        EXPECT_EQ(fresh.knife->uses, 0) << c.name << ": nothing applied";
        EXPECT_TRUE(fresh.inventory->Slot.empty()) << c.name;
        EXPECT_EQ(test::readBytes(rig.path()), c.bytes) << c.name << ": kept in place";
        EXPECT_EQ(test::readBytes(rig.path().string() + ".bak"), previous) << c.name;
        // `fileExists` looks only for the file, so a damaged one still counts, while `keyExists`
        // answers false when the content cannot be read.
        EXPECT_TRUE(rig.files.fileExists(SaveName));
        EXPECT_FALSE(rig.files.keyExists("lgrs", SaveName));
    }

    // The next save sets the damaged file aside instead of making it the backup.
    std::string damaged = cases[2].bytes;
    // The file now at this path is the one from the loop's last case. The save must move it out of
    // the way and leave the backup alone.
    ASSERT_TRUE(rig.files.saveMarked(*w.scene, SaveName).ok());
    EXPECT_EQ(test::readBytes(rig.path().string() + ".bak"), previous);
    auto files = rig.dir.files();
    // The list is sorted, so the save comes first, then ".bak", then ".unreadable-", which puts
    // the damaged file at index 2.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].rfind(std::string(SaveName) + ".unreadable-", 0), 0u) << files[2];
    EXPECT_EQ(test::readBytes(rig.dir / files[2]), damaged);
    SavedWorld fresh(rig.engine);
    EXPECT_TRUE(rig.files.loadMarked(*fresh.scene, SaveName).ok());
    EXPECT_EQ(fresh.knife->uses, 99);
}

TEST(SaveFile, AFailedWriteIsReported) {
    test::TempDir dir;
    // A regular file under the folder's name makes creating anything below it fail, even for a
    // user whom file permissions would not stop.
    test::writeBytes(dir / "folder", "a file where the save folder should be");
    eng::SaveFiles files(dir / "folder");
    eng::Engine engine;
    SavedWorld w(engine);
    eng::Status s = files.saveMarked(*w.scene, SaveName);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find("folder"), std::string::npos) << s.message();
    // Keyed saves must report the same failure as whole-scene saves.
    EXPECT_FALSE(files.saveKey("k", 1, SaveName).ok());
}

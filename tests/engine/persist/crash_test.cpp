// A save interrupted by the process dying leaves the previous save whole. The saving runs in
// a child process that is killed with SIGKILL mid-save.
#include "persist_fixture.hpp"

#include "engine/persist/atomic_file.hpp"
#include "engine/persist/save_file.hpp"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* SaveName = "UlbrentezaSave.es3";

int savedKnifeUses(const eng::SaveFiles& files, eng::Engine& engine) {
    test::SavedWorld w(engine);
    eng::Status s = files.loadMarked(*w.scene, SaveName);
    return s ? w.knife->uses : -1;
}

// Forks a child that runs `body` and never returns into the test.
template <typename F> pid_t child(F&& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A world saved once (the knife's uses at 3).
class SaveCrash : public ::testing::Test {
protected:
    test::TempDir dir;
    eng::SaveFiles files{dir.path()};
    eng::Engine engine;
    test::SavedWorld w{engine};
    void SetUp() override {
        w.play();
        ASSERT_TRUE(files.saveMarked(*w.scene, SaveName).ok());
    }
};

} // namespace

TEST_F(SaveCrash, KilledBetweenWriteAndRenameLeavesTheOldSave) {
    const std::string old = test::readBytes(dir / SaveName);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = child([&] {
        eng::setBeforeRenameHook([&] {
            char c = 'x';
            (void)!write(ready[1], &c, 1);
            for (;;)
                pause(); // the new bytes are on disk, the rename has not happened
        });
        w.knife->uses = 1000;
        files.saveMarked(*w.scene, SaveName);
    });
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child reached the rename";
    killAndReap(pid);
    close(ready[0]);
    close(ready[1]);

    EXPECT_EQ(test::readBytes(dir / SaveName), old);
    EXPECT_EQ(savedKnifeUses(files, engine), 3);
    EXPECT_TRUE(fs::exists(dir / (std::string(SaveName) + ".tmp"))) << "the orphan is harmless";

    w.knife->uses = 5; // and the next save goes through
    ASSERT_TRUE(files.saveMarked(*w.scene, SaveName).ok());
    EXPECT_EQ(savedKnifeUses(files, engine), 5);
    EXPECT_FALSE(fs::exists(dir / (std::string(SaveName) + ".tmp")));
}

TEST_F(SaveCrash, KilledAtRandomMomentsTheSaveAlwaysLoads) {
    w.stats->log.assign(2000, std::string(40, 'x')); // big enough to be caught mid-write
    ASSERT_TRUE(files.saveMarked(*w.scene, SaveName).ok());

    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        pid_t pid = child([&] {
            for (int i = 1;; ++i) {
                w.knife->uses = i;
                files.saveMarked(*w.scene, SaveName);
            }
        });
        usleep(std::uniform_int_distribution<useconds_t>(200, 5000)(rng));
        killAndReap(pid);
        // Whatever save finished last (the first one, or one the child completed) loads.
        int uses = savedKnifeUses(files, engine);
        ASSERT_GE(uses, 1) << "round " << round << ": the save no longer loads";
    }
}

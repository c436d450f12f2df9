/*
 * Checks which links are passed on to the launcher and in what form they arrive. The filter tests
 * swap the launcher for a recorder, while the last test starts a real process and reads back what
 * it was given. The launcher and the headless flag are static, so each test sets the ones it
 * depends on and puts them back.
 */
#include "engine/app/links.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Records each argument list in place of starting a program. The callback holds a pointer to the
// rig, so the destructor must take it out again; the last test also depends on that to get the
// real launcher.
struct LinkRig {
    std::vector<std::vector<std::string>> launched;
    LinkRig() {
        eng::Links::setHeadless(false);
        eng::Links::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return eng::Status::Ok();
        });
    }
    ~LinkRig() { eng::Links::setLauncher(nullptr); }
};

// Polls for up to 200 times 10 ms, about two seconds, because the launched program runs on its
// own. If the file never appears the result is an empty string and the caller's comparison fails.
std::string waitForFile(const fs::path& p) {
    for (int i = 0; i < 200 && !fs::exists(p); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the writer finish
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Links, OnlyWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/credits", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/A?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"xdg-open", false},
        {"--help", false},
        {"", false},
        {"https://", false},
        {"http:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf ~", false},
        {"https://example.com\t", false},
    };
    for (const Case& c : cases) {
        LinkRig rig;
        eng::Status s = eng::Links::open(c.url);
        EXPECT_EQ(s.ok(), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(rig.launched.size(), 1u) << c.url;
            EXPECT_EQ(rig.launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(rig.launched.empty()) << c.url;
        }
    }
}

TEST(Links, HeadlessOnlyLogs) {
    LinkRig rig;
    eng::Links::setHeadless(true);
    EXPECT_TRUE(eng::Links::open("https://example.com").ok());
    // The check of the link comes before the headless shortcut, so a refused link is an error
    // there too.
    EXPECT_FALSE(eng::Links::open("file:///x").ok());
    EXPECT_TRUE(rig.launched.empty());
    eng::Links::setHeadless(false);
}

// The real launcher, with a stand-in xdg-open first on PATH that records its arguments.
TEST(Links, TheLinkReachesXdgOpenAsOneArgumentWithoutAShell) {
    fs::path dir = fs::temp_directory_path() / ("eng_links_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path record = dir / "args";
    {
        // The inner scope closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream fake(dir / "xdg-open");
        // Writes the argument count and then each argument to a ".part" file and renames it, so
        // the file being waited for appears with its content complete.
        fake << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".part\"\n"
             << "mv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    fs::path cwd = fs::current_path();
    // A stray "touch pwned" would create its file in the working directory, so that has to be the
    // folder checked below.
    fs::current_path(dir);

    // Spaces are refused in links, so ${IFS} takes their place: a shell would expand it to a
    // separator.
    const std::string url =
        "https://example.com/?q=$(touch${IFS}pwned)&r=`touch${IFS}pwned`;touch|x";
    eng::Links::setHeadless(false);
    EXPECT_TRUE(eng::Links::open(url).ok());
    // The leading 1 is the argument count; a link split into words would give a larger one.
    EXPECT_EQ(waitForFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned")) << "a shell interpreted the link";

    eng::Status missing = eng::Links::spawnDetached({"no-such-program-anywhere", "x"});
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("no-such-program-anywhere"), std::string::npos);

    fs::current_path(cwd);
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
}

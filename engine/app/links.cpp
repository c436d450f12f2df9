#include "engine/app/links.hpp"

#include "engine/core/log.hpp"
#include "engine/core/names.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {

namespace {
struct Settings {
    bool headless = false;
    Links::Launcher launcher;
};
Settings& settings() {
    static Settings s;
    return s;
}

// Waits out EINTR; the caller gets the outcome of the call.
template <typename F> auto retrying(F&& fn) {
    decltype(fn()) r;
    do
        r = fn();
    while (r < 0 && errno == EINTR);
    return r;
}
} // namespace

bool Links::isWebLink(std::string_view url) {
    size_t rest = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0 || rest == url.size() || url[rest] == '/') return false; // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false; // spaces and control characters
    return true;
}

void Links::setHeadless(bool headless) {
    settings().headless = headless;
}
void Links::setLauncher(Launcher launcher) {
    settings().launcher = std::move(launcher);
}

Status Links::open(const std::string& url) {
    if (!isWebLink(url)) {
        Log::warning("link refused (only http and https are opened): " + url);
        return Status::Error("not an http or https link: " + url);
    }
    if (settings().headless) {
        Log::info("open link: " + url);
        return Status::Ok();
    }
    std::vector<std::string> argv = {"xdg-open", url};
    Status s = settings().launcher ? settings().launcher(argv) : spawnDetached(argv);
    if (!s) Log::warning("cannot open link " + url + ": " + s.message());
    return s;
}

Status Links::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return Status::Error("nothing to start");
    // Everything the children need is made before forking.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return Status::Error(std::strerror(errno));

    // The middle child exits at once, so the program is adopted by init and never left a
    // zombie; the pipe closes on a successful exec or carries the exec error back.
    pid_t middle = ::fork();
    if (middle < 0) {
        int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Status::Error(std::strerror(e));
    }
    if (middle == 0) {
        ::close(report[0]);
        pid_t program = ::fork();
        if (program > 0) ::_exit(0);
        if (program == 0) {
            ::setsid();
            ::execvp(args[0], args.data());
        }
        int e = errno; // the fork or the exec failed
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    retrying([&] { return ::waitpid(middle, &status, 0); });
    int error = 0;
    ssize_t n = retrying([&] { return ::read(report[0], &error, sizeof error); });
    ::close(report[0]);
    if (n == ssize_t(sizeof error))
        return Status::Error(str("cannot start ", argv[0], ": ", std::strerror(error)));
    return Status::Ok();
}

} // namespace eng

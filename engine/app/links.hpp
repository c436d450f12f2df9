#pragma once
// Opening a web link in the user's browser. Only http and https links are opened, by
// starting xdg-open with the link as its one argument: no shell ever sees it.
#include "engine/core/status.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Links {
public:
    /// Starts a program with these arguments and does not wait for it.
    using Launcher = std::function<Status(const std::vector<std::string>& argv)>;

    /// Opens the link, or refuses it (not http/https, malformed). Headless, only logs.
    static Status open(const std::string& url);
    static bool isWebLink(std::string_view url);

    static void setHeadless(bool headless);
    /// Replaces the launcher (tests); an empty one restores the default.
    static void setLauncher(Launcher launcher);
    /// The default launcher: fork and exec, detached, without a shell; reports a program that
    /// cannot be started.
    static Status spawnDetached(const std::vector<std::string>& argv);
};

} // namespace eng

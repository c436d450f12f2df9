#pragma once
// Where preferences and saves live: the XDG base directories of the user, in a folder named
// after the application, or one folder given on the command line (tests, portable runs).
#include <filesystem>
#include <string>

namespace eng {

class StoragePaths {
public:
    /// The folder name under the XDG directories (the product name).
    static void setAppName(std::string name);
    static const std::string& appName();
    /// Puts preferences and saves in `dir` instead (an empty path restores the default).
    static void setOverride(std::filesystem::path dir);

    /// $XDG_CONFIG_HOME/<app>, else ~/.config/<app>: the preference file.
    static std::filesystem::path configDir();
    /// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>: the save files.
    static std::filesystem::path dataDir();
};

} // namespace eng

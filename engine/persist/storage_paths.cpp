/*
 * Works out the folders for preferences and saves from process-wide settings. A non-empty override
 * is returned as it stands, without the application name; otherwise the name is appended to the
 * XDG folder or its fallback under the home folder. Paths are computed afresh on each call, so a
 * later change of name, override or environment shows at once.
 */
#include "engine/persist/storage_paths.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace eng {

namespace {
struct Settings {
    std::string appName = "app";
    std::filesystem::path override;
};
// Built on first use, so initialisers of other static objects may already call in.
Settings& settings() {
    static Settings s;
    return s;
}

std::filesystem::path home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

// XDG: a relative value is invalid and must be ignored.
std::filesystem::path xdg(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    if (v && *v && std::filesystem::path(v).is_absolute()) return v;
    return home() / fallback;
}
} // namespace

void StoragePaths::setAppName(std::string name) {
    settings().appName = std::move(name);
}
const std::string& StoragePaths::appName() {
    return settings().appName;
}
void StoragePaths::setOverride(std::filesystem::path dir) {
    settings().override = std::move(dir);
}

std::filesystem::path StoragePaths::configDir() {
    if (!settings().override.empty()) return settings().override;
    return xdg("XDG_CONFIG_HOME", ".config") / settings().appName;
}

std::filesystem::path StoragePaths::dataDir() {
    if (!settings().override.empty()) return settings().override;
    return xdg("XDG_DATA_HOME", ".local/share") / settings().appName;
}

} // namespace eng

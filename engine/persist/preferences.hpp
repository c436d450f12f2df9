#pragma once
// The typed preference store: int, float and string values by key, held in memory and
// written to disk only when flushed. The process has one store (Preferences::shared()).
#include "engine/core/engine.hpp"
#include "engine/core/status.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

class Preferences {
public:
    static Preferences& shared();
    /// The default file: "preferences.json" in StoragePaths::configDir().
    static std::filesystem::path defaultFile();

    /// Binds the store to `file` and reads it, replacing what the store held. A missing file
    /// gives an empty store. An unreadable one is logged and set aside, and the store starts
    /// empty; the status reports it.
    Status open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    /// A missing key, or one of another type, gives the default.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setInt(const std::string& key, int value) { set(key, value); }
    void setFloat(const std::string& key, float value) { set(key, value); }
    void setString(const std::string& key, const std::string& value) { set(key, value); }
    bool has(const std::string& key) const { return values_.count(key) > 0; }
    void remove(const std::string& key);
    void clear();

    /// Writes the store to its file when it changed since it was opened or last flushed.
    Status flush();

private:
    using Value = std::variant<int, float, std::string>;
    void set(const std::string& key, Value v);
    template <typename T> T get(const std::string& key, T fallback) const;
    Json toJson() const;
    Status fromJson(const Json& data);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

/// Flushes the shared store when the engine shuts down (the application's quit).
class PreferencesSystem : public System {
public:
    void shutdown() override;
};

} // namespace eng

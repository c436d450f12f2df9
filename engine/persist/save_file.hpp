#pragma once
// Save files: named files in the save folder holding
//  - the automatic mode: the `Saved` fields of every component of every scene object marked
//    for saving, keyed by the object's stable id, the component's class and its index among
//    components of that class on the object;
//  - keyed single values (saveKey / loadKey), merged into the file.
// Reading parses and checks the whole file before anything is applied; an unreadable file
// is reported, kept, and set aside by the next write instead of becoming the backup.
#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/status.hpp"

#include <filesystem>
#include <string>

namespace eng {

class SaveFiles {
public:
    /// Files in `folder`; an empty folder means StoragePaths::dataDir() at each call.
    explicit SaveFiles(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
    static SaveFiles& shared();

    /// The path of a file name (no folders in it).
    Result<std::filesystem::path> pathOf(const std::string& file) const;
    bool fileExists(const std::string& file) const;

    Status saveMarked(const Scene& scene, const std::string& file) const;
    /// Restores the saved fields into the scene: no activation, no lifecycle calls. Objects or
    /// fields the file lacks keep their values; a field of the wrong type is skipped and logged.
    Status loadMarked(Scene& scene, const std::string& file) const;

    template <typename T>
    Status saveKey(const std::string& key, const T& value, const std::string& file) const;
    template <typename T> Result<T> loadKey(const std::string& key, const std::string& file) const;
    bool keyExists(const std::string& key, const std::string& file) const;

    Status saveJson(const std::string& key, const Json& value, const std::string& file) const;
    Result<Json> loadJson(const std::string& key, const std::string& file) const;

    /// The process keeps the last bytes it read or wrote of each file, so that a save need not
    /// parse again what it wrote; this drops them (the next access reads the files afresh).
    static void forgetFiles();

private:
    std::filesystem::path folder() const;
    std::filesystem::path folder_;
};

namespace detail {
/// Values saved by key hold no references.
class NoRefs : public RefContext {
public:
    GameObject* resolve(const std::string& id) override;
    std::string idOf(const GameObject&) const override { return {}; }
};
} // namespace detail

template <typename T>
Status SaveFiles::saveKey(const std::string& key, const T& value, const std::string& file) const {
    detail::NoRefs refs;
    return saveJson(key, Codec<T>::write(value, refs), file);
}

template <typename T>
Result<T> SaveFiles::loadKey(const std::string& key, const std::string& file) const {
    Result<Json> j = loadJson(key, file);
    if (!j) return j.status();
    detail::NoRefs refs;
    T value{};
    try {
        Codec<T>::read(j.value(), value, refs);
    } catch (const DataError& e) {
        return Status::Error(file + ": key '" + key + "': " + e.what());
    }
    return value;
}

} // namespace eng

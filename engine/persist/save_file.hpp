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
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A save file read whole and decoded against a scene, with nothing applied yet, so that a
/// game can check the values before it lets them in. Every marked component the file has an
/// entry for gets a detached copy of the class holding its saved fields as apply() would leave
/// them: the live values, then the file's over them. A field of the wrong type is skipped
/// (the copy keeps the live value), logged and listed in skipped(). The copies never wake,
/// belong to no object and must not be used beyond their fields.
class DecodedSave {
public:
    DecodedSave();
    ~DecodedSave();
    DecodedSave(DecodedSave&&) noexcept;
    DecodedSave& operator=(DecodedSave&&) noexcept;

    /// The decoded copy of a live component; null when the file has no entry for it.
    const Component* copyOf(const Component& live) const;
    template <typename T> const T* find(const T& live) const {
        return static_cast<const T*>(copyOf(live));
    }
    bool has(const Component& live) const { return copyOf(live) != nullptr; }
    /// "object 'id', component C, field 'f': why", one per skipped field.
    const std::vector<std::string>& skipped() const { return skipped_; }

    /// Copies the decoded fields into the live components (no activation, no lifecycle).
    /// Components destroyed since the decode are passed over.
    void apply() const;

private:
    friend class SaveFiles;
    static DecodedSave decode(Scene& scene, const Json& objects);
    struct Entry;
    std::vector<Entry> entries_;
    std::vector<std::string> skipped_;
};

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
    /// Reads and decodes the whole file against the scene without applying anything.
    Result<DecodedSave> decodeMarked(Scene& scene, const std::string& file) const;
    /// Renames a file the game refuses out of the way ("<name>.unreadable-<time>"), so that
    /// the next save neither overwrites it nor keeps it as the backup. The new path or an error.
    Result<std::filesystem::path> setAside(const std::string& file) const;
    /// The name of a file's backup, kept beside it by each save (also a file name).
    static std::string backupName(const std::string& file);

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

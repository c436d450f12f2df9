/*
 * Keeps typed values in one map and moves them to and from a document with a section per type.
 * open() binds the file and has to come before flush(), which returns an error without one.
 * Changes only mark the store dirty; flush() rereads the file on disk to decide its fate, then
 * writes the whole store. PreferencesSystem does a last flush at shutdown.
 */
#include "engine/persist/preferences.hpp"

#include "engine/core/log.hpp"
#include "engine/persist/atomic_file.hpp"
#include "engine/persist/document.hpp"
#include "engine/persist/storage_paths.hpp"

namespace eng {

namespace {
// Stored in the file's head and required on reading, so a save file put in this place is refused.
constexpr const char* Kind = "preferences";
}

Preferences& Preferences::shared() {
    static Preferences store;
    return store;
}

std::filesystem::path Preferences::defaultFile() {
    return StoragePaths::configDir() / "preferences.json";
}

Status Preferences::open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    LoadedDocument doc = readDocument(file, Kind);
    if (doc.state == LoadedDocument::State::Missing) return Status::Ok();
    // fromJson stops at the first bad value with the earlier ones already stored, which is why the
    // map is emptied again below.
    Status s = doc.ok() ? fromJson(doc.data) : Status::Error(doc.error);
    if (s) return s;
    // Never overwritten by a fresh store: the next flush writes a new file beside it.
    values_.clear();
    Log::error("preferences: " + s.message());
    setFileAside(file);
    return s;
}

template <typename T> T Preferences::get(const std::string& key, T fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // There is no conversion between types: an int 3 asked for as a float gives the fallback.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}

int Preferences::getInt(const std::string& key, int fallback) const {
    return get(key, fallback);
}
float Preferences::getFloat(const std::string& key, float fallback) const {
    return get(key, fallback);
}
std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    return get(key, fallback);
}

void Preferences::set(const std::string& key, Value v) {
    auto it = values_.find(key);
    // An equal value leaves the store clean and spares a write. The type counts too: int 1 and
    // float 1 differ, so the key takes the new type.
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    dirty_ = true;
}

void Preferences::remove(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

Json Preferences::toJson() const {
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            ints[key] = *i;
        else if (auto* f = std::get_if<float>(&v))
            floats[key] = *f;
        else
            strings[key] = std::get<std::string>(v);
    }
    return {{"ints", ints}, {"floats", floats}, {"strings", strings}};
}

Status Preferences::fromJson(const Json& data) {
    auto section = [&](const char* name, auto accepts, auto take) -> Status {
        if (!data.contains(name)) return Status::Ok();
        const Json& s = data[name];
        if (!s.is_object())
            return Status::Error(str(file_.string(), ": \"", name, "\" is not an object"));
        for (const auto& [key, v] : s.items()) {
            if (!accepts(v))
                return Status::Error(
                    str(file_.string(), ": \"", name, ".", key, "\" has the wrong type"));
            values_[key] = take(v);
        }
        return Status::Ok();
    };
    Status s = section(
        "ints", [](const Json& v) { return v.is_number_integer(); },
        [](const Json& v) { return Value(v.get<int>()); });
    // Any number is accepted here, so 2 loads as 2.0. A key present in two sections ends with the
    // later section's value.
    if (s)
        s = section(
            "floats", [](const Json& v) { return v.is_number(); },
            [](const Json& v) { return Value(v.get<float>()); });
    if (s)
        s = section(
            "strings", [](const Json& v) { return v.is_string(); },
            [](const Json& v) { return Value(v.get<std::string>()); });
    return s;
}

Status Preferences::flush() {
    if (file_.empty()) return Status::Error("preferences: no file opened");
    // An unchanged store is still written when its file is gone, as after open() has set it aside.
    if (!dirty_ && std::filesystem::exists(file_)) return Status::Ok();
    // What is on disk now decides its fate: a good file becomes the backup.
    LoadedDocument current = readDocument(file_, Kind);
    Status s = writeDocument(file_, encodeDocument(Kind, toJson()), current.state);
    // The store stays dirty on failure, so the next flush tries again.
    if (s)
        dirty_ = false;
    else
        Log::error("preferences: " + s.message());
    return s;
}

void PreferencesSystem::shutdown() {
    Preferences& p = Preferences::shared();
    // A store that was never opened has no file and is left alone; flush() would return an error.
    if (!p.file().empty()) p.flush();
}

} // namespace eng

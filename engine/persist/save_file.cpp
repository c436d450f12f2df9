/*
 * Stores the saved fields of marked scene objects and free JSON values in one file, as the
 * sections "objects" and "keys". A save reads the current sections, replaces its own and writes
 * them all back, so the other survives. Loading objects first decodes into copies of the
 * components and then applies those to the live ones, so a file refused as a whole changes nothing
 * in the scene. A table guarded by knownMutex remembers files already checked.
 */
#include "engine/persist/save_file.hpp"

#include "engine/core/log.hpp"
#include "engine/persist/atomic_file.hpp"
#include "engine/persist/document.hpp"
#include "engine/persist/storage_paths.hpp"

#include <map>
#include <mutex>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* Kind = "save";

// References by stable scene id; a saved id the scene no longer has reads as null.
class SceneRefs : public RefContext {
public:
    explicit SceneRefs(const Scene& scene) : scene_(scene) {}
    GameObject* resolve(const std::string& id) override {
        GameObject* g = scene_.findById(id);
        if (!g) Log::warning("save: reference to unknown object '" + id + "' read as null");
        return g;
    }
    std::string idOf(const GameObject& obj) const override { return obj.id(); }

private:
    const Scene& scene_;
};

// Moves references between a decoded copy and its live component within one process: ids
// stand for the objects themselves.
class CopyRefs : public RefContext {
public:
    GameObject* resolve(const std::string& id) override {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : it->second;
    }
    // The id is the object's address in decimal, so an object at 0x1000 becomes p4096. It is
    // recorded here for resolve(), so a value has to be written before it is read, through the
    // same CopyRefs.
    std::string idOf(const GameObject& obj) const override {
        std::string id = "p" + std::to_string(reinterpret_cast<uintptr_t>(&obj));
        objects_[id] = const_cast<GameObject*>(&obj);
        return id;
    }

private:
    mutable std::map<std::string, GameObject*> objects_;
};

bool hasSavedFields(const ClassInfo& info) {
    for (const FieldInfo& f : info.fields)
        if (f.saved()) return true;
    return false;
}

/// The objects of the scene marked for saving that have a stable id, in scene order.
std::vector<GameObject*> savedObjectsOf(const Scene& scene) {
    std::vector<GameObject*> out;
    for (GameObject* obj : scene.allObjects())
        if (obj->saved() && !obj->id().empty()) out.push_back(obj);
    return out;
}

/// fn(class, index among the object's components of that class, component), for the
/// components with saved fields.
template <typename F> void forEachSavedComponent(GameObject& obj, F&& fn) {
    std::map<std::string, int> seen;
    for (const auto& c : obj.components()) {
        const ClassInfo& info = c->classInfo();
        // Counts per class name in component order. Saving and decoding share this walk, so the
        // number is also the position in the file's list; reordering an object's components of one
        // class changes which of them gets which values.
        int index = seen[info.name]++;
        if (hasSavedFields(info)) fn(info, index, *c);
    }
}

// Written as text, one component at a time: the file is the only whole copy ever made.
std::string savedObjectsText(const Scene& scene) {
    SceneRefs refs(scene);
    std::string out = "{";
    for (GameObject* obj : savedObjectsOf(scene)) {
        std::map<std::string, std::string> lists; // class -> its components' fields
        forEachSavedComponent(*obj, [&](const ClassInfo& info, int, Component& c) {
            Json fields = Json::object();
            for (const FieldInfo& f : info.fields)
                if (f.saved()) fields[f.name] = f.write(c, refs);
            // Two components of one class with hp 3 and 5 give the text {"hp":3},{"hp":5}, which
            // is put in brackets under the class name below.
            std::string& list = lists[info.name];
            list += list.empty() ? "" : ",";
            list += fields.dump();
        });
        if (lists.empty()) continue;
        out += out.size() > 1 ? "," : "";
        out += Json(obj->id()).dump() + ":{";
        bool first = true;
        for (const auto& [cls, list] : lists) {
            out += first ? "" : ",";
            out += Json(cls).dump() + ":[" + list + "]";
            first = false;
        }
        out += "}";
    }
    return out + "}";
}

// The shape {id: {class: [ {field: value} ]}} is checked before anything is applied.
bool wellFormedEntry(const Json& classes) {
    if (!classes.is_object()) return false;
    for (const auto& list : classes) {
        if (!list.is_array()) return false;
        for (const Json& fields : list)
            if (!fields.is_object()) return false;
    }
    return true;
}

// decode() indexes into this shape without testing it again, so this check has to come first. Text
// that failed to parse arrives as a discarded value, which is no object and is refused too.
Status checkObjects(const Json& objects, const std::string& name) {
    if (!objects.is_object()) return Status::Error(name + ": the saved objects are damaged");
    for (const auto& [id, classes] : objects.items())
        if (!wellFormedEntry(classes))
            return Status::Error(name + ": malformed entry for object '" + id + "'");
    return Status::Ok();
}

// The copy a decode fills: a fresh instance of the class holding the live saved fields.
std::unique_ptr<Component> copyForDecode(const ClassInfo& info, const Component& live) {
    // A class without a create function cannot be copied, and decode() leaves its components as
    // they are.
    if (!info.create) return nullptr;
    std::unique_ptr<Component> copy = info.create();
    CopyRefs refs;
    // Starting from the live values means that a field missing from the file shows its current
    // value in the copy. CopyRefs carries references across without looking them up in the scene.
    for (const FieldInfo& f : info.fields)
        if (f.saved()) f.read(*copy, f.write(live, refs), refs);
    return copy;
}

} // namespace

// One component's decoded state. apply() fetches live anew and skips the entry if it is null by
// then. fields points into the class's ClassInfo, which has to outlive the entry.
struct DecodedSave::Entry {
    Ref<Component> live;
    std::unique_ptr<Component> copy;
    std::vector<const FieldInfo*> fields; // read from the file
};

// Entry is complete only from here on, so the members that move or destroy entries are defined
// after it.
DecodedSave::DecodedSave() = default;
DecodedSave::~DecodedSave() = default;
DecodedSave::DecodedSave(DecodedSave&&) noexcept = default;
DecodedSave& DecodedSave::operator=(DecodedSave&&) noexcept = default;

const Component* DecodedSave::copyOf(const Component& live) const {
    for (const Entry& e : entries_)
        if (e.live.get() == &live) return e.copy.get();
    return nullptr;
}

void DecodedSave::apply() const {
    for (const Entry& e : entries_) {
        Component* live = e.live.get();
        if (!live) continue;
        // Only fields read from the file are moved. The copy's other fields date from the decode
        // and could undo later changes.
        for (const FieldInfo* f : e.fields) {
            // Values already decoded once: references are live objects, read back by pointer.
            CopyRefs refs;
            f->read(*live, f->write(*e.copy, refs), refs);
        }
    }
}

DecodedSave DecodedSave::decode(Scene& scene, const Json& objects) {
    SceneRefs refs(scene);
    DecodedSave out;
    // The scene drives the walk: ids found only in the file are ignored, and objects found only in
    // the scene keep their values.
    for (GameObject* obj : savedObjectsOf(scene)) {
        auto o = objects.find(obj->id());
        if (o == objects.end()) continue;
        forEachSavedComponent(*obj, [&](const ClassInfo& info, int index, Component& c) {
            auto list = o->find(info.name);
            // With two saved entries and three live components, index 2 is past the end and the
            // third component stays as it is.
            if (list == o->end() || index >= int(list->size())) return;
            std::unique_ptr<Component> copy = copyForDecode(info, c);
            if (!copy) return;
            const Json& fields = (*list)[size_t(index)];
            std::vector<const FieldInfo*> read;
            for (const FieldInfo& f : info.fields) {
                auto v = fields.find(f.name);
                if (!f.saved() || v == fields.end()) continue;
                // A failing field is skipped alone. It joins the list only after read() returns,
                // so apply() does not touch its live value.
                try {
                    f.read(*copy, *v, refs);
                    read.push_back(&f);
                } catch (const DataError& e) {
                    std::string what = str("object '", obj->id(), "', component ", info.name,
                                           ", field '", f.name, "': ", e.what());
                    Log::warning("save: skipped " + what);
                    out.skipped_.push_back(std::move(what));
                }
            }
            out.entries_.push_back({Ref<Component>(&c), std::move(copy), std::move(read)});
        });
    }
    return out;
}

namespace {

// A save file's top-level sections ("objects", "keys") as JSON text: a save rewrites one
// section and copies the others as they are.
using Sections = std::map<std::string, std::string>;

struct SectionsRead {
    LoadedDocument::State state = LoadedDocument::State::Missing;
    Sections sections;
    std::string error;
};

// The files this process last read or wrote, byte for byte, with their sections.
struct Known {
    std::string bytes;
    Sections sections;
};
// Guards known(); hold it for as long as the returned map or an entry in it is used.
std::mutex knownMutex;
std::map<fs::path, Known>& known() {
    static std::map<fs::path, Known> k;
    return k;
}

// Locks the mutex itself, and std::mutex is not recursive, so call it without holding the lock.
void remember(const fs::path& path, std::string bytes, const Sections& sections) {
    std::lock_guard lock(knownMutex);
    known()[path] = {std::move(bytes), sections};
}

SectionsRead readSections(const fs::path& path) {
    SectionsRead out;
    FileRead r = readWholeFile(path);
    if (r.outcome == ReadOutcome::Missing) return out;
    if (r.outcome == ReadOutcome::Failed) {
        out.state = LoadedDocument::State::Unreadable;
        out.error = r.error;
        return out;
    }
    {
        std::lock_guard lock(knownMutex);
        auto it = known().find(path);
        // The file is read from disk each time; a match spares only the checksum and the split.
        // Comparing all the bytes catches a change made outside this process.
        if (it != known().end() && it->second.bytes == r.bytes) {
            out.state = LoadedDocument::State::Ok;
            out.sections = it->second.sections;
            return out;
        }
    }
    CheckedDocument doc = checkDocument(Kind, r.bytes, path.string());
    out.state = doc.state;
    out.error = doc.error;
    if (out.state == LoadedDocument::State::Ok && !splitJsonObject(doc.body, out.sections)) {
        out.state = LoadedDocument::State::Unreadable;
        out.error = path.string() + ": the data is damaged";
    }
    if (out.state != LoadedDocument::State::Ok) {
        // splitJsonObject can leave members from before the failure, and a save would otherwise
        // carry them into the new file.
        out.sections.clear();
        return out;
    }
    // The bytes are moved only now because doc.body is a view into them; the sections are copies.
    remember(path, std::move(r.bytes), out.sections);
    return out;
}

// Section texts are pasted in unparsed, so each has to be valid JSON. With keys as {"a":1} and
// objects as {}, the body is {"keys":{"a":1},"objects":{}}, in the map's order.
Status writeSections(const fs::path& path, const Sections& sections,
                     LoadedDocument::State previous) {
    std::string body = "{";
    for (const auto& [name, text] : sections) {
        body += body.size() > 1 ? "," : "";
        body += Json(name).dump() + ":" + text;
    }
    body += "}";
    std::string text = encodeDocumentText(Kind, body);
    Status s = writeDocument(path, text, previous);
    if (s) remember(path, std::move(text), sections);
    return s;
}

Status readError(const fs::path& path, const SectionsRead& r) {
    if (r.state == LoadedDocument::State::Missing)
        return Status::Error(path.string() + ": no such save file");
    return Status::Error(r.error);
}

} // namespace

GameObject* detail::NoRefs::resolve(const std::string& id) {
    throw DataError("a saved value cannot hold the reference '@" + id + "'");
}

SaveFiles& SaveFiles::shared() {
    static SaveFiles files;
    return files;
}

fs::path SaveFiles::folder() const {
    return folder_.empty() ? StoragePaths::dataDir() : folder_;
}

// Takes a bare file name: an empty one, a single or double dot, and names with either kind of
// slash are refused, so "a/b" is an error.
Result<fs::path> SaveFiles::pathOf(const std::string& file) const {
    if (file.empty() || file == "." || file == ".." ||
        file.find_first_of("/\\") != std::string::npos)
        return Status::Error("bad save file name '" + file + "'");
    return folder() / file;
}

bool SaveFiles::fileExists(const std::string& file) const {
    auto p = pathOf(file);
    std::error_code ec;
    return p && fs::is_regular_file(p.value(), ec);
}

Status SaveFiles::saveMarked(const Scene& scene, const std::string& file) const {
    auto path = pathOf(file);
    if (!path) return path.status();
    // A missing or unreadable file gives no sections, so the new file then holds the objects
    // alone. The state is passed on so that a good file becomes the backup and an unreadable one
    // is set aside.
    SectionsRead current = readSections(path.value());
    current.sections["objects"] = savedObjectsText(scene);
    return writeSections(path.value(), current.sections, current.state);
}

// Does not apply the values, so the caller can look at the copies first. A file that holds only
// keys is an error here.
Result<DecodedSave> SaveFiles::decodeMarked(Scene& scene, const std::string& file) const {
    auto path = pathOf(file);
    if (!path) return path.status();
    SectionsRead r = readSections(path.value());
    if (r.state != LoadedDocument::State::Ok) return readError(path.value(), r);
    auto section = r.sections.find("objects");
    if (section == r.sections.end())
        return Status::Error(path.value().string() + ": no saved objects in the file");
    Json objects = Json::parse(section->second, nullptr, false);
    if (Status s = checkObjects(objects, path.value().string()); !s) return s;
    return DecodedSave::decode(scene, objects);
}

Status SaveFiles::loadMarked(Scene& scene, const std::string& file) const {
    Result<DecodedSave> decoded = decodeMarked(scene, file);
    if (!decoded) return decoded.status();
    // Fields that decode() skipped are logged but do not fail the load.
    decoded.value().apply();
    return Status::Ok();
}

Result<fs::path> SaveFiles::setAside(const std::string& file) const {
    auto path = pathOf(file);
    if (!path) return path.status();
    fs::path aside = setFileAside(path.value());
    if (aside.empty()) return Status::Error("cannot set " + path.value().string() + " aside");
    return aside;
}

std::string SaveFiles::backupName(const std::string& file) {
    return backupPathOf(fs::path(file)).string();
}

Status SaveFiles::saveJson(const std::string& key, const Json& value,
                           const std::string& file) const {
    auto path = pathOf(file);
    if (!path) return path.status();
    SectionsRead current = readSections(path.value());
    auto it = current.sections.find("keys");
    Json keys =
        it == current.sections.end() ? Json::object() : Json::parse(it->second, nullptr, false);
    // A section that is not an object is replaced by an empty one; otherwise the other keys are
    // kept and an existing key is overwritten.
    if (!keys.is_object()) keys = Json::object();
    keys[key] = value;
    current.sections["keys"] = keys.dump();
    return writeSections(path.value(), current.sections, current.state);
}

Result<Json> SaveFiles::loadJson(const std::string& key, const std::string& file) const {
    auto path = pathOf(file);
    if (!path) return path.status();
    SectionsRead r = readSections(path.value());
    if (r.state != LoadedDocument::State::Ok) return readError(path.value(), r);
    auto it = r.sections.find("keys");
    Json keys = it == r.sections.end() ? Json::object() : Json::parse(it->second, nullptr, false);
    if (!keys.is_object() || !keys.contains(key))
        return Status::Error(path.value().string() + ": no key '" + key + "'");
    return Json(std::move(keys[key]));
}

// Reads the file and parses the whole keys section. A bad name or an unreadable file also gives
// false.
bool SaveFiles::keyExists(const std::string& key, const std::string& file) const {
    return loadJson(key, file).ok();
}

// Files on disk are untouched; the next read of each one is checked in full again.
void SaveFiles::forgetFiles() {
    std::lock_guard lock(knownMutex);
    known().clear();
}

} // namespace eng

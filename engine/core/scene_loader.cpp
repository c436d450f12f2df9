// Scene files and templates.
//
// {
//   "include": ["world/village.json"],          // more objects, appended in order
//   "objects": [
//     { "id": "lamp", "name": "Lamp", "tag": "Interactable", "layer": "Interactable",
//       "active": true, "saved": true,
//       "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "Lamp", "intensity": 2, "bulb": "@bulb" } ],
//       "children": [ { "id": "bulb", ... } ] },
//     { "id": "fence3", "template": "Fence", "position": [4, 0, 9] }   // a template copy
//   ],
//   "override": [                                 // fields of objects from any file
//     { "id": "lamp", "position": [0, 2, 0],
//       "components": [ { "type": "Lamp", "intensity": 3 } ] }
//   ]
// }
#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

#include <chrono>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

namespace eng {

namespace {

// Carries a finished message out of nested building code to SceneBuild::step and
// SceneLoader::copyTemplate, which catch this type and turn it into an error Status. Failures from
// codecs and JSON access are rethrown as this type where object keys and component fields are
// read, because that is where the object and field are known.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Builds the location part of a message, leaving out the parts that are empty. With all four given
// it reads like: village.json: object 'lamp', component 'Lamp', field 'intensity'. Only the file
// name is kept, not its folder.
std::string where(const std::filesystem::path& file, const std::string& objectId,
                  const std::string& component = {}, const std::string& field = {}) {
    std::string s = file.filename().string() + ": object '" + objectId + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s;
}

/// Keeps include paths inside the scenes folder.
bool safeRelative(const std::string& p) {
    std::filesystem::path path(p);
    if (p.empty() || path.is_absolute()) return false;
    // The path is normalised first, so a ".." that cancels out is accepted: "a/../b.json" becomes
    // "b.json", while "a/../../b.json" becomes "../b.json" and is refused. The check is on the
    // text alone and does not look at the disk.
    for (auto& part : path.lexically_normal())
        if (part == "..") return false;
    return true;
}

// The keys an object entry may have. buildObject refuses others, so a misspelt key fails the load
// instead of being silently ignored; a new object key has to be added here as well as read.
const std::set<std::string> kObjectKeys = {"id",     "name",       "tag",      "layer",
                                           "active", "saved",      "position", "rotation",
                                           "scale",  "components", "children", "template"};

// Narrower than kObjectKeys: without "name", "children" and "template", an override can change
// values on an existing object but not the shape of the tree.
const std::set<std::string> kOverrideKeys = {"id",       "tag",      "layer", "active",    "saved",
                                             "position", "rotation", "scale", "components"};

} // namespace

// One block of component data waiting to be read. Building creates all objects and components
// first and queues these, so that a reference can point to an object that stands later in the
// files. A component has one entry for its own data and one more for each override of it, in the
// order they are to be applied.
struct SceneLoader::Pending {
    Component* component;
    // Points into a parsed document that the entry does not own. That document must stay alive and
    // in place until the fields are applied: a scene file in State::docs, a cached template, or
    // the local copy made by copyTemplate.
    const Json* data;
    std::filesystem::path file;
    std::string objectId;
    // The id prefix of the template copy that the data belongs to, such as "fence3/", or empty for
    // data written directly in a scene file and for overrides. Reference look-ups try it first.
    std::string prefix;
};

SceneLoader::SceneLoader(std::filesystem::path scenesDir) : scenesDir_(std::move(scenesDir)) {}

// Reads the whole text into memory before parsing, because the parser reports only a byte offset
// and the text is needed again to turn that into a line number.
Result<Json> SceneLoader::readJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    try {
        // The last two arguments make the parser throw on bad input and skip comments.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        size_t line = 1 + size_t(std::count(text.begin(),
                                            text.begin() + std::min(text.size(), e.byte), '\n'));
        return Status::Error(file.filename().string() + ":" + std::to_string(line) +
                             ": bad JSON: " + e.what());
    }
}

namespace {

// Resolves the ids found in component fields while a scene or a template copy is being loaded. It
// keeps references to the caller's id map and template check, so it must not outlive them;
// applyFields creates one per call and sets the prefix anew for each component.
class LoadRefs : public RefContext {
public:
    LoadRefs(Scene& scene, std::map<std::string, GameObject*>& local, SceneLoader& loader,
             const std::function<bool(const std::string&)>& templateExists)
        : scene_(scene), local_(local), templateExists_(templateExists) {}
    std::string prefix;

    // Looks from the nearest scope outwards: the id inside the current template copy, then the
    // plain id among the objects being built, then the scene. With prefix "fence3/", the id "post"
    // finds "fence3/post" before an object simply called "post". The last step lets a copy made at
    // run time refer to objects already in the scene.
    GameObject* resolve(const std::string& id) override {
        if (!prefix.empty()) {
            auto it = local_.find(prefix + id);
            if (it != local_.end()) return it->second;
        }
        auto it = local_.find(id);
        if (it != local_.end()) return it->second;
        if (GameObject* g = scene_.findById(id)) return g;
        throw DataError("dangling reference '@" + id + "'");
    }
    std::string idOf(const GameObject& obj) const override { return obj.id(); }
    void checkTemplate(const std::string& name) override {
        if (!templateExists_(name)) throw DataError("unknown template '" + name + "'");
    }

private:
    Scene& scene_;
    std::map<std::string, GameObject*>& local_;
    const std::function<bool(const std::string&)>& templateExists_;
};

Vec3 readVec3(const Json& j, const char* key, Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    Vec3 v;
    // The codec interface asks for a reference context, but a vector holds no references, so this
    // stub only satisfies the signature.
    struct NoRefs : RefContext {
        GameObject* resolve(const std::string&) override { return nullptr; }
        std::string idOf(const GameObject&) const override { return {}; }
    } none;
    Codec<Vec3>::read(j[key], v, none);
    return v;
}

Quat readRotation(const Json& j) {
    if (!j.contains("rotation")) return math::Identity;
    const Json& r = j["rotation"];
    // An array of three numbers is taken as Euler angles, as in [0, 90, 0]; other shapes go to the
    // quaternion codec.
    if (r.is_array() && r.size() == 3) return math::fromEuler(readVec3(j, "rotation", Vec3(0)));
    struct NoRefs : RefContext {
        GameObject* resolve(const std::string&) override { return nullptr; }
        std::string idOf(const GameObject&) const override { return {}; }
    } none;
    Quat q;
    Codec<Quat>::read(r, q, none);
    return q;
}

} // namespace

// Loads a template on first use and keeps it for the life of the loader, so later edits to the
// file are not seen by this loader. The returned reference stays valid while further templates are
// added, because std::map does not move its elements; pending entries rely on that.
const Json& SceneLoader::templateJson(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    if (!safeRelative(name)) throw LoadError("bad template name '" + name + "'");
    auto path = scenesDir_ / "templates" / (name + ".json");
    auto r = readJson(path);
    if (!r) throw LoadError(r.status().message());
    Json j = std::move(r.value());
    if (!j.is_object()) throw LoadError(path.filename().string() + ": a template is one object");
    return templates_.emplace(name, std::move(j)).first->second;
}

// Applies the keys that belong to the object itself, choosing key by key. For a template copy that
// gives a position but no scale, the position comes from the scene entry and the scale from the
// template. A key in neither place leaves the object's value alone, which is why applyOverride can
// pass the same JSON twice and change only what it names.
void SceneLoader::setObjectKeys(GameObject& g, const Json& j, const Json& body,
                                const std::filesystem::path& file, const std::string& fullId) {
    auto pick = [&](const char* key) -> const Json& {
        return j.contains(key) ? j[key] : body[key];
    };
    auto has = [&](const char* key) { return j.contains(key) || body.contains(key); };
    try {
        if (has("tag")) g.setTag(pick("tag").get<std::string>());
        if (has("layer")) {
            const Json& l = pick("layer");
            // A layer is a name or an integer from 0 to 31. Other JSON types become -1, so that
            // 2.5, 32 and true all end in the same "unknown layer" error.
            int layer = l.is_string() ? Layers::NameToLayer(l.get<std::string>())
                                      : (l.is_number_integer() ? l.get<int>() : -1);
            if (layer < 0 || layer > 31) throw DataError("unknown layer " + l.dump());
            g.setLayer(layer);
        }
        // Sets the flag directly, since loading only records the state; activation comes later,
        // when the engine activates the scene.
        if (has("active")) g.activeSelf_ = pick("active").get<bool>();
        if (has("saved")) g.setSaved(pick("saved").get<bool>());
        // A fresh object already stands at the origin, unrotated and unscaled.
        Transform& t = g.transform();
        if (has("position"))
            t.setLocalPosition(readVec3(j.contains("position") ? j : body, "position", Vec3(0)));
        if (has("rotation")) t.setLocalRotation(readRotation(j.contains("rotation") ? j : body));
        if (has("scale"))
            t.setLocalScale(readVec3(j.contains("scale") ? j : body, "scale", Vec3(1)));
    } catch (const std::exception& e) {
        // Wrong JSON types, codec failures and the layer error above all arrive here and gain the
        // file and object id.
        throw LoadError(where(file, fullId) + ": " + e.what());
    }
}

// Object keys take effect at once, while component fields are only queued behind the data already
// pending. Objects must therefore all be built before this runs, and the fields must not have been
// applied yet. Parts of a template copy can be named by their full id, such as "fence3/post".
void SceneLoader::applyOverride(const Json& o, const std::filesystem::path& file,
                                std::vector<Pending>& pending, Ids& ids) {
    const std::string fname = file.filename().string();
    if (!o.is_object() || !o.contains("id") || !o["id"].is_string())
        throw LoadError(fname + ": an override names its object by \"id\"");
    const std::string id = o["id"].get<std::string>();
    auto found = ids.find(id);
    if (found == ids.end()) throw LoadError(where(file, id) + ": override of an unknown object");
    GameObject& g = *found->second;
    for (auto& [key, v] : o.items())
        if (!kOverrideKeys.count(key))
            throw LoadError(where(file, id) + ": unknown override key '" + key + "'");
    setObjectKeys(g, o, o, file, id);
    if (!o.contains("components")) return;
    if (!o["components"].is_array())
        throw LoadError(where(file, id) + ": \"components\" must be an array");
    for (const Json& cj : o["components"]) {
        std::string type = cj.is_object() && cj.contains("type") && cj["type"].is_string()
                               ? cj["type"].get<std::string>()
                               : "";
        // Matches the exact class name, not a base class, and takes the first hit. Where an object
        // has two components of one type, the override goes to the one listed first.
        auto target = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return &p.component->gameObject() == &g && p.component->classInfo().name == type;
        });
        if (target == pending.end())
            throw LoadError(where(file, id, type) + ": no such component to override");
        // Applied after the object's own data, so these fields win.
        pending.push_back({target->component, &cj, file, id, ""});
    }
}

// Creates one object, queues its components' data and then recurses into its children, parents
// first. Nothing is read into component fields here. The caller must keep the JSON alive, since
// the queue points into it.
void SceneLoader::buildObject(Scene& scene, const Json& j, Transform* parent,
                              const std::string& idPrefix, const std::filesystem::path& file,
                              std::vector<Pending>& pending, Ids& ids, bool runtimeCopy) {
    if (!j.is_object()) throw LoadError(file.filename().string() + ": an object must be {...}");
    std::string localId = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
    if (localId.empty())
        throw LoadError(file.filename().string() + ": an object without an \"id\" (name '" +
                        j.value("name", std::string("?")) + "')");
    // Ids inside a template copy are prefixed with the copy's id, so that two copies of one
    // template do not clash: the child "post" becomes "fence3/post" in one and "fence4/post" in
    // the other.
    const std::string fullId = idPrefix + localId;
    for (auto& [key, v] : j.items())
        if (!kObjectKeys.count(key))
            throw LoadError(where(file, fullId) + ": unknown key '" + key + "'");

    // The body is where components and children come from: the entry itself, or the template when
    // one is named. The entry's own keys still win over the body's for name, tag, placement and
    // the like.
    const Json* body = &j;
    std::string childPrefix = idPrefix;
    std::filesystem::path bodyFile = file;
    if (j.contains("template")) {
        if (!j["template"].is_string()) throw LoadError(where(file, fullId) + ": bad template");
        std::string tname = j["template"].get<std::string>();
        try {
            body = &templateJson(tname);
        } catch (const LoadError& e) {
            throw LoadError(where(file, fullId) + ": " + e.what());
        }
        // Messages about components and children should name the template file, because that is
        // where their text stands.
        bodyFile = scenesDir_ / "templates" / (tname + ".json");
        childPrefix = fullId + "/";
    }
    auto pick = [&](const char* key) -> const Json& {
        return j.contains(key) ? j[key] : (*body)[key];
    };
    auto has = [&](const char* key) { return j.contains(key) || body->contains(key); };

    std::string name =
        has("name") && pick("name").is_string() ? pick("name").get<std::string>() : localId;
    // A run-time copy is stored without an id, so the same template can be copied many times
    // without hitting the duplicate check. The full id still goes into the ids map, which is what
    // lets references inside the copy find their targets.
    std::string storedId = runtimeCopy ? std::string() : fullId;
    if (!storedId.empty() && scene.findById(storedId))
        throw LoadError(where(file, fullId) + ": duplicate id");
    GameObject& g = scene.createFromData(storedId, name, parent);
    ids[fullId] = &g;
    // Inside a template copy, the template's own root id names the copy's root.
    if (body != &j && body->contains("id") && (*body)["id"].is_string())
        ids[childPrefix + (*body)["id"].get<std::string>()] = &g;
    setObjectKeys(g, j, *body, file, fullId);

    if (body->contains("components")) {
        const Json& comps = (*body)["components"];
        if (!comps.is_array())
            throw LoadError(where(file, fullId) + ": \"components\" must be an array");
        for (const Json& cj : comps) {
            std::string type = cj.is_object() && cj.contains("type") && cj["type"].is_string()
                                   ? cj["type"].get<std::string>()
                                   : "";
            if (type.empty())
                throw LoadError(where(file, fullId) + ": a component without a \"type\"");
            const ClassInfo* info = Registry::find(type);
            if (!info) throw LoadError(where(file, fullId, type) + ": unknown component");
            // A registered class without a create function cannot be put on an object; it is
            // reported apart from an unknown name.
            if (!info->create) throw LoadError(where(file, fullId, type) + ": abstract component");
            Component* c = g.addComponent(*info);
            pending.push_back({c, &cj, bodyFile, fullId, childPrefix});
        }
    }
    if (body->contains("children")) {
        const Json& kids = (*body)["children"];
        if (!kids.is_array())
            throw LoadError(where(file, fullId) + ": \"children\" must be an array");
        for (const Json& k : kids)
            buildObject(scene, k, &g.transform(), childPrefix, bodyFile, pending, ids, runtimeCopy);
    }
}

// Reads a range of queued entries in order, so a later entry for the same component overwrites the
// fields it repeats. SceneBuild passes one entry at a time, copyTemplate the whole queue. All
// objects that the data refers to must exist already.
void SceneLoader::applyFields(Scene& scene, Pending* first, Pending* last, Ids& ids) {
    // A template counts as existing when it can be loaded and is an object. The check therefore
    // parses it and leaves it in the cache, ready for the first instantiate.
    std::function<bool(const std::string&)> templateExists = [&](const std::string& n) {
        try {
            templateJson(n);
            return true;
        } catch (const LoadError&) {
            return false;
        }
    };
    LoadRefs refs(scene, ids, *this, templateExists);
    for (Pending* p = first; p != last; ++p) {
        const ClassInfo& info = p->component->classInfo();
        refs.prefix = p->prefix;
        for (auto& [key, value] : p->data->items()) {
            if (key == "type") continue;
            const FieldInfo* f = info.field(key);
            // A field flagged Private is reported just like a name that does not exist, so scene
            // data cannot set it.
            if (!f || (f->flags & Private))
                throw LoadError(where(p->file, p->objectId, info.name, key) + ": unknown field");
            try {
                f->read(*p->component, value, refs);
            } catch (const std::exception& e) {
                throw LoadError(where(p->file, p->objectId, info.name, key) + ": " + e.what());
            }
        }
    }
}

// Run once every field is applied, overrides included, so a reference that only an override
// sets counts. A component's own data comes before its overrides, so the message names the
// file that built it.
void SceneLoader::checkComponents(const Pending* first, const Pending* last) {
    for (const Pending* p = first; p != last; ++p) {
        const ClassInfo& info = p->component->classInfo();
        // A reference may be left empty only if its field is optional; the first empty required
        // one stops the load.
        for (const FieldInfo& f : info.fields)
            if (f.isReference && !f.optional() && f.isEmpty && f.isEmpty(*p->component))
                throw LoadError(where(p->file, p->objectId, info.name, f.name) +
                                ": required reference is empty");
        if (!info.check) continue;
        // The class's own check returns its complaint as text, and an empty string means it has
        // none.
        std::string problem = info.check(*p->component);
        if (!problem.empty())
            throw LoadError(where(p->file, p->objectId, info.name) + ": " + problem);
    }
}

// Runs the same slices as a gradual load, so both give the same scene and the same errors. The
// budget is only meant to be large; if it ran out, the loop would carry on.
Status SceneLoader::loadInto(Scene& scene, const std::filesystem::path& file) {
    SceneBuild build(*this, scene, file);
    while (!build.step(std::chrono::hours(1))) {
    }
    return build.status();
}

// ---- SceneBuild ----------------------------------------------------------------------------

struct SceneBuild::State {
    // The order of the values matters: updateProgress compares stages with < and > to tell what is
    // already done.
    enum class Stage { Read, Build, Apply, Prepare, Release, Finished };
    Stage stage = Stage::Read;
    std::vector<std::filesystem::path> toRead; // a stack: the next file to read is at the back
    // Normalised paths of the files read so far, so that one file reached by two spellings counts
    // as the same.
    std::set<std::string> seen;
    std::deque<Json> docs; // kept alive (and in place) while fields are applied
    std::vector<std::filesystem::path> docFiles;
    // Cursors for the slices: the file and the object within it being built, then the entries of
    // pending already applied and already prepared.
    size_t doc = 0, object = 0, applied = 0, prepared = 0;
    size_t objectsTotal = 0, objectsBuilt = 0;
    std::vector<SceneLoader::Pending> pending;
    SceneLoader::Ids ids;
    std::vector<std::pair<const Json*, std::filesystem::path>> overrides; // in reading order

    // Once every field is read, only the parsed files are left to let go.
    void startRelease() {
        stage = Stage::Release;
        pending.clear();
        overrides.clear();
        ids.clear();
    }
};

// Only notes the file; reading starts with the first step. The loader and the scene are held by
// reference and must outlive the build.
SceneBuild::SceneBuild(SceneLoader& loader, Scene& scene, const std::filesystem::path& file)
    : loader_(loader), scene_(scene), state_(std::make_unique<State>()) {
    scene.file_ = file;
    state_->toRead.push_back(file);
}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::finished() const {
    return state_->stage == State::Stage::Finished;
}

float SceneBuild::progress() const {
    return progress_;
}

bool SceneBuild::step(std::chrono::nanoseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    try {
        // The clock is checked after a slice, so even a zero budget moves the build on by one.
        // Calling again once finished changes nothing and returns true.
        do {
            slice();
        } while (!finished() && std::chrono::steady_clock::now() < until);
    } catch (const LoadError& e) {
        status_ = Status::Error(e.what());
        // A failure skips the remaining stages, including Release; the documents and pending
        // entries are then freed with the SceneBuild. Progress keeps its last value, which is
        // below 1.
        state_->stage = State::Stage::Finished;
        state_->ids.clear();
    }
    return finished();
}

void SceneBuild::slice() {
    State& st = *state_;
    switch (st.stage) {
    case State::Stage::Read:
        readFile();
        if (st.toRead.empty()) st.stage = State::Stage::Build;
        break;
    case State::Stage::Build:
        buildNextObject();
        // The slice that builds the last object also queues the overrides, because they can name
        // objects from any of the files and pending must be complete before its first entry is
        // applied.
        if (st.doc == st.docs.size()) {
            applyOverrides();
            if (st.pending.empty())
                st.startRelease();
            else
                st.stage = State::Stage::Apply;
        }
        break;
    case State::Stage::Apply:
        if (st.applied < st.pending.size()) {
            SceneLoader::Pending* p = &st.pending[st.applied];
            loader_.applyFields(scene_, p, p + 1, st.ids);
            ++st.applied;
        }
        if (st.applied == st.pending.size()) {
            // The checks wait for the last entry, and Prepare waits for the checks, so components
            // prepare only with their fields filled and their required references set.
            SceneLoader::checkComponents(st.pending.data(), st.pending.data() + st.pending.size());
            st.stage = State::Stage::Prepare;
        }
        break;
    case State::Stage::Prepare:
        if (st.prepared < st.pending.size()) st.pending[st.prepared++].component->runPrepare();
        if (st.prepared == st.pending.size()) st.startRelease();
        break;
    case State::Stage::Release:
        // Freeing a large parsed file takes long: one file a slice.
        if (!st.docs.empty()) st.docs.pop_front();
        if (st.docs.empty()) st.stage = State::Stage::Finished;
        break;
    case State::Stage::Finished:
        break;
    }
    updateProgress();
}

// Files are read in the order their objects are built: a file, then its includes in order,
// each with its own includes first.
void SceneBuild::readFile() {
    State& st = *state_;
    std::filesystem::path f = st.toRead.back();
    st.toRead.pop_back();
    // A second inclusion is an error even when it comes from a different file. This also stops
    // files that include each other in a circle.
    if (!st.seen.insert(f.lexically_normal().string()).second)
        throw LoadError(f.filename().string() + ": included twice");
    auto r = SceneLoader::readJson(f);
    if (!r) throw LoadError(r.status().message());
    st.docs.push_back(std::move(r.value()));
    st.docFiles.push_back(f);
    const Json& doc = st.docs.back();
    if (!doc.is_object()) throw LoadError(f.filename().string() + ": a scene file is {...}");
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array())
            throw LoadError(f.filename().string() + ": \"objects\" must be an array");
        st.objectsTotal += doc["objects"].size();
    }
    if (doc.contains("override")) {
        if (!doc["override"].is_array())
            throw LoadError(f.filename().string() + ": \"override\" must be an array");
        // Only a pointer is kept; adding more files to the deque does not move those already in
        // it.
        st.overrides.emplace_back(&doc["override"], f);
    }
    if (!doc.contains("include")) return;
    std::vector<std::filesystem::path> includes;
    for (const Json& inc : doc["include"]) {
        std::string rel = inc.is_string() ? inc.get<std::string>() : "";
        if (!safeRelative(rel))
            throw LoadError(f.filename().string() + ": bad include " + inc.dump());
        // Includes are relative to the scenes folder, not to the file that names them.
        includes.push_back(loader_.scenesDir_ / rel);
    }
    // Added in reverse so that the first include is on top of the stack. If main includes a and b,
    // and a includes c, the stack goes from b, a to b, c, and the files are read as main, a, c, b.
    st.toRead.insert(st.toRead.end(), includes.rbegin(), includes.rend());
}

// Last read first, so a file's overrides win over those of the files it includes.
void SceneBuild::applyOverrides() {
    State& st = *state_;
    // For files read as main, a, c, b the overrides run b, c, a, main, and main has the last word.
    // Within one file they run from top to bottom, so a later entry wins over an earlier one for
    // the same field.
    for (auto it = st.overrides.rbegin(); it != st.overrides.rend(); ++it)
        for (const Json& o : *it->first)
            loader_.applyOverride(o, it->second, st.pending, st.ids);
}

void SceneBuild::buildNextObject() {
    State& st = *state_;
    const Json& doc = st.docs[st.doc];
    const Json* objects = doc.contains("objects") ? &doc["objects"] : nullptr;
    if (objects && st.object < objects->size()) {
        // Top-level objects have no parent and no id prefix, and they keep their ids, unlike
        // copies made at run time.
        loader_.buildObject(scene_, (*objects)[st.object], nullptr, "", st.docFiles[st.doc],
                            st.pending, st.ids, false);
        ++st.object;
        ++st.objectsBuilt;
    }
    // Moves on in the same slice as a file's last object. A file without objects uses up one slice
    // and builds nothing.
    if (!objects || st.object == objects->size()) {
        ++st.doc;
        st.object = 0;
    }
}

// Reading (the parse) is most of the work, then building the objects, then their fields.
// The totals grow as includes are found, so the figure only ever rises.
void SceneBuild::updateProgress() {
    const State& st = *state_;
    using Stage = State::Stage;
    constexpr float ReadShare = 0.55f, BuildShare = 0.2f, ApplyShare = 0.1f, PrepareShare = 0.1f;
    constexpr float ReleaseShare = 1 - ReadShare - BuildShare - ApplyShare - PrepareShare;
    // Files read against files known so far. With one read and three waiting this is 0.25, or
    // 0.1375 overall; if the next file adds seven includes it becomes 2/11, or 0.1 overall, and
    // the maximum at the end holds the figure at 0.1375.
    float read =
        float(st.docs.size()) / float(std::max<size_t>(1, st.docs.size() + st.toRead.size()));
    float built = st.objectsTotal ? float(st.objectsBuilt) / float(st.objectsTotal) : 1.f;
    // Once a stage has passed, its share is full without a division, as pending is empty by the
    // Release stage. With 5 of 10 entries applied the share is a half, making the total 0.55 + 0.2
    // + 0.05 = 0.8.
    auto share = [&](size_t done, Stage after) {
        return st.stage > after     ? 1.f
               : st.pending.empty() ? 0.f
                                    : float(done) / float(st.pending.size());
    };
    float applied = share(st.applied, Stage::Apply);
    float prepared = share(st.prepared, Stage::Prepare);
    // docFiles keeps its length while docs shrinks, so the difference is the number of files let
    // go.
    float released = st.stage < Stage::Release ? 0.f
                                               : float(st.docFiles.size() - st.docs.size()) /
                                                     float(std::max<size_t>(1, st.docFiles.size()));
    float p = st.stage == Stage::Read ? ReadShare * read
                                      : ReadShare + BuildShare * built + ApplyShare * applied +
                                            PrepareShare * prepared + ReleaseShare * released;
    // Set outright instead of trusting the rounded shares to add up to exactly 1.
    if (finished() && status_) p = 1;
    if (!finished()) p = std::min(p, 0.99f); // 1 means built
    progress_ = std::max(progress_, p);
}

// Builds a whole copy in one call, outside the sliced build. The ids map lives only for this call,
// so names inside the copy resolve to its own objects and are then forgotten.
Result<GameObject*> SceneLoader::copyTemplate(Scene& scene, const std::string& templateName,
                                              Transform* parent) {
    Ids ids;
    std::vector<Pending> pending;
    GameObject* root = nullptr;
    try {
        const Json& body = templateJson(templateName);
        auto file = scenesDir_ / "templates" / (templateName + ".json");
        size_t before = scene.roots().size();
        std::string rootId = body.value("id", std::string("root"));
        // A private copy, because buildObject insists on an id and the cached template must stay
        // unchanged. Pending entries point into it, so it has to live until the fields are
        // applied.
        Json shell = body;
        shell["id"] = rootId;
        buildObject(scene, shell, parent, "", file, pending, ids, true);
        root = ids.count(rootId) ? ids[rootId] : nullptr;
        (void)before;
        applyFields(scene, pending.data(), pending.data() + pending.size(), ids);
        checkComponents(pending.data(), pending.data() + pending.size());
    } catch (const LoadError& e) {
        if (root) scene.destroyNow(*root);
        return Status::Error(std::string("instantiate '") + templateName + "': " + e.what());
    }
    return root;
}

} // namespace eng

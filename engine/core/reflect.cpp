/*
 * Turns JSON into typed component fields, checks arguments on their way into named methods, and
 * keeps the process-wide tables of component classes. A read that finds the wrong shape throws
 * DataError. A reference goes through parseRef to the RefContext, which finds the object.
 * Registration fills one registry by name and by type; a name clash is recorded, not thrown, so it
 * shows only when Registry::check() is called afterwards.
 */
#include "engine/core/reflect.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <map>

namespace eng {

const char* fieldTypeName(FieldType t) {
    switch (t) {
    case FieldType::Bool:
        return "bool";
    case FieldType::Int:
        return "int";
    case FieldType::Float:
        return "float";
    case FieldType::String:
        return "string";
    case FieldType::Vec2:
        return "vector2";
    case FieldType::Vec3:
        return "vector3";
    case FieldType::Quat:
        return "rotation";
    case FieldType::Color:
        return "colour";
    case FieldType::Enum:
        return "enum";
    case FieldType::Array:
        return "array";
    case FieldType::ObjectRef:
        return "object reference";
    case FieldType::ComponentRef:
        return "component reference";
    case FieldType::TemplateRef:
        return "template";
    case FieldType::AssetRef:
        return "asset";
    case FieldType::Call:
        return "call";
    }
    return "?";
}

static std::string kindOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

[[noreturn]] static void expected(const char* what, const Json& j) {
    throw DataError(std::string("expected ") + what + ", got " + kindOf(j));
}

void Codec<bool>::read(const Json& j, bool& v, RefContext&) {
    if (!j.is_boolean()) expected("a boolean", j);
    v = j.get<bool>();
}

void Codec<int>::read(const Json& j, int& v, RefContext&) {
    if (j.is_number_integer()) {
        v = j.get<int>();
        return;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A float with no fraction counts as an integer: 3.0 reads as 3, while 3.5 falls through
        // to the error.
        if (d == std::floor(d)) {
            v = int(d);
            return;
        }
    }
    expected("an integer", j);
}

void Codec<float>::read(const Json& j, float& v, RefContext&) {
    if (!j.is_number()) expected("a number", j);
    v = j.get<float>();
}

void Codec<std::string>::read(const Json& j, std::string& v, RefContext&) {
    if (!j.is_string()) expected("a string", j);
    v = j.get<std::string>();
}

// Writes to consecutive floats starting at out, so callers passing &v.x rely on the members lying
// side by side in x, y, z order. The size test comes first, so no more than n are written.
static void readFloats(const Json& j, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) expected(what, j);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) expected(what, j);
        out[i] = j[i].get<float>();
    }
}

void Codec<Vec2>::read(const Json& j, Vec2& v, RefContext&) {
    readFloats(j, &v.x, 2, "[x, y]");
}

void Codec<Vec3>::read(const Json& j, Vec3& v, RefContext&) {
    readFloats(j, &v.x, 3, "[x, y, z]");
}

void Codec<Quat>::read(const Json& j, Quat& q, RefContext&) {
    if (j.is_object() && j.contains("euler")) {
        Vec3 e;
        readFloats(j["euler"], &e.x, 3, "{\"euler\": [x, y, z]}");
        q = math::fromEuler(e);
        return;
    }
    float f[4];
    readFloats(j, f, 4, "[x, y, z, w] or {\"euler\": [x, y, z]}");
    // The data holds w last but this constructor takes it first: [0, 0, 0, 1] becomes Quat(1, 0,
    // 0, 0), no rotation.
    q = Quat(f[3], f[0], f[1], f[2]);
    float len = glm::length(q);
    // Must come before the division below, which would give huge or NaN parts for a length near
    // zero.
    if (len < 1e-6f) throw DataError("a rotation of zero length");
    if (std::fabs(len - 1.f) > 1e-4f) q /= len; // near-unit values are kept exactly
}

void Codec<Color>::read(const Json& j, Color& c, RefContext&) {
    if (j.is_string()) {
        if (!Color::fromHex(j.get<std::string>(), c)) expected("\"#RRGGBB\" or \"#RRGGBBAA\"", j);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) expected("[r, g, b(, a)]", j);
    // Three numbers leave the fourth at 1, so [0.5, 0, 0] gets alpha 1; a fourth number overwrites
    // it.
    float f[4] = {1, 1, 1, 1};
    readFloats(j, f, j.size(), "[r, g, b(, a)]");
    c = {f[0], f[1], f[2], f[3]};
}

void Codec<AssetRef>::read(const Json& j, AssetRef& a, RefContext&) {
    if (j.is_null()) {
        a = {};
        return;
    }
    if (!j.is_string()) expected("an asset name", j);
    a.name = j.get<std::string>();
}

void Codec<TemplateRef>::read(const Json& j, TemplateRef& a, RefContext& ctx) {
    if (j.is_null()) {
        a = {};
        return;
    }
    if (!j.is_string()) expected("a template name", j);
    a.name = j.get<std::string>();
    ctx.checkTemplate(a.name);
}

Json Codec<std::vector<bool>>::write(const std::vector<bool>& v, const RefContext&) {
    Json a = Json::array();
    for (bool b : v)
        a.push_back(b);
    return a;
}

void Codec<std::vector<bool>>::read(const Json& j, std::vector<bool>& v, RefContext& ctx) {
    if (!j.is_array()) expected("an array", j);
    // Filled apart and moved in at the end, so a bad element throws with v unchanged.
    std::vector<bool> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_boolean())
            throw DataError("element " + std::to_string(i) + ": expected a boolean, got " +
                            kindOf(j[i]));
        out[i] = j[i].get<bool>();
    }
    v = std::move(out);
}

namespace detail {

// Index 0 is left out because parseRef takes a missing index as 0: "@lamp" is the first component,
// "@lamp[2]" the third.
std::string formatRef(const std::string& id, int index) {
    return index == 0 ? "@" + id : "@" + id + "[" + std::to_string(index) + "]";
}

void parseRef(const Json& j, std::string& id, int& index) {
    if (!j.is_string()) expected("a reference \"@id\"", j);
    std::string s = j.get<std::string>();
    if (s.size() < 2 || s[0] != '@')
        throw DataError("expected a reference \"@id\", got \"" + s + "\"");
    index = 0;
    size_t br = s.find('[');
    // In "@lamp[2]" br is 5 and the size 8, so the index is the one character at 6 and the id the
    // four from 1, "lamp". If the text does not end in a bracket, everything after the @ is the
    // id.
    if (br != std::string::npos && s.back() == ']') {
        try {
            index = std::stoi(s.substr(br + 1, s.size() - br - 2));
        } catch (...) {
            throw DataError("bad component index in \"" + s + "\"");
        }
        if (index < 0) throw DataError("bad component index in \"" + s + "\"");
        id = s.substr(1, br - 1);
    } else {
        id = s.substr(1);
    }
}

Json writeObjectRef(const GameObject* obj, const RefContext& ctx) {
    if (!obj) return nullptr;
    std::string id = ctx.idOf(*obj);
    // An object without an id cannot be named in the data, so it is written as null and reads back
    // as no reference.
    return id.empty() ? Json(nullptr) : Json(formatRef(id, 0));
}

GameObject* readObjectRef(const Json& j, RefContext& ctx, int& index) {
    if (j.is_null()) return nullptr;
    std::string id;
    parseRef(j, id, index);
    return ctx.resolve(id);
}

// Only what MethodInfo::accepts lets through reaches these.
template <> bool argAs<bool>(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return false;
}
template <> int argAs<int>(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return int(*f);
    return 0;
}
template <> float argAs<float>(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return float(*i);
    return 0.f;
}
template <> std::string argAs<std::string>(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}
template <> GameObject* argAs<GameObject*>(const Value& v) {
    if (auto* g = std::get_if<GameObject*>(&v)) return *g;
    return nullptr;
}

} // namespace detail

// The None test looks at takes alone: a method without a parameter accepts whatever is given, but
// one with a parameter refuses None. Int and Float stand in for each other; Bool does not count as
// a number.
bool argFits(ArgKind takes, ArgKind given) {
    if (takes == ArgKind::None || given == takes) return true;
    auto number = [](ArgKind k) { return k == ArgKind::Int || k == ArgKind::Float; };
    return number(takes) && number(given);
}

bool MethodInfo::accepts(ArgKind given) const {
    return argFits(arg, given);
}

const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::String:
        return "a string";
    case ArgKind::Object:
        return "an object";
    }
    return "?";
}

bool callChecked(Component& c, const MethodInfo& m, const Value& arg) {
    if (!m.accepts(argKindOf(arg))) {
        Log::error(str(c.className(), ".", m.name, " on '", c.name(), "' takes ",
                       argKindName(m.arg), ", not ", argKindName(argKindOf(arg)), ": not called"));
        return false;
    }
    // The outcome is not looked at: true means the argument was accepted, not that the method ran
    // to its end.
    guarded(c, m.name, [&] { m.call(c, arg); });
    return true;
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(const std::string& n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

namespace {
// byName and refused own the tables, while byType only points at them. Each table sits behind a
// unique_ptr so its address stays fixed as the containers grow; add() hands out references that
// classInfoOf keeps.
struct RegistryData {
    std::map<std::string, std::unique_ptr<ClassInfo>> byName;
    std::map<std::type_index, ClassInfo*> byType;
    std::vector<std::unique_ptr<ClassInfo>> refused; // tables of classes whose name was taken
    std::vector<std::string> problems;
};
// Built on first use, since Registrar objects in other source files call in during static
// initialisation, when a plain global here might not exist yet.
RegistryData& registry() {
    static RegistryData r;
    return r;
}

std::string typeName(std::type_index type) {
    int status = 0;
    // The returned buffer is malloc'd and has to be freed here, so the text is copied out first.
    // Freeing the null left by a failure does nothing.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return out;
}
} // namespace

ClassInfo& Registry::add(const std::string& name, std::type_index type) {
    auto& r = registry();
    // A known type gets its existing table back whatever the name, so adding it twice is no clash.
    if (auto known = r.byType.find(type); known != r.byType.end()) return *known->second;
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    ClassInfo& out = *info;
    // A new name makes an empty slot here, so a filled one means another type holds the name. The
    // first to register keeps it.
    auto& slot = r.byName[name];
    if (slot) {
        r.problems.push_back("class name '" + name + "' is registered by two types: " +
                             typeName(slot->type) + " and " + typeName(type));
        r.refused.push_back(std::move(info));
    } else {
        slot = std::move(info);
    }
    // Refused tables go in too, so a look-up by type still finds them.
    r.byType.emplace(type, &out);
    return out;
}

void Registry::refuse(std::string problem) {
    registry().problems.push_back(std::move(problem));
}

Status Registry::check() {
    std::string all;
    for (const std::string& p : registry().problems)
        all += (all.empty() ? "" : "\n") + p;
    return all.empty() ? Status::Ok() : Status::Error("registration: " + all);
}

const ClassInfo* Registry::find(const std::string& name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// Comes out in name order, as the map sorts its keys. Refused tables are not in byName and so are
// left out.
std::vector<const ClassInfo*> Registry::all() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : registry().byName)
        out.push_back(c.get());
    return out;
}

} // namespace eng

#pragma once
// Reflection: one registration table per component class, declared once, listing its
// fields and its named methods. Scene loading, the save file, messages, delayed calls,
// scene bindings and the tests all read the same table.
//
//   class Lamp : public eng::Behaviour {
//       ENG_COMPONENT(Lamp)
//   public:
//       float intensity = 0;
//       eng::Ref<eng::GameObject> bulb;
//       void Toggle();
//       static void Reflect(eng::ClassBuilder<Lamp>& c) {
//           c.field("intensity", &Lamp::intensity, eng::Saved)
//            .field("bulb", &Lamp::bulb, eng::Optional)
//            .method("Toggle", &Lamp::Toggle);
//       }
//   };
//   ENG_REGISTER(Lamp)   // in the .cpp
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/status.hpp"
#include "engine/core/value.hpp"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace eng {

using Json = nlohmann::json;

enum FieldFlags : uint32_t {
    NoFlags = 0,
    Saved = 1 << 0,    // written to the save file
    Optional = 1 << 1, // a reference that may stay empty
    Private = 1 << 2,  // not settable from scene data
};

enum class FieldType {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Enum,
    Array,
    ObjectRef,
    ComponentRef,
    TemplateRef,
    AssetRef,
    Call,
};
const char* fieldTypeName(FieldType t);

/// A data error while reading a field; the loader adds file, object and component.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// An asset by name (sprite, clip, material, font, controller, video...).
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

/// A template (prefab) by name; Scene::instantiate copies it.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

/// Resolves and writes references while reading or writing fields.
class RefContext {
public:
    virtual ~RefContext() = default;
    /// The object for a reference id; throws DataError when it is dangling.
    virtual GameObject* resolve(const std::string& id) = 0;
    /// The id to write for an object; empty when it has none.
    virtual std::string idOf(const GameObject& obj) const = 0;
    /// Called for template names so loaders can check them.
    virtual void checkTemplate(const std::string& name) {}
};

// ---- codecs: one per field type ---------------------------------------------------------

template <typename T, typename = void> struct Codec; // undefined: unsupported type

template <> struct Codec<bool> {
    static constexpr FieldType type = FieldType::Bool;
    static Json write(const bool& v, const RefContext&) { return v; }
    static void read(const Json& j, bool& v, RefContext&);
};
template <> struct Codec<int> {
    static constexpr FieldType type = FieldType::Int;
    static Json write(const int& v, const RefContext&) { return v; }
    static void read(const Json& j, int& v, RefContext&);
};
template <> struct Codec<float> {
    static constexpr FieldType type = FieldType::Float;
    static Json write(const float& v, const RefContext&) { return v; }
    static void read(const Json& j, float& v, RefContext&);
};
template <> struct Codec<std::string> {
    static constexpr FieldType type = FieldType::String;
    static Json write(const std::string& v, const RefContext&) { return v; }
    static void read(const Json& j, std::string& v, RefContext&);
};
template <> struct Codec<Vec2> {
    static constexpr FieldType type = FieldType::Vec2;
    static Json write(const Vec2& v, const RefContext&) { return {v.x, v.y}; }
    static void read(const Json& j, Vec2& v, RefContext&);
};
template <> struct Codec<Vec3> {
    static constexpr FieldType type = FieldType::Vec3;
    static Json write(const Vec3& v, const RefContext&) { return {v.x, v.y, v.z}; }
    static void read(const Json& j, Vec3& v, RefContext&);
};
/// Rotations are written as [x, y, z, w]; scene data may also give {"euler": [x, y, z]}.
template <> struct Codec<Quat> {
    static constexpr FieldType type = FieldType::Quat;
    static Json write(const Quat& q, const RefContext&) { return {q.x, q.y, q.z, q.w}; }
    static void read(const Json& j, Quat& q, RefContext&);
};
/// Colours are [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)".
template <> struct Codec<Color> {
    static constexpr FieldType type = FieldType::Color;
    static Json write(const Color& c, const RefContext&) { return {c.r, c.g, c.b, c.a}; }
    static void read(const Json& j, Color& c, RefContext&);
};
template <> struct Codec<AssetRef> {
    static constexpr FieldType type = FieldType::AssetRef;
    static Json write(const AssetRef& a, const RefContext&) {
        return a.empty() ? Json(nullptr) : Json(a.name);
    }
    static void read(const Json& j, AssetRef& a, RefContext&);
};
template <> struct Codec<TemplateRef> {
    static constexpr FieldType type = FieldType::TemplateRef;
    static Json write(const TemplateRef& a, const RefContext&) {
        return a.empty() ? Json(nullptr) : Json(a.name);
    }
    static void read(const Json& j, TemplateRef& a, RefContext& ctx);
};
template <typename E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldType type = FieldType::Enum;
    static Json write(const E& v, const RefContext&) { return static_cast<int>(v); }
    static void read(const Json& j, E& v, RefContext& ctx) {
        int i = 0;
        Codec<int>::read(j, i, ctx);
        v = static_cast<E>(i);
    }
};

namespace detail {
/// References are written "@id" (an object) or "@id[n]" (the n-th component of the type).
std::string formatRef(const std::string& id, int index);
void parseRef(const Json& j, std::string& id, int& index); // throws DataError
Json writeObjectRef(const GameObject* obj, const RefContext& ctx);
GameObject* readObjectRef(const Json& j, RefContext& ctx, int& index);
template <typename T> T* readComponentRef(const Json& j, RefContext& ctx) {
    int index = 0;
    GameObject* obj = readObjectRef(j, ctx, index);
    if (!obj) return nullptr;
    int seen = 0;
    for (auto& c : obj->components())
        if (auto* t = dynamic_cast<T*>(c.get()))
            if (seen++ == index) return t;
    throw DataError("object '" + obj->id() + "' has no component " + T::staticClassName());
}
template <typename T> Json writeComponentRef(const T* c, const RefContext& ctx) {
    if (!c) return nullptr;
    GameObject& obj = c->gameObject();
    std::string id = ctx.idOf(obj);
    if (id.empty()) return nullptr;
    int index = 0;
    for (auto& other : obj.components()) {
        if (other.get() == c) break;
        if (dynamic_cast<const T*>(other.get())) ++index;
    }
    return formatRef(id, index);
}
} // namespace detail

template <> struct Codec<GameObject*> {
    static constexpr FieldType type = FieldType::ObjectRef;
    static Json write(GameObject* const& v, const RefContext& ctx) {
        return detail::writeObjectRef(v, ctx);
    }
    static void read(const Json& j, GameObject*& v, RefContext& ctx) {
        int i = 0;
        v = detail::readObjectRef(j, ctx, i);
    }
};
template <> struct Codec<Ref<GameObject>> {
    static constexpr FieldType type = FieldType::ObjectRef;
    static Json write(const Ref<GameObject>& v, const RefContext& ctx) {
        return detail::writeObjectRef(v.get(), ctx);
    }
    static void read(const Json& j, Ref<GameObject>& v, RefContext& ctx) {
        int i = 0;
        v = detail::readObjectRef(j, ctx, i);
    }
};
template <typename T> struct Codec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldType type = FieldType::ComponentRef;
    static Json write(T* const& v, const RefContext& ctx) {
        return detail::writeComponentRef<T>(v, ctx);
    }
    static void read(const Json& j, T*& v, RefContext& ctx) {
        v = detail::readComponentRef<T>(j, ctx);
    }
};
template <typename T> struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldType type = FieldType::ComponentRef;
    static Json write(const Ref<T>& v, const RefContext& ctx) {
        return detail::writeComponentRef<T>(v.get(), ctx);
    }
    static void read(const Json& j, Ref<T>& v, RefContext& ctx) {
        v = detail::readComponentRef<T>(j, ctx);
    }
};
template <typename T> struct Codec<std::vector<T>> {
    static constexpr FieldType type = FieldType::Array;
    static Json write(const std::vector<T>& v, const RefContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(Codec<T>::write(e, ctx));
        return a;
    }
    static void read(const Json& j, std::vector<T>& v, RefContext& ctx) {
        if (!j.is_array()) throw DataError("expected an array");
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::read(j[i], out[i], ctx);
            } catch (const DataError& e) {
                throw DataError("element " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
};
// std::vector<bool> has no element references; it gets its own codec.
template <> struct Codec<std::vector<bool>> {
    static constexpr FieldType type = FieldType::Array;
    static Json write(const std::vector<bool>& v, const RefContext&);
    static void read(const Json& j, std::vector<bool>& v, RefContext&);
};

template <typename T> struct ElementType { static constexpr FieldType value = Codec<T>::type; };
template <typename T> struct ElementType<std::vector<T>> {
    static constexpr FieldType value = Codec<T>::type;
};
template <typename T> struct IsReference : std::false_type {};
template <> struct IsReference<GameObject*> : std::true_type {};
template <> struct IsReference<Ref<GameObject>> : std::true_type {};
template <typename T> struct IsReference<T*> : std::is_base_of<Component, T> {};
template <typename T> struct IsReference<Ref<T>> : std::true_type {};

// ---- the table ---------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Int;
    FieldType elementType = FieldType::Int; // for arrays
    uint32_t flags = 0;
    bool isReference = false;
    std::function<Json(const Component&, const RefContext&)> write;
    std::function<void(Component&, const Json&, RefContext&)> read; // throws DataError
    std::function<bool(const Component&)> isEmpty;                  // references and asset names
    bool saved() const { return flags & Saved; }
    bool optional() const { return flags & Optional; }
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
    std::string member; // the member function pointer's bytes: finds a method from code

    /// A value of kind `given` reaches the method when it is of the method's own kind, an int
    /// for a float or a float for an int, or anything for a method that takes no argument
    /// (which ignores it).
    bool accepts(ArgKind given) const;
};

/// Whether a value of kind `given` reaches a parameter of kind `takes` (MethodInfo::accepts).
bool argFits(ArgKind takes, ArgKind given);

/// "no argument", "an int", "a string"... for messages.
const char* argKindName(ArgKind k);

/// Calls a named method under the engine's guard. An argument the method does not accept is
/// one logged error naming class, method and object, and nothing is called; false then.
bool callChecked(Component& c, const MethodInfo& m, const Value& arg);

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    int executionOrder = 0;
    /// A behaviour class with an Update, LateUpdate or FixedUpdate of its own; the frame
    /// loop visits only these.
    bool perFrame = false;
    /// Scene data a class cannot work with, beyond field types and required references:
    /// called once every component of a loaded scene has its fields; a non-empty result stops
    /// the load with that message under the object's and the component's names.
    std::function<std::string(const Component&)> check;

    const FieldInfo* field(const std::string& n) const;
    const MethodInfo* method(const std::string& n) const;
};

class Registry {
public:
    /// The table for a class. A name already taken by another type is refused (reported by
    /// check()); that class then gets a table of its own that no look-up by name finds.
    static ClassInfo& add(const std::string& name, std::type_index type);
    static const ClassInfo* find(const std::string& name);
    static const ClassInfo* find(std::type_index type);
    static std::vector<const ClassInfo*> all();
    /// Records a registration fault (a field or method bound twice).
    static void refuse(std::string problem);
    /// Every registration fault, one a line; the engine refuses to start on any.
    static Status check();
};

namespace detail {
/// A member function pointer as bytes, with its type: equal only for the same member.
template <typename F> std::string memberKey(F fn) {
    std::string key(typeid(F).name());
    key.append(reinterpret_cast<const char*>(&fn), sizeof fn);
    return key;
}
} // namespace detail

template <typename T> struct ArgOf;
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; };
template <> struct ArgOf<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; };

namespace detail {
/// Converts a message argument to the method's parameter type (int <-> float allowed).
template <typename A> A argAs(const Value& v);
template <> bool argAs<bool>(const Value& v);
template <> int argAs<int>(const Value& v);
template <> float argAs<float>(const Value& v);
template <> std::string argAs<std::string>(const Value& v);
template <> GameObject* argAs<GameObject*>(const Value& v);
} // namespace detail

template <typename C> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <typename T> ClassBuilder& field(const char* name, T C::*member, uint32_t flags = 0) {
        if (info_.field(name)) {
            Registry::refuse(info_.name + ": field '" + name + "' is bound twice");
            return *this;
        }
        FieldInfo f;
        f.name = name;
        f.type = Codec<T>::type;
        f.elementType = ElementType<T>::value;
        f.flags = flags;
        f.isReference = IsReference<T>::value;
        f.write = [member](const Component& c, const RefContext& ctx) {
            return Codec<T>::write(static_cast<const C&>(c).*member, ctx);
        };
        f.read = [member](Component& c, const Json& j, RefContext& ctx) {
            Codec<T>::read(j, static_cast<C&>(c).*member, ctx);
        };
        if constexpr (IsReference<T>::value) {
            f.isEmpty = [member](const Component& c) {
                const T& v = static_cast<const C&>(c).*member;
                if constexpr (std::is_pointer_v<T>)
                    return v == nullptr;
                else
                    return !v;
            };
        } else if constexpr (std::is_same_v<T, AssetRef> || std::is_same_v<T, TemplateRef>) {
            f.isEmpty = [member](const Component& c) {
                return (static_cast<const C&>(c).*member).empty();
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <typename R> ClassBuilder& method(const char* name, R (C::*fn)()) {
        return add({name, ArgKind::None,
                    [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); },
                    detail::memberKey(fn)});
    }
    template <typename R, typename A> ClassBuilder& method(const char* name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return add({name, ArgOf<Arg>::kind,
                    [fn](Component& c, const Value& v) {
                        (static_cast<C&>(c).*fn)(detail::argAs<Arg>(v));
                    },
                    detail::memberKey(fn)});
    }

    /// Lower runs earlier within each phase (default 0).
    ClassBuilder& executionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

    /// The class's own check of its scene data (ClassInfo::check).
    ClassBuilder& check(std::string (*fn)(const C&)) {
        info_.check = [fn](const Component& c) { return fn(static_cast<const C&>(c)); };
        return *this;
    }

    /// Adds the fields and methods of a registered base class.
    template <typename B> ClassBuilder& base() {
        ClassBuilder<B> b(info_);
        B::Reflect(b);
        return *this;
    }

    ClassInfo& info() { return info_; }

private:
    ClassBuilder& add(MethodInfo m) {
        if (info_.method(m.name))
            Registry::refuse(info_.name + ": method '" + m.name + "' is bound twice");
        else
            info_.methods.push_back(std::move(m));
        return *this;
    }
    ClassInfo& info_;
};

template <typename C> const ClassInfo& classInfoOf();

template <typename C> struct Registrar {
    Registrar() { classInfoOf<C>(); }
};

template <typename C> const ClassInfo& classInfoOf() {
    static ClassInfo* info = [] {
        ClassInfo& i = Registry::add(C::staticClassName(), typeid(C));
        if constexpr (!std::is_abstract_v<C>)
            i.create = [] { return std::unique_ptr<Component>(new C()); };
        ClassBuilder<C> b(i);
        if constexpr (std::is_base_of_v<Behaviour, C>) {
            b.template field<bool>("enabled", static_cast<bool C::*>(&Behaviour::enabled_));
            using Inherited = void (Behaviour::*)();
            i.perFrame = !std::is_same_v<decltype(&C::Update), Inherited> ||
                         !std::is_same_v<decltype(&C::LateUpdate), Inherited> ||
                         !std::is_same_v<decltype(&C::FixedUpdate), Inherited>;
        }
        C::Reflect(b);
        return &i;
    }();
    return *info;
}

} // namespace eng

/// Declares the class's name and reflection table; put it first in the class body.
#define ENG_COMPONENT(Class)                                                                       \
public:                                                                                            \
    static const char* staticClassName() {                                                         \
        return #Class;                                                                             \
    }                                                                                              \
    const ::eng::ClassInfo& classInfo() const override {                                           \
        return ::eng::classInfoOf<Class>();                                                        \
    }                                                                                              \
                                                                                                   \
private:

#define ENG_CAT_(a, b) a##b
#define ENG_CAT(a, b) ENG_CAT_(a, b)
/// Registers the class with the engine; put it once in the class's .cpp.
#define ENG_REGISTER(Class) static ::eng::Registrar<Class> ENG_CAT(eng_registrar_, __LINE__);

/*
 * Runs, loads and saves calls to a component's method. A call made from names looks up its
 * component and method each time it runs, while one made from a member pointer keeps both bound;
 * resolve() hides the difference from operator(). Loading checks names and argument against the
 * live target and throws DataError, whereas running only logs and returns false. Objects are held
 * through references that read null once the object is gone.
 */
#include "engine/core/call.hpp"

#include "engine/core/log.hpp"

#include <set>

namespace eng {

Call::Call(GameObject& target, std::string component, std::string method, Value arg)
    : target_(&target), component_(std::move(component)), method_(std::move(method)) {
    // The members are used here because the parameters have been moved from. An unknown component
    // or method is no error yet: kind_ stays None and resolve() reports the problem when the call
    // runs.
    if (Component* c = target.componentOfClass(component_))
        if (const MethodInfo* m = c->classInfo().method(method_)) kind_ = m->arg;
    setArg(std::move(arg));
}

void Call::setArg(Value v) {
    // arg_ still holds the raw pointer, but only as a mark that the argument is an object; arg()
    // takes the actual object from the reference, so a destroyed one is never handed out.
    if (auto* obj = std::get_if<GameObject*>(&v)) argObject_ = *obj;
    arg_ = std::move(v);
}

Value Call::arg() const {
    if (std::holds_alternative<GameObject*>(arg_)) return argObject_.get();
    return arg_;
}

// A fixed argument replaces the caller's value, so nothing is needed from the caller then,
// whatever the method takes.
ArgKind Call::needs() const {
    return hasArg() ? ArgKind::None : kind_;
}

const MethodInfo* Call::resolve(Component*& c) const {
    // A bound call depends on its exact component: if that is gone, another of the same class on
    // the object is not used instead.
    if (member_) {
        c = bound_.get();
        if (!c) Log::warning(str("call ", describe(), ": its target is gone"));
        return c ? member_.get() : nullptr;
    }
    GameObject* obj = target_.get();
    if (!obj) {
        Log::warning(str("call ", describe(), ": its target is gone"));
        return nullptr;
    }
    // Looking up by name on every run means a component added or removed since loading is taken
    // into account.
    c = obj->componentOfClass(component_, index_);
    if (!c) {
        Log::warning(str("call ", describe(), ": '", obj->name(), "' has no ", component_, " now"));
        return nullptr;
    }
    const MethodInfo* m = c->classInfo().method(method_);
    if (!m)
        Log::error(str("call ", describe(), ": ", component_, " has no method '", method_, "'"));
    return m;
}

bool Call::operator()(const Value& passed) const {
    // An empty call is a normal "do nothing" and returns before resolve(), which would log a
    // warning.
    if (empty()) return false;
    Component* c = nullptr;
    const MethodInfo* m = resolve(c);
    return m && callChecked(*c, *m, hasArg() ? arg() : passed);
}

namespace detail {

// Finds the registered name by comparing member keys. An empty result is allowed: bind() then uses
// "(member)" and the call still works through its member pointer.
std::string methodNameOf(const Component& c, const std::string& memberKey) {
    for (const MethodInfo& m : c.classInfo().methods)
        if (m.member == memberKey) return m.name;
    return {};
}

namespace {

// Any other key is an error, so a misspelling such as "args" is reported at load instead of
// silently dropping the argument.
const std::set<std::string> kCallKeys = {"target", "component", "method", "arg"};

/// Without "component": the one class on the object that has the method.
std::string classWithMethod(const GameObject& obj, const std::string& method,
                            const std::string& where) {
    // A set of class names counts two components of the same class once. Two Doors are therefore
    // not ambiguous here; the index in the target reference chooses between them.
    std::set<std::string> classes;
    for (auto& c : obj.components())
        if (c->classInfo().method(method)) classes.insert(c->className());
    if (classes.empty()) throw DataError(where + ": no component of the object has that method");
    if (classes.size() > 1) {
        std::string names;
        for (auto& n : classes)
            names += (names.empty() ? "" : ", ") + n;
        throw DataError(where + ": " + names + " all have it; give \"component\"");
    }
    return *classes.begin();
}

// The method's declared kind decides how the JSON is read, so the stored value already has the
// type the method expects.
Value readArg(const Json& j, const MethodInfo& m, RefContext& ctx) {
    switch (m.arg) {
    case ArgKind::None:
        // Reached whenever "arg" is present, even as null, so a method without a parameter must
        // leave the key out.
        throw DataError("it takes no argument");
    case ArgKind::Bool: {
        bool b = false;
        Codec<bool>::read(j, b, ctx);
        return b;
    }
    case ArgKind::Int: {
        int i = 0;
        Codec<int>::read(j, i, ctx);
        return i;
    }
    case ArgKind::Float: {
        float f = 0;
        Codec<float>::read(j, f, ctx);
        return f;
    }
    case ArgKind::String: {
        std::string s;
        Codec<std::string>::read(j, s, ctx);
        return s;
    }
    case ArgKind::Object: {
        // The index is required by readObjectRef but has no meaning for an object argument, so it
        // is discarded.
        int index = 0;
        return readObjectRef(j, ctx, index);
    }
    }
    return {};
}

} // namespace

void readCall(const Json& j, Call& call, RefContext& ctx, ArgKind passed) {
    if (j.is_null()) {
        call = Call();
        return;
    }
    if (!j.is_object()) throw DataError("expected a call {\"target\", \"component\", \"method\"}");
    for (auto& [key, v] : j.items())
        if (!kCallKeys.count(key)) throw DataError("call: unknown key '" + key + "'");
    if (!j.contains("target") || j["target"].is_null() || !j.contains("method") ||
        !j["method"].is_string())
        throw DataError("a call needs \"target\" and \"method\"");
    if (j.contains("component") && !j["component"].is_string())
        throw DataError("call: \"component\" is a class name");
    // Everything is built in a local and moved out at the end, so a call that fails to load leaves
    // the caller's value unchanged.
    Call out;
    // Also fills index_ from the reference, which the component lookup below depends on.
    out.target_ = readObjectRef(j["target"], ctx, out.index_);
    out.method_ = j["method"].get<std::string>();
    out.component_ = j.value("component", std::string());
    GameObject& obj = *out.target_;
    // Composed before the class is inferred, so errors show "?" when the data named no component,
    // as in "call ?.Open on '...'". The object's id is preferred, with its name as the fallback.
    const std::string where =
        str("call ", out.component_.empty() ? "?" : out.component_, ".", out.method_, " on '",
            obj.id().empty() ? obj.name() : obj.id(), "'");
    if (out.component_.empty()) out.component_ = classWithMethod(obj, out.method_, where);
    Component* c = obj.componentOfClass(out.component_, out.index_);
    if (!c) throw DataError(where + ": the object has no component " + out.component_);
    const MethodInfo* m = c->classInfo().method(out.method_);
    if (!m) throw DataError(where + ": " + out.component_ + " has no such method");
    out.kind_ = m->arg;
    if (j.contains("arg")) {
        try {
            out.setArg(readArg(j["arg"], *m, ctx));
        } catch (const DataError& e) {
            throw DataError(where + ": argument: " + e.what());
        }
    } else if (!m->accepts(passed)) {
        throw DataError(str(where, ": it takes ", argKindName(m->arg), " and its caller passes ",
                            argKindName(passed)));
    }
    call = std::move(out);
}

void readCalls(const Json& j, std::vector<Call>& calls, RefContext& ctx, ArgKind passed) {
    if (!j.is_array()) throw DataError("expected an array of calls");
    std::vector<Call> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            readCall(j[i], out[i], ctx, passed);
        } catch (const DataError& e) {
            // Adds the zero-based position to the inner message, so a fault in the second call
            // reads "element 1: ...". The target list is replaced only when every element has
            // loaded.
            throw DataError("element " + std::to_string(i) + ": " + e.what());
        }
    }
    calls = std::move(out);
}

} // namespace detail

Json Codec<std::vector<Call>>::write(const std::vector<Call>& calls, const RefContext& ctx) {
    Json a = Json::array();
    for (const Call& c : calls)
        a.push_back(Codec<Call>::write(c, ctx));
    return a;
}

Json Codec<Call>::write(const Call& c, const RefContext& ctx) {
    GameObject* target = c.target();
    std::string id = target ? ctx.idOf(*target) : std::string();
    // A destroyed target, or one without an id in this context, cannot be referred to from a file,
    // so the call becomes null.
    if (c.empty() || id.empty()) return nullptr;
    Json j = {{"target", detail::formatRef(id, c.index())},
              {"component", c.component()},
              {"method", c.method()}};
    if (!c.hasArg()) return j;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, GameObject*>)
                j["arg"] = detail::writeObjectRef(v, ctx);
            else if constexpr (!std::is_same_v<T, std::monostate>)
                j["arg"] = v;
        },
        c.arg());
    return j;
}

} // namespace eng

#pragma once
// A named call as a value: target object, component class, method and an optional fixed
// argument. Widget events, answer buttons and action lists (doors, triggers, cutscene steps,
// puzzles, menus) hold calls, never callbacks that capture a component.
//
//   eng::Call(this, &Door::Open)        // code: this very component and one of its members
//   eng::Call(this, &Lift::GoTo, 3)     // with a fixed argument
//   std::vector<eng::Call> onSolved;    // a field: a list of calls in scene data
//   "onSolved": [ { "target": "@door", "component": "Door", "method": "Open" },
//                 { "target": "@lift", "component": "Lift", "method": "GoTo", "arg": 3 } ]
//
// A call reaches its target also when the object is inactive or the component disabled. It
// holds references: once its target is destroyed, running it logs a warning and does nothing.
// Without a fixed argument it passes its caller's value (a slider's float, a toggle's bool);
// a method without a parameter ignores that value. Ints and floats convert either way; any
// other mismatch is a logged error and nothing is called.
//
// Scene data is checked at load: the target exists, the component is on it, the method is
// registered and takes the argument given (or the caller's). Without "component" the one
// class on the target that has the method is taken. "@id[n]" picks the n-th component of it.
#include "engine/core/reflect.hpp"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Call;

namespace detail {
/// Reads a call from scene data; `passed` is what its caller hands over (None for action
/// lists). Throws DataError naming the call's object, component and method.
void readCall(const Json& j, Call& call, RefContext& ctx, ArgKind passed);
/// A list of calls; errors carry the element's index.
void readCalls(const Json& j, std::vector<Call>& calls, RefContext& ctx, ArgKind passed);
/// The name a class's table gives a member function; empty when it is not registered.
std::string methodNameOf(const Component& c, const std::string& memberKey);
} // namespace detail

class Call {
public:
    Call() = default;
    /// By name, as scene data gives it; checked when it runs.
    Call(GameObject& target, std::string component, std::string method, Value arg = {});
    /// A member of the component itself; its name is the one in the class's table, if any.
    template <typename C, typename B, typename R> Call(C* target, R (B::*fn)());
    /// A member that takes its caller's value.
    template <typename C, typename B, typename R, typename A> Call(C* target, R (B::*fn)(A));
    /// A member with a fixed argument.
    template <typename C, typename B, typename R, typename A, typename V>
    Call(C* target, R (B::*fn)(A), V&& arg);

    /// Runs the call with the caller's value; false when nothing was called.
    bool operator()(const Value& passed = {}) const;

    /// True for a default-made call, which does nothing (silently).
    bool empty() const { return component_.empty(); }
    GameObject* target() const { return target_.get(); }
    const std::string& component() const { return component_; }
    const std::string& method() const { return method_; }
    /// Which component of that class on the target (scene data's "@id[n]").
    int index() const { return index_; }
    bool hasArg() const { return argKindOf(arg_) != ArgKind::None; }
    /// The fixed argument (an object argument reads null once that object is gone).
    Value arg() const;
    /// What the method takes from its caller: None when it has a fixed argument or takes none.
    ArgKind needs() const;
    /// "Door.Open" for messages.
    std::string describe() const { return component_ + "." + method_; }

private:
    friend void detail::readCall(const Json&, Call&, RefContext&, ArgKind);
    template <typename C, typename B> void bind(C* target, MethodInfo m);
    void setArg(Value v);
    /// The component and method a named call reaches now; null (and a log line) when none.
    const MethodInfo* resolve(Component*& c) const;

    Ref<GameObject> target_;
    std::string component_, method_;
    int index_ = 0; // the n-th component of that class on the target
    Value arg_;
    Ref<GameObject> argObject_;                // an object argument, held by reference
    Ref<Component> bound_;                     // code form: the component itself
    std::shared_ptr<const MethodInfo> member_; // code form: the member it calls
    ArgKind kind_ = ArgKind::None;             // what the method takes
};

template <> struct Codec<Call> {
    static constexpr FieldType type = FieldType::Call;
    static Json write(const Call& c, const RefContext& ctx);
    static void read(const Json& j, Call& c, RefContext& ctx) {
        detail::readCall(j, c, ctx, ArgKind::None);
    }
};
/// Action lists: every call runs without a caller's value.
template <> struct Codec<std::vector<Call>> {
    static constexpr FieldType type = FieldType::Array;
    static Json write(const std::vector<Call>& calls, const RefContext& ctx);
    static void read(const Json& j, std::vector<Call>& calls, RefContext& ctx) {
        detail::readCalls(j, calls, ctx, ArgKind::None);
    }
};

// ---- templates -------------------------------------------------------------------------

template <typename C, typename B> void Call::bind(C* target, MethodInfo m) {
    static_assert(std::is_base_of_v<B, C> && std::is_base_of_v<Component, C>,
                  "a call binds a member of the component it is given");
    if (!target) return;
    m.name = detail::methodNameOf(*target, m.member);
    if (m.name.empty()) m.name = "(member)";
    target_ = &target->gameObject();
    component_ = target->className();
    method_ = m.name;
    bound_ = target;
    kind_ = m.arg;
    member_ = std::make_shared<const MethodInfo>(std::move(m));
}

template <typename C, typename B, typename R> Call::Call(C* target, R (B::*fn)()) {
    bind<C, B>(target, {{},
                        ArgKind::None,
                        [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); },
                        detail::memberKey(fn)});
}

template <typename C, typename B, typename R, typename A> Call::Call(C* target, R (B::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    bind<C, B>(target, {{},
                        ArgOf<Arg>::kind,
                        [fn](Component& c, const Value& v) {
                            (static_cast<C&>(c).*fn)(detail::argAs<Arg>(v));
                        },
                        detail::memberKey(fn)});
}

template <typename C, typename B, typename R, typename A, typename V>
Call::Call(C* target, R (B::*fn)(A), V&& arg) : Call(target, fn) {
    using Arg = std::remove_cvref_t<A>;
    if (target) setArg(Value(Arg(std::forward<V>(arg))));
}

} // namespace eng

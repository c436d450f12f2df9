#pragma once
// Widget events: listeners added in code plus bindings written in scene data.
//
//   button->onClick.add([this] { Open(); });
//   "onClick": [ { "target": "@menu", "component": "MainMenu", "method": "Open" } ]
//
// A binding calls a named method of a component on its target object (the first component
// of that class, or every component that has the method when no class is given). A binding
// without an "arg" passes the event's own value (a slider's float, a toggle's bool).
#include "engine/core/reflect.hpp"

#include <functional>
#include <string>
#include <vector>

namespace eng::ui {

struct EventBinding {
    Ref<GameObject> target;
    std::string component; // class name; empty = every component with the method
    std::string method;
    Value arg; // fixed argument; monostate = pass the event's value
    bool hasArg = false;

    void call(const Value& eventValue) const;
};

/// Converts an event argument to a binding value.
inline Value toValue() {
    return {};
}
inline Value toValue(bool v) {
    return v;
}
inline Value toValue(int v) {
    return v;
}
inline Value toValue(float v) {
    return v;
}
inline Value toValue(const std::string& v) {
    return v;
}
Value toValue(const Vec2& v); // bindings receive the x component

template <typename... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the token removes it again.
    int add(Listener fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void remove(int token) {
        std::erase_if(listeners_, [&](const auto& l) { return l.token == token; });
    }
    /// Removes the listeners added in code; scene bindings stay.
    void removeAll() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    /// Calls the scene bindings, then the code listeners, in the order they were added.
    /// Listeners added or removed during the call take effect from the next call.
    void invoke(Args... args) const {
        if (!bindings.empty()) {
            Value v = toValue(args...);
            for (const EventBinding& b : bindings)
                b.call(v);
        }
        auto copy = listeners_;
        for (auto& l : copy)
            l.fn(args...);
    }

    std::vector<EventBinding> bindings; // scene data

private:
    struct Entry {
        int token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

} // namespace eng::ui

namespace eng {

template <> struct Codec<ui::EventBinding> {
    static constexpr FieldType type = FieldType::ObjectRef;
    static Json write(const ui::EventBinding& b, const RefContext& ctx);
    static void read(const Json& j, ui::EventBinding& b, RefContext& ctx);
};

/// UiEvent fields are written as their list of bindings.
template <typename... Args> struct Codec<ui::UiEvent<Args...>> {
    static constexpr FieldType type = FieldType::Array;
    static Json write(const ui::UiEvent<Args...>& e, const RefContext& ctx) {
        return Codec<std::vector<ui::EventBinding>>::write(e.bindings, ctx);
    }
    static void read(const Json& j, ui::UiEvent<Args...>& e, RefContext& ctx) {
        Codec<std::vector<ui::EventBinding>>::read(j, e.bindings, ctx);
    }
};
template <typename... Args> struct ElementType<ui::UiEvent<Args...>> {
    static constexpr FieldType value = FieldType::ObjectRef;
};

} // namespace eng

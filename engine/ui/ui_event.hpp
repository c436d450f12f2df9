#pragma once
// Widget events: eng::Call values, from scene data and added in code.
//
//   button->onClick.add(eng::Call(this, &Menu::Open));
//   "onClick": [ { "target": "@menu", "component": "MainMenu", "method": "Open" } ]
//
// A call without a fixed "arg" receives the event's own value (a slider's float, a toggle's
// bool; a scroll view passes its x position). Scene data is checked at load against the
// value the event passes; a call added in code that cannot take it is refused with a logged
// error.
#include "engine/core/call.hpp"
#include "engine/core/log.hpp"

#include <string>
#include <vector>

namespace eng::ui {

/// The value an event passes to its calls.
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
Value toValue(const Vec2& v); // calls receive the x component

template <typename... Args> class UiEvent {
public:
    /// Adds a call; the token removes it again. 0 (and an error logged) when the call
    /// cannot take the event's value.
    int add(Call call) {
        if (!call.empty() && !argFits(call.needs(), passes())) {
            Log::error(str("event: ", call.describe(), " takes ", argKindName(call.needs()),
                           ", the event passes ", argKindName(passes())));
            return 0;
        }
        listeners_.push_back({next_, std::move(call)});
        return next_++;
    }
    void remove(int token) {
        std::erase_if(listeners_, [&](const Entry& l) { return l.token == token; });
    }
    /// Removes the calls added in code; scene bindings stay.
    void removeAll() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    /// Runs the scene bindings, then the calls added in code, in the order they were added.
    /// Calls added or removed meanwhile take effect from the next time.
    void invoke(Args... args) const {
        if (bindings.empty() && listeners_.empty()) return;
        const Value v = toValue(args...);
        for (const Call& c : bindings)
            c(v);
        auto copy = listeners_;
        for (const Entry& l : copy)
            l.call(v);
    }

    static ArgKind passes() {
        if constexpr (sizeof...(Args) == 0)
            return ArgKind::None;
        else
            return argKindOf(toValue(Args{}...));
    }

    std::vector<Call> bindings; // scene data

private:
    struct Entry {
        int token;
        Call call;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

} // namespace eng::ui

namespace eng {

/// UiEvent fields are written as their list of bindings.
template <typename... Args> struct Codec<ui::UiEvent<Args...>> {
    static constexpr FieldType type = FieldType::Array;
    static Json write(const ui::UiEvent<Args...>& e, const RefContext& ctx) {
        return Codec<std::vector<Call>>::write(e.bindings, ctx);
    }
    static void read(const Json& j, ui::UiEvent<Args...>& e, RefContext& ctx) {
        detail::readCalls(j, e.bindings, ctx, ui::UiEvent<Args...>::passes());
    }
};
template <typename... Args> struct ElementType<ui::UiEvent<Args...>> {
    static constexpr FieldType value = FieldType::Call;
};

} // namespace eng

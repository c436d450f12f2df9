#include "engine/ui/ui_event.hpp"

#include "engine/core/log.hpp"

namespace eng::ui {

Value toValue(const Vec2& v) {
    return v.x;
}

void EventBinding::call(const Value& eventValue) const {
    GameObject* obj = target.get();
    if (!obj) return;
    const Value& a = hasArg ? arg : eventValue;
    if (component.empty()) {
        obj->SendMessage(method, a);
        return;
    }
    Component* c = obj->componentOfClass(component);
    if (!c) {
        Log::warning("event binding: '" + obj->name() + "' has no component " + component);
        return;
    }
    if (!c->CallMethod(method, a))
        Log::warning("event binding: " + component + " has no method '" + method + "'");
}

} // namespace eng::ui

namespace eng {

Json Codec<ui::EventBinding>::write(const ui::EventBinding& b, const RefContext& ctx) {
    Json j = {{"target", detail::writeObjectRef(b.target.get(), ctx)}, {"method", b.method}};
    if (!b.component.empty()) j["component"] = b.component;
    if (b.hasArg) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    j["arg"] = nullptr;
                else if constexpr (std::is_same_v<T, GameObject*>)
                    j["arg"] = detail::writeObjectRef(v, ctx);
                else
                    j["arg"] = v;
            },
            b.arg);
    }
    return j;
}

void Codec<ui::EventBinding>::read(const Json& j, ui::EventBinding& b, RefContext& ctx) {
    if (!j.is_object()) throw DataError("expected an event binding {\"target\", \"method\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
            it.key() != "arg")
            throw DataError("event binding: unknown key '" + it.key() + "'");
    if (!j.contains("target") || !j.contains("method") || !j["method"].is_string())
        throw DataError("event binding needs \"target\" and \"method\"");
    int index = 0;
    b.target = detail::readObjectRef(j["target"], ctx, index);
    b.method = j["method"].get<std::string>();
    b.component = j.value("component", std::string());
    b.hasArg = j.contains("arg");
    if (!b.hasArg) return;
    const Json& a = j["arg"];
    if (a.is_boolean())
        b.arg = a.get<bool>();
    else if (a.is_number_integer())
        b.arg = a.get<int>();
    else if (a.is_number())
        b.arg = a.get<float>();
    else if (a.is_string() && a.get<std::string>().starts_with("@"))
        b.arg = detail::readObjectRef(a, ctx, index);
    else if (a.is_string())
        b.arg = a.get<std::string>();
    else if (a.is_null())
        b.arg = std::monostate{};
    else
        throw DataError("event binding: unsupported argument");
}

} // namespace eng

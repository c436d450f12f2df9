/*
 * Keeps lists of registered UI objects and works through them phase by phase: input goes to the
 * input module, layout positions rectangles before scroll views and visuals update, and rendering
 * turns each active canvas into a draw list. Raycasts walk the same canvas list and merge the hits
 * of all canvases into one order. The lists hold plain pointers, which leave through the remove
 * overloads or all at once when the scene unloads.
 */
#include "engine/ui/ui_system.hpp"

#include "engine/core/containers.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/on_screen_stick.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_walk.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

#include <SDL2/SDL_mouse.h>
#include <algorithm>

namespace eng::ui {

UiSystem::UiSystem() : cursorLocked_([] { return SDL_GetRelativeMouseMode() == SDL_TRUE; }) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<UiSystem>() : nullptr;
}

Vec2 UiSystem::screenSize() const {
    if (screenSize_) return *screenSize_;
    if (auto* rs = render::RenderSystem::current()) {
        render::Size s = rs->windowSize();
        // A window with a zero side is passed over, so 0 x 0 yields the default size and not an
        // empty screen.
        if (s.width > 0 && s.height > 0) return {float(s.width), float(s.height)};
    }
    return DefaultScreenSize;
}

// The first active event system in the list wins; with none, the event phase reads input but
// dispatches nothing.
EventSystem* UiSystem::eventSystem() const {
    for (EventSystem* e : eventSystems_)
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

void UiSystem::add(Canvas& c) {
    addUnique(canvases_, &c);
}
void UiSystem::remove(Canvas& c) {
    std::erase(canvases_, &c);
}
void UiSystem::add(Selectable& s) {
    addUnique(selectables_, &s);
}
void UiSystem::remove(Selectable& s) {
    std::erase(selectables_, &s);
}
void UiSystem::add(EventSystem& e) {
    addUnique(eventSystems_, &e);
}
void UiSystem::remove(EventSystem& e) {
    std::erase(eventSystems_, &e);
}
void UiSystem::add(ScrollRect& s) {
    addUnique(scrollRects_, &s);
}
void UiSystem::remove(ScrollRect& s) {
    std::erase(scrollRects_, &s);
}

std::vector<RaycastHit> UiSystem::raycast(const Vec2& screen, Canvas* within) const {
    std::vector<std::pair<RaycastHit, bool>> all;
    for (Canvas* c : canvases_) {
        if (within && c != within && !c->transform().isChildOf(within->transform())) continue;
        bool overlay = c->rootCanvas()->isScreenSpace();
        for (const RaycastHit& h : raycastCanvas(*c, screen))
            all.push_back({h, overlay});
    }
    // The overlay flag travels beside each hit because the order across canvases depends on it. A
    // stable sort leaves hits that rank equal in the order they were gathered.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return hitAbove(a.first, a.second, b.first, b.second);
    });
    std::vector<RaycastHit> out;
    for (auto& [h, overlay] : all)
        out.push_back(h);
    return out;
}

std::vector<RaycastHit> UiSystem::raycastCanvasTree(Canvas& canvas, const Vec2& screen) const {
    return raycast(screen, &canvas);
}

std::vector<RaycastHit> UiSystem::raycastAll(const Vec2& screen) const {
    return raycast(screen, nullptr);
}

void UiSystem::uiEventPhase() {
    UiInput in;
    Engine* engine = Engine::currentOrNull();
    // Fed input lasts one event phase. The adapter is not called in that phase, so its finger map
    // stays as the last device read left it.
    if (fed_) {
        in = *fed_;
        fed_.reset();
    } else if (InputSystem* input = engine ? engine->system<InputSystem>() : nullptr) {
        in = adapter_.read(*input, cursorLocked_ && cursorLocked_(),
                           engine->clock().unscaledDeltaTime);
    }
    if (EventSystem* es = eventSystem()) module_.process(in, *es, *this);
}

void UiSystem::placeKnob(OnScreenStick& stick, RectTransform& rt) {
    // The stick's own rectangle is the knob; it rests where the scene put it.
    auto it = std::find_if(knobs_.begin(), knobs_.end(),
                           [&](const Knob& k) { return k.stick == &stick; });
    // The rest position is captured the first time a stick is placed. Later offsets are added to
    // it, not to the current position, or the knob would drift further every frame.
    if (it == knobs_.end()) it = knobs_.insert(knobs_.end(), {&stick, rt.anchoredPosition()});
    Canvas* c = rt.getInParents<Canvas>();
    float k = c ? c->rootCanvas()->scale() : 1.f;
    // Dividing by the root canvas's scale turns the offset into canvas units: an offset of 40 at
    // scale 2 moves the knob by 20.
    rt.setAnchoredPosition(it->home + stick.knobOffset() / k);
}

void UiSystem::layoutTree(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    RectTransform* rt = obj.get<RectTransform>();
    if (rt) rt->syncToParent();
    if (auto* stick = obj.get<OnScreenStick>(); stick && rt && stick->enabled())
        placeKnob(*stick, *rt);
    auto* group = obj.get<VerticalLayoutGroup>();
    if (group && !group->enabled()) group = nullptr;
    // Widths go down before the children are laid out; the fitter and the group's arrangement come
    // after the recursion, once the subtree has been processed.
    if (group) group->setChildWidths();
    for (Transform* t : obj.transform().children())
        layoutTree(t->gameObject());
    if (auto* fitter = obj.get<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->fit();
    if (group) group->arrangeChildren();
}

void UiSystem::layoutCanvas(Canvas& c) {
    c.fitToScreen();
    layoutTree(c.gameObject());
}

void UiSystem::layoutNow() {
    Engine* engine = Engine::currentOrNull();
    float realDt = engine ? engine->clock().unscaledDeltaTime : 0.f;
    // The loop runs over a copy, as a canvas added or removed during layout would invalidate
    // iterators into the member list.
    auto canvases = canvases_;
    // Only root canvases start a walk; nested ones are reached through their root's tree and would
    // otherwise be laid out twice.
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->rootCanvas() == c) layoutCanvas(*c);
    auto scrolls = scrollRects_;
    for (ScrollRect* s : scrolls)
        if (s->isActiveAndEnabled()) s->layoutUpdate();
    auto selectables = selectables_;
    for (Selectable* s : selectables)
        if (s->isActiveAndEnabled()) s->updateVisual(realDt);
}

void UiSystem::layoutPhase() {
    layoutNow();
}

void UiSystem::buildDrawLists(render::OverlayQueue& queue) {
    std::vector<Canvas*> order;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : order) {
        // A nested canvas gets its own list and sort order but takes its space and world transform
        // from the root.
        Canvas* root = c->rootCanvas();
        render::DrawList2D list;
        list.sortOrder = c->sortOrder;
        list.worldSpace = !root->isScreenSpace();
        list.worldTransform = root->transform().localToWorldMatrix();
        // The mask keeps the shift within 0 to 31: layer 5 gives 32, and layer 33 wraps to bit 1,
        // giving 2.
        list.cameraMask = int(1u << (c->gameObject().layer() & 31));
        Mat4 toCanvas = worldToCanvas(*c);
        for (const GraphicEntry& e : collectGraphics(*c)) {
            DrawContext ctx{&list, toCanvas * e.graphic->transform().localToWorldMatrix(), e.clip,
                            e.clipMin, e.clipMax};
            e.graphic->populate(ctx);
        }
        queue.submit(std::move(list));
    }
    FontLibrary::shared().flush();
}

bool UiSystem::drawingWanted() const {
    // A forced value wins both ways, so false stops drawing even with a render system present.
    return drawing_ ? *drawing_ : render::RenderSystem::current() != nullptr;
}

void UiSystem::renderPhase() {
    if (drawingWanted()) buildDrawLists(render::OverlayQueue::shared());
}

void UiSystem::sceneUnloading(Scene&) {
    module_.reset();
    canvases_.clear();
    selectables_.clear();
    eventSystems_.clear();
    scrollRects_.clear();
    // Clearing the knobs makes the next scene's sticks record their own rest positions. Screen
    // size, drawing override, fed input and tracked fingers outlive the scene.
    knobs_.clear();
}

} // namespace eng::ui

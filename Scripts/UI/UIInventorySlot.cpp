/*
 * Shows one inventory entry as a button and turns clicks and drags into changes of the inventory.
 * Pointer events and the pad polling in Update share one path: Despegar lifts the button to the
 * canvas root, Resolver picks a merge or a swap, and Regresar brings the button home. Resolver
 * always takes the receiving index first, so the two inputs differ only in the order of its
 * arguments. Changes go to the shared inventory first, and the page then refreshes every slot from
 * it.
 */
#include "UI/UIInventorySlot.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/MunicionScript.hpp"
#include "Objetos e Inventario/ObjInfoScript.hpp"
#include "Objetos e Inventario/ObjetoMunicionScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "UI/InventarioUI.hpp"
#include "UI/UIInventoryScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"

ENG_REGISTER(UIInventorySlot)

void UIInventorySlot::Reflect(eng::ClassBuilder<UIInventorySlot>& c) {
    using eng::Optional;
    using eng::Private;
    c.field("thisSlot", &UIInventorySlot::thisSlot)
        .field("inv", &UIInventorySlot::inv)
        .field("input", &UIInventorySlot::input)
        .field("UIinv", &UIInventorySlot::UIinv)
        .field("slotActivo", &UIInventorySlot::slotActivo)
        .field("MyRect", &UIInventorySlot::MyRect, Private | Optional)
        .field("raycaster", &UIInventorySlot::raycaster, Private | Optional)
        .field("ViñetaSeleccionada", &UIInventorySlot::ViñetaSeleccionada)
        .field("img", &UIInventorySlot::img, Private | Optional)
        .field("btn", &UIInventorySlot::btn, Private | Optional)
        .field("isBeingDraggedWithGamepad", &UIInventorySlot::isBeingDraggedWithGamepad)
        .field("OriginalPos", &UIInventorySlot::OriginalPos, Private)
        .field("equipSound", &UIInventorySlot::equipSound)
        .field("swapSound", &UIInventorySlot::swapSound)
        .method("Inicializar", &UIInventorySlot::Inicializar)
        .method("Click", &UIInventorySlot::Click);
}

// The parent and local position are recorded once, before any drag, because Despegar changes the
// parent and Devolver needs the original place to return to.
void UIInventorySlot::Start() {
    MyRect = get<eng::ui::RectTransform>();
    raycaster = gameObject().root().get<eng::ui::GraphicRaycaster>();
    originalParent = transform().parent();
    OriginalPos = transform().localPosition();
}

int UIInventorySlot::Idioma() const {
    return inv->lang->LangIndex;
}

bool UIInventorySlot::Seleccionado() const {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

// A sound still playing is left to finish rather than restarted, and a missing source is silent.
void UIInventorySlot::Sonar(eng::AudioSource* fuente) {
    if (fuente && !fuente->isPlaying()) fuente->play();
}

// ---- refresh and equip --------------------------------------------------------------------

void UIInventorySlot::Inicializar() {
    // Looked up on each refresh, so that a refresh does not depend on Start having run.
    img = get<eng::ui::Image>();
    btn = get<eng::ui::Button>();
    eng::GameObject* item =
        thisSlot >= 0 && thisSlot < int(inv->Slot.size()) ? inv->Slot[size_t(thisSlot)] : nullptr;
    ObjInfoScript* info = item ? item->get<ObjInfoScript>() : nullptr;
    // An index out of range, an empty entry and an item without ObjInfoScript all end as an empty
    // slot: hidden, not clickable and, through slotActivo, closed to pointer drops.
    if (!info) {
        if (item) eng::Log::error("UIInventorySlot: '" + item->name() + "' has no ObjInfoScript");
        img->setEnabled(false);
        btn->interactable = false;
        slotActivo = false;
        ViñetaSeleccionada->SetActive(false);
        return;
    }
    if (auto* municion = item->get<MunicionScript>()) municion->ActualizarInfos(Idioma());
    img->setEnabled(true);
    btn->interactable = true;
    img->sprite = info->Imagen;
    info->GenerateText(Idioma());
    ViñetaSeleccionada->SetActive(inv->currentObj == item);
    slotActivo = true;
}

void UIInventorySlot::Click() {
    if (!Seleccionado() || UIinv->Arrastrando || !inv->PuedeEquipar) return;
    // ActiveSlot counts from 1 and 0 means nothing in hand. For thisSlot 2 the first click sets 3;
    // a second click finds 3 and sets 0.
    const bool guardar = inv->ActiveSlot == thisSlot + 1;
    inv->ActiveSlot = guardar ? 0 : thisSlot + 1;
    inv->ActualizarSlot();
    inv->SetPose();
    UIinv->InicializarSlot();
    if (!guardar) Sonar(equipSound);
}

// ---- dragging -----------------------------------------------------------------------------

void UIInventorySlot::Despegar() {
    // With its raycast off, the lifted button does not hide the slot beneath it from the hit test.
    img->raycastTarget = false;
    btn->interactable = false;
    // The world position is kept, so the button does not jump when it changes parent; as last
    // sibling it draws over the rest of the root's children.
    transform().setParent(&gameObject().root().transform(), true);
    transform().setAsLastSibling();
    UIinv->Arrastrando = true;
}

void UIInventorySlot::Devolver() {
    transform().setParent(originalParent, false);
    transform().setLocalPosition(OriginalPos);
    transform().setAsFirstSibling();
}

eng::Routine UIInventorySlot::Regresar() {
    Devolver();
    // Arrastrando stays true across this frame, so a click arriving with the release is ignored by
    // Click.
    co_await eng::NextFrame();
    img->raycastTarget = true;
    UIinv->Arrastrando = false;
    // The drop may have emptied this slot: the refresh decides whether it can be clicked.
    Inicializar();
}

// Does at once what Regresar would do over two frames, after stopping any such routine still
// waiting. The button is moved only if it is away from its parent, which leaves the sibling order
// of resting slots alone. Lowering Arrastrando is left to the page.
void UIInventorySlot::CortarArrastre() {
    StopAllRoutines();
    if (!img || !btn) return; // never refreshed, never dragged
    if (transform().parent() != originalParent) Devolver();
    isBeingDraggedWithGamepad = false;
    img->raycastTarget = true;
    Inicializar();
}

void UIInventorySlot::OnBeginDrag(eng::ui::PointerEventData&) {
    Despegar();
}

void UIInventorySlot::OnDrag(eng::ui::PointerEventData& e) {
    transform().setPosition({e.position.x, e.position.y, transform().position().z});
}

// Runs on the slot under the pointer, so this slot receives and the dragged one gives. Something
// dragged that is not a slot is ignored.
void UIInventorySlot::OnDrop(eng::ui::PointerEventData& e) {
    UIInventorySlot* arrastrado = e.pointerDrag ? e.pointerDrag->get<UIInventorySlot>() : nullptr;
    if (!slotActivo || !arrastrado) return;
    Resolver(thisSlot, arrastrado->thisSlot);
}

void UIInventorySlot::OnEndDrag(eng::ui::PointerEventData&) {
    StartRoutine(Regresar());
}

void UIInventorySlot::Update() {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    if (!es) return;
    if (input->usandoMando && Seleccionado()) {
        if (input->click) {
            // While confirm is held the stick must move the button, not the selection. If confirm
            // is released before any direction was pushed, the branch below turns navigation back
            // on.
            es->sendNavigationEvents = false;
            if (input->left || input->right || input->front || input->back)
                isBeingDraggedWithGamepad = true;
        } else if (!isBeingDraggedWithGamepad && !es->sendNavigationEvents) {
            es->sendNavigationEvents = true;
        }
    }
    // From here only the flag counts, so a drag that has begun goes on even if the button loses
    // the selection.
    if (!isBeingDraggedWithGamepad) return;
    if (input->click)
        MoverConMando();
    else
        SoltarConMando();
}

void UIInventorySlot::MoverConMando() {
    // Repeated on every frame of the drag; this is harmless to the way home, since originalParent
    // was recorded in Start.
    Despegar();
    eng::Vec2 pos = MyRect->anchoredPosition();
    if (input->right)
        pos.x += PasoMando;
    else if (input->left)
        pos.x -= PasoMando;
    // Each axis is handled on its own, so a diagonal push moves 4 units on both. Right wins over
    // left, and back over front.
    if (input->back)
        pos.y -= PasoMando;
    else if (input->front)
        pos.y += PasoMando;
    MyRect->setAnchoredPosition(pos);
}

// Only the first hit counts: if that object carries no UIInventorySlot, the release is treated as
// a drop on nothing.
UIInventorySlot* UIInventorySlot::SlotBajoElBoton() const {
    if (!raycaster) return nullptr;
    const eng::Vec3 donde = transform().position();
    std::vector<eng::ui::RaycastHit> hits = raycaster->raycastAll({donde.x, donde.y});
    return hits.empty() ? nullptr : hits.front().gameObject->get<UIInventorySlot>();
}

void UIInventorySlot::SoltarConMando() {
    // The hit test must come before Regresar, which moves the button away from where it was
    // released.
    if (UIInventorySlot* debajo = SlotBajoElBoton()) Resolver(thisSlot, debajo->thisSlot);
    StartRoutine(Regresar());
    if (eng::ui::EventSystem* es = eng::ui::EventSystem::current()) es->sendNavigationEvents = true;
    isBeingDraggedWithGamepad = false;
}

// ---- resolving a drop ---------------------------------------------------------------------

void UIInventorySlot::Resolver(int R, int G) {
    const int n = int(inv->Slot.size());
    // Fusionar and Intercambiar index and dereference without checks of their own, relying on
    // these: both indices in range, different, and both entries filled.
    if (R < 0 || G < 0 || R >= n || G >= n || R == G) return;
    eng::GameObject* r = inv->Slot[size_t(R)];
    eng::GameObject* g = inv->Slot[size_t(G)];
    if (!r || !g) return;
    if (r->compareTag("Municion1") && g->compareTag("Municion1"))
        Fusionar(R, G, TopeMunicion1);
    else if (r->compareTag("Municion2") && g->compareTag("Municion2"))
        Fusionar(R, G, TopeMunicion2);
    else
        Intercambiar(R, G);
}

// Moves bullets from G into R up to `tope`. With tope 30 and R holding 20 there is room for 10: a
// G of 5 gives R 25 and is removed, a G of 15 leaves R 30 and G 5, and a G of exactly 10 takes the
// second branch and is removed there.
void UIInventorySlot::Fusionar(int R, int G, int tope) {
    eng::GameObject& r = *inv->Slot[size_t(R)];
    eng::GameObject& g = *inv->Slot[size_t(G)];
    MunicionScript* mr = r.get<MunicionScript>();
    MunicionScript* mg = g.get<MunicionScript>();
    if (!mr || !mg) {
        eng::Log::error("UIInventorySlot: an ammunition box without MunicionScript: '" +
                        (mr ? g : r).name() + "'");
        Intercambiar(R, G);
        return;
    }
    const int espacio = tope - mr->CantidadMunicion;
    // The receiver is empty, so the boxes trade places instead of pouring.
    if (espacio >= tope) {
        Intercambiar(R, G);
        return;
    }
    // A box already over the size has no room to give away: nothing moves.
    if (espacio >= 0 && mg->CantidadMunicion < espacio) {
        mr->CantidadMunicion += mg->CantidadMunicion;
        mg->CantidadMunicion = 0;
        mr->ActualizarInfos(Idioma());
        QuitarDelInventario(g);
    } else if (espacio >= 0) {
        mr->CantidadMunicion = tope;
        mg->CantidadMunicion -= espacio;
        mr->ActualizarInfos(Idioma());
        mg->ActualizarInfos(Idioma());
        if (mg->CantidadMunicion <= 0) QuitarDelInventario(g);
    }
    UIinv->InicializarSlot();
    Sonar(swapSound);
}

void UIInventorySlot::QuitarDelInventario(eng::GameObject& caja) {
    // The held box is used up as the held item: empty hands, not the next item in its pose.
    const bool enMano = inv->currentObj == &caja;
    if (auto* municion = caja.get<ObjetoMunicionScript>()) {
        if (enMano)
            municion->Consumir();
        else
            municion->ConsumirObjetoFondo();
    } else if (auto* objeto = caja.get<ObjetoScript>()) {
        if (enMano)
            objeto->Consumir();
        else
            objeto->ConsumirObjetoFondo();
    }
}

// Three records must agree afterwards: the Slot array, the index each item stores about itself,
// and ActiveSlot.
void UIInventorySlot::Intercambiar(int R, int G) {
    eng::GameObject* r = inv->Slot[size_t(R)];
    eng::GameObject* g = inv->Slot[size_t(G)];
    inv->Slot[size_t(R)] = g;
    inv->Slot[size_t(G)] = r;
    for (auto [item, puesto] : {std::pair{g, R}, std::pair{r, G}}) {
        if (int* p = inventario_ui::Puesto(*item))
            *p = puesto;
        else
            eng::Log::error("ERROR, EL OBJETO: " + item->name() +
                            " NO TIENE OBJETOSCRIPT NI OBJETOMUNICIONSCRIPT");
    }
    // The held item does not change, only its number: swapping 0 and 2 while holding the item from
    // 0 sets ActiveSlot to 3.
    if (inv->currentObj == g)
        inv->ActiveSlot = R + 1;
    else if (inv->currentObj == r)
        inv->ActiveSlot = G + 1;
    UIinv->InicializarSlot();
    Sonar(swapSound);
}

#pragma once
// One slot button of the inventory page. A click equips or puts away its item (only while it
// is the selection, nothing is being dragged and equipping is allowed). Dragging it with the
// pointer, a finger, or the pad (hold confirm, push the stick, 4 units a frame, hit test on
// release) onto another carried item swaps the two slots, or merges two ammunition boxes of
// one kind up to the box size (30 "Municion1", 100 "Municion2"). With the pointer the drop
// target receives and the dragged box gives; with the pad the dragged box receives. A box
// that gives all its bullets leaves the inventory; the held item stays in hand unless it was
// the box given away. The dragged button returns to its place, and one frame later is
// refreshed and catches pointer hits again.
#include "engine/core/reflect.hpp"
#include "engine/ui/pointer_events.hpp"

namespace eng {
class AudioSource;
namespace ui {
class Button;
class GraphicRaycaster;
class Image;
class RectTransform;
} // namespace ui
} // namespace eng
class GameInput;
class InventoryScript;
class UIInventoryScript;

class UIInventorySlot : public eng::Behaviour,
                        public eng::ui::PointerEnterHandler,
                        public eng::ui::PointerExitHandler,
                        public eng::ui::BeginDragHandler,
                        public eng::ui::DragHandler,
                        public eng::ui::EndDragHandler,
                        public eng::ui::DropHandler {
    ENG_COMPONENT(UIInventorySlot)
public:
    static constexpr int TopeMunicion1 = 30, TopeMunicion2 = 100;
    /// Anchored units a pad drag moves each frame.
    static constexpr float PasoMando = 4;

    int thisSlot = 0;
    InventoryScript* inv = nullptr;
    GameInput* input = nullptr;
    UIInventoryScript* UIinv = nullptr;
    bool slotActivo = false;
    eng::ui::RectTransform* MyRect = nullptr;
    eng::ui::GraphicRaycaster* raycaster = nullptr;
    eng::GameObject* ViñetaSeleccionada = nullptr;
    eng::ui::Image* img = nullptr;
    eng::ui::Button* btn = nullptr;
    bool isBeingDraggedWithGamepad = false;
    eng::Transform* originalParent = nullptr;
    eng::Vec3 OriginalPos{0};
    eng::AudioSource* equipSound = nullptr;
    eng::AudioSource* swapSound = nullptr;

    void Start() override;
    void Update() override;

    void Inicializar();
    void Click();
    /// Ends a drag at once as a release without a drop (the page is closing).
    void CortarArrastre();

    void OnPointerEnter(eng::ui::PointerEventData&) override {}
    void OnPointerExit(eng::ui::PointerEventData&) override {}
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;
    void OnDrop(eng::ui::PointerEventData& e) override;

    static void Reflect(eng::ClassBuilder<UIInventorySlot>& c);

private:
    void Despegar();
    void Devolver();
    eng::Routine Regresar();
    void MoverConMando();
    void SoltarConMando();
    UIInventorySlot* SlotBajoElBoton() const;

    /// R receives, G gives.
    void Resolver(int R, int G);
    void Fusionar(int R, int G, int tope);
    void Intercambiar(int R, int G);
    void QuitarDelInventario(eng::GameObject& caja);
    void Sonar(eng::AudioSource* fuente);
    bool Seleccionado() const;
    int Idioma() const;
};

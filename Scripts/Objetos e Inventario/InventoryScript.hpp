#pragma once
// What the player carries: four slots kept compacted toward the first, of which at most one
// item is in the hands (ActiveSlot, 1-based; 0 for empty hands). The wheel, the pad and the
// number keys pick the held item, the drop input lets it fall, and the hands take the pose
// of the held item's kind tag. Items put themselves in (ObjetoScript::GoToTheInv) and take
// themselves out when used up. The inventory tab and the equip notice of the in-game screen
// are refreshed from here.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

class GameInput;
class LangController;
class MasterPlayer;
class UIInventoryScript;
class UIInventoryTextScript;

class InventoryScript : public eng::Behaviour {
    ENG_COMPONENT(InventoryScript)
public:
    static constexpr int NumSlots = 4;

    LangController* lang = nullptr;
    GameInput* input = nullptr;
    MasterPlayer* master = nullptr;
    /// The in-game screen's inventory tab and the equip notice, refreshed from here.
    UIInventoryScript* ui = nullptr;
    UIInventoryTextScript* invText = nullptr;
    /// The parent of every carried item.
    eng::GameObject* InvPoint = nullptr;
    /// The held item, or null for empty hands.
    eng::GameObject* currentObj = nullptr;
    /// The carried item objects, one per slot (empty slots null).
    std::vector<eng::GameObject*> Slot;
    /// 1-based slot of the held item, 0 for empty hands.
    int ActiveSlot = 0;
    bool puedeDropear = true;
    bool PuedeSortear = true;
    bool PuedeEquipar = true;
    std::string FullString;

    void Awake() override;
    void Update() override;

    /// Shows the held item and hides every other carried one.
    void ActualizarSlot();
    /// Poses the hands for the held item's kind tag.
    void SetPose();
    bool InvLleno() const;
    /// The first empty slot (0-based); 0 when there is none.
    int SlotVacio() const;
    /// Closes the gaps: every item moves down to the first free slot before it.
    void Reordenar();
    void ResetInv();
    void Drop();
    /// `ObjetoABuscar` when it is carried (and, when asked, also held); otherwise null.
    eng::GameObject* ObjetoEspecifico(eng::GameObject* ObjetoABuscar, bool necesitaEstarActivo);
    /// The first carried item, in slot order, with this kind tag.
    eng::GameObject* ObjetoTag(const std::string& tag);
    void GenerateText();

    static void Reflect(eng::ClassBuilder<InventoryScript>& c);

private:
    /// The slot the wheel lands on from t = ActiveSlot + step.
    int SlotPorRueda(int t) const;
    bool Ocupado(int k) const { return Slot[size_t(k - 1)] != nullptr; }
    void Elegir(int slot);
};

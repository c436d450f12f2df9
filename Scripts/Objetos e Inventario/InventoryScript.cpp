/*
 * Keeps the carried items in slots and shows at most one of them in the player's hands. ActiveSlot
 * counts from 1, with 0 for empty hands, while Slot is indexed from 0. Each change of selection
 * runs in a fixed order: ActiveSlot is set, ActualizarSlot turns it into currentObj, and SetPose
 * reads currentObj to place the hands. Drop releases the held item, closes the gap it leaves and
 * then runs the same two steps.
 */
#include "Objetos e Inventario/InventoryScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/UIInventoryScript.hpp"
#include "UI/UIInventoryTextScript.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <array>
#include <optional>

ENG_REGISTER(InventoryScript)

namespace {

// clang-format off
constexpr textos::Texto kLleno = {
    "No puedes cargar mas cosas", "you can't hold more things", "Você não consegue levar mais nada",
    "Non riesci a portare altro", "Tu ne peux plus rien porter", "Du kannst nichts mehr tragen",
    "Больше ничего не унести", "你拿不下更多东西了", "これ以上は持てない", "더는 들고 다닐 수 없다"};
// clang-format on

struct Agarre {
    eng::Vec3 pos;
    eng::Quat rot;
};

/// A hand pose per kind tag: the right and left hand states and, for a hand that holds,
/// its target's local pose under IKParent.
struct Pose {
    std::vector<std::string_view> tags;
    // Hand states handed to IKPlayer; 0 is also what SetPose uses for empty hands.
    int derecha, izquierda;
    std::optional<Agarre> manoDerecha, manoIzquierda;
};

eng::Quat Euler(float x, float y, float z) {
    return eng::math::fromEuler(x, y, z);
}
// Listed as (x, y, z, w).
eng::Quat Q(float x, float y, float z, float w) {
    // Moves w from last place to first, where the engine's constructor expects it.
    return eng::Quat(w, x, y, z);
}

// Built on the first call and never changed afterwards, so the pointers PosePara returns into it
// stay valid.
const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = {
        {{"ObjetoNormal", "Piedra", "Municion1"},
         2,
         0,
         Agarre{{0.25f, -0.17f, 0.28f}, Euler(-10.3f, -120.71f, -38.89f)},
         std::nullopt},
        {{"Lampara"},
         2,
         0,
         Agarre{{0.238f, -0.103f, 0.274f}, Euler(76.656f, -7.512f, -33.512f)},
         std::nullopt},
        {{"Revolver"},
         2,
         2,
         Agarre{{0.1597f, -0.1236f, 0.2591f}, Q(0.5158514f, -0.4592509f, -0.6158162f, 0.3791522f)},
         Agarre{{0.076f, -0.154f, 0.269f}, Q(-0.5217279f, -0.5980359f, -0.5321605f, -0.2948869f)}},
        {{"ObjetoPesado", "Municion2"},
         2,
         2,
         Agarre{{0.093f, -0.325f, 0.213f}, Q(0.4342672f, -0.5646501f, -0.5381804f, 0.4504933f)},
         Agarre{{-0.092f, -0.338f, 0.21f}, Q(-0.404525f, -0.577168f, -0.5171803f, -0.4855525f)}},
        {{"ObjetoGrande"},
         2,
         2,
         Agarre{{0.202f, -0.428f, 0.218f}, Q(0.4342672f, -0.5646501f, -0.5381804f, 0.4504933f)},
         Agarre{{-0.24f, -0.428f, 0.217f}, Q(-0.404525f, -0.577168f, -0.5171803f, -0.4855525f)}},
        {{"Rifle"},
         2,
         2,
         Agarre{{0.226f, -0.255f, 0.071f}, Q(0.5267063f, -0.4754186f, -0.537542f, 0.4556383f)},
         Agarre{{0.065f, -0.242f, 0.352f}, Q(-0.4937968f, -0.4841987f, -0.5510414f, 0.4669793f)}},
    };
    return poses;
}

// Returns null for a tag in no row, such as the "Interactable" that Drop gives to items.
const Pose* PosePara(const std::string& tag) {
    for (const Pose& p : Poses())
        if (std::find(p.tags.begin(), p.tags.end(), tag) != p.tags.end()) return &p;
    return nullptr;
}

// Position and rotation are written after the reparenting, so it does not matter what local pose
// the change of parent leaves.
void Agarrar(eng::GameObject* target, eng::GameObject* padre, const Agarre& a) {
    eng::Transform& t = target->transform();
    if (t.parent() != &padre->transform()) t.setParent(&padre->transform());
    t.setLocalPosition(a.pos);
    t.setLocalRotation(a.rot);
}

} // namespace

void InventoryScript::Reflect(eng::ClassBuilder<InventoryScript>& c) {
    c.field("lang", &InventoryScript::lang)
        .field("input", &InventoryScript::input)
        .field("master", &InventoryScript::master)
        .field("ui", &InventoryScript::ui, eng::Optional)
        .field("invText", &InventoryScript::invText, eng::Optional)
        .field("InvPoint", &InventoryScript::InvPoint)
        .field("currentObj", &InventoryScript::currentObj, eng::Optional)
        .field("Slot", &InventoryScript::Slot, eng::Saved | eng::Optional)
        .field("ActiveSlot", &InventoryScript::ActiveSlot)
        .field("puedeDropear", &InventoryScript::puedeDropear)
        .field("PuedeSortear", &InventoryScript::PuedeSortear)
        .field("PuedeEquipar", &InventoryScript::PuedeEquipar)
        .field("FullString", &InventoryScript::FullString)
        .method("ActualizarSlot", &InventoryScript::ActualizarSlot)
        .method("SetPose", &InventoryScript::SetPose)
        .method("Reordenar", &InventoryScript::Reordenar)
        .method("ResetInv", &InventoryScript::ResetInv)
        .method("GenerateText", &InventoryScript::GenerateText);
}

void InventoryScript::Awake() {
    // Cycling and the number keys address exactly four slots.
    Slot.resize(NumSlots, nullptr);
}

void InventoryScript::Update() {
    if (PuedeSortear && PuedeEquipar && eng::Time::timeScale() != 0) {
        // The wheel step is added to the current slot: from slot 2 a step of +1 asks for slot 3,
        // and from empty hands a step of -1 asks for -1, which wraps to the last occupied slot.
        if (input->wheelAxis != 0) Elegir(SlotPorRueda(ActiveSlot + input->wheelAxis));
        const std::array<bool, NumSlots> teclas = {input->num1, input->num2, input->num3,
                                                   input->num4};
        // The key of an empty slot empties the hands. With several keys in one frame the highest
        // number wins, because each call to Elegir replaces the one before.
        for (int k = 1; k <= NumSlots; ++k)
            if (teclas[size_t(k - 1)]) Elegir(Ocupado(k) ? k : 0);
    }
    // A drop is not held back by stopped time: the item hangs until time runs again.
    if (puedeDropear && input->drop) Drop();
}

void InventoryScript::Elegir(int slot) {
    ActiveSlot = slot;
    ActualizarSlot();
    SetPose();
}

// Turns the wheel's sum into a valid selection. With items in slots 1 and 2 only: -1 gives 2, 0
// gives 0, 2 gives 2, 3 gives 0 because that slot is empty, and 5 wraps round to 1.
int InventoryScript::SlotPorRueda(int t) const {
    if (t < 0) {
        for (int k = NumSlots; k >= 1; --k)
            if (Ocupado(k)) return k;
        return 0;
    }
    if (t == 0) return 0;
    if (t <= NumSlots) return Ocupado(t) ? t : 0;
    for (int k = 1; k <= NumSlots; ++k)
        if (Ocupado(k)) return k;
    return 0;
}

// Switches off every carried item before switching on the chosen one, so two are never left active
// together. Choosing the same slot again therefore also disables and re-enables its item, which
// runs that item's OnDisable and OnEnable.
void InventoryScript::ActualizarSlot() {
    for (eng::GameObject* obj : Slot)
        if (obj) obj->SetActive(false);
    currentObj = nullptr;
    if (ActiveSlot == 0) return;
    eng::GameObject* elegido = Slot[size_t(ActiveSlot - 1)];
    if (!elegido) {
        eng::Log::error("Error, el slot actual que se supone que deberia ser activado es null, se "
                        "reseteara el inventario");
        // Only the selection is cleared; the items in the other slots stay.
        ActiveSlot = 0;
    } else {
        elegido->SetActive(true);
        currentObj = elegido;
    }
    if (invText) invText->ActualizarTexto();
}

// Needs currentObj to be up to date, so it has to follow ActualizarSlot.
void InventoryScript::SetPose() {
    IKPlayer& ik = *master->ik;
    if (ActiveSlot == 0 || !currentObj) {
        ik.RHandState = ik.LHandState = 0;
        return;
    }
    const Pose* pose = PosePara(currentObj->tag());
    if (!pose) {
        eng::Log::error("No se encontro pose para este objeto!");
        // The item stays active and selected; only the hands go to state 0.
        ik.RHandState = ik.LHandState = 0;
        return;
    }
    ik.RHandState = pose->derecha;
    ik.LHandState = pose->izquierda;
    if (pose->manoDerecha) Agarrar(ik.RHandTarget, ik.IKParent, *pose->manoDerecha);
    // A row without a left pose leaves that target where it was; its state of 0 is all that
    // changes.
    if (pose->manoIzquierda) Agarrar(ik.LHandTarget, ik.IKParent, *pose->manoIzquierda);
}

bool InventoryScript::InvLleno() const {
    return std::all_of(Slot.begin(), Slot.end(), [](eng::GameObject* o) { return o != nullptr; });
}

// Gives an index from 0, unlike ActiveSlot. A result of 0 means either that the first slot is free
// or that none is, so InvLleno has to be asked first.
int InventoryScript::SlotVacio() const {
    auto it = std::find(Slot.begin(), Slot.end(), nullptr);
    return it == Slot.end() ? 0 : int(it - Slot.begin());
}

// One pass moves a single gap to the end, which is what Drop needs: [A, -, C, D] becomes [A, C, D,
// -].
void InventoryScript::Reordenar() {
    for (size_t i = 0; i + 1 < Slot.size(); ++i) {
        if (Slot[i] || !Slot[i + 1]) continue;
        Slot[i] = Slot[i + 1];
        Slot[i + 1] = nullptr;
        // The item stores its own index, from 0, which must follow the move.
        if (auto* item = Slot[i]->get<ObjetoScript>())
            item->puestoActual = int(i);
        else
            eng::Log::error("ERROR! NO SE PUDO ENCONTRAR UN OBJETO SCRIPT PARA REORDENAR EN ESTE "
                            "OBJETO: " +
                            Slot[i]->name());
    }
}

// Empties the hands only; the items stay in Slot.
void InventoryScript::ResetInv() {
    Elegir(0);
}

void InventoryScript::Drop() {
    if (ActiveSlot != 0 && Slot[size_t(ActiveSlot - 1)]) {
        eng::GameObject& obj = *Slot[size_t(ActiveSlot - 1)];
        // Sent first, while the item still has its kind tag, its parent and its slot.
        obj.SendMessage("Tirado");
        // Replaces the kind tag the pose was chosen by. It is also the tag CuboRescatadorScript
        // looks for, so a dropped item that falls through the ground can be brought back.
        obj.setTag("Interactable");
        if (auto* col = obj.get<eng::Collider>()) {
            col->setEnabled(true);
            col->isTrigger = false;
        }
        if (auto* body = obj.get<eng::Rigidbody>()) {
            body->isKinematic = false;
            body->constraints = eng::FreezeNone;
        }
        obj.transform().setParent(nullptr);
        // Must be cleared before ActualizarSlot below, which deactivates everything still in Slot
        // and would make the dropped item vanish.
        Slot[size_t(ActiveSlot - 1)] = nullptr;
        ActiveSlot = 0;
    }
    Reordenar();
    ActualizarSlot();
    SetPose();
    if (ui) ui->InicializarSlot();
}

eng::GameObject* InventoryScript::ObjetoEspecifico(eng::GameObject* ObjetoABuscar,
                                                   bool necesitaEstarActivo) {
    // The null test is needed because free slots hold null: a search for null would count as
    // found.
    if (!ObjetoABuscar || std::find(Slot.begin(), Slot.end(), ObjetoABuscar) == Slot.end())
        return nullptr;
    return necesitaEstarActivo && currentObj != ObjetoABuscar ? nullptr : ObjetoABuscar;
}

// With several items of the same tag, the one in the lowest slot is returned.
eng::GameObject* InventoryScript::ObjetoTag(const std::string& tag) {
    for (eng::GameObject* obj : Slot)
        if (obj && obj->compareTag(tag)) return obj;
    return nullptr;
}

void InventoryScript::GenerateText() {
    // FullString keeps its earlier text when the language index has no phrase.
    if (auto frase = textos::Elegir(kLleno, lang->LangIndex)) FullString = std::string(*frase);
}

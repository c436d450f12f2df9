/*
 * Runs the nail board from opening to completion: loose nails are placed in slots, placed nails
 * are struck until driven, and each counted strike checks for the end. ClavoCommunicator supplies
 * a slot index that addresses both ClavosVerticales and progresoMartillado. A slot holds a nail
 * exactly when its image is enabled; no separate flag exists. NuevosMartillazos opens a session,
 * and Termino or Regresar closes it. PrimeraVez must record the starting layout before Reiniciar
 * can restore it.
 */
#include "Puzzles/MartillarClavosScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Player/MasterPlayer.hpp"
#include "Puzzles/ClavoCommunicator.hpp"
#include "Puzzles/MartilloUIScript.hpp"

#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <set>

ENG_REGISTER(MartillarClavosScript)

namespace {
// The nails' part of the state dumps: each slot's progress and whether a nail sits in it.
const bool volcadoRegistrado = [] {
    // Registered during static initialisation, so no component needs to exist yet. The writer
    // looks for one at each dump and adds nothing when it finds none.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const MartillarClavosScript* m = escena.findFirst<MartillarClavosScript>();
        if (!m) return;
        j["nails"] = minijuego::Volcado(m->gameObject());
        j["nails"]["progresoMartillado"] = m->progresoMartillado;
        eng::Json puestos = eng::Json::array();
        for (eng::GameObject* slot : m->ClavosVerticales) {
            auto* img = slot ? slot->get<eng::ui::Image>() : nullptr;
            // A null slot is written as false instead of being skipped, so positions in the array
            // still match slot numbers.
            puestos.push_back(img && img->enabled());
        }
        j["nails"]["placed"] = puestos;
    });
    return true;
}();
} // namespace

void MartillarClavosScript::Reflect(eng::ClassBuilder<MartillarClavosScript>& c) {
    ReflectComunes(c);
    c.field("MetodoTermino", &MartillarClavosScript::MetodoTermino, eng::Optional)
        .field("ClavosHorizontales", &MartillarClavosScript::ClavosHorizontales)
        .field("ClavosVerticales", &MartillarClavosScript::ClavosVerticales)
        .field("nuevoClavoSound", &MartillarClavosScript::nuevoClavoSound, eng::Optional)
        .field("clavoMartilladoSound", &MartillarClavosScript::clavoMartilladoSound)
        .field("MartilloParent", &MartillarClavosScript::MartilloParent)
        .field("puedeRegresar", &MartillarClavosScript::puedeRegresar, eng::Optional)
        .field("Txts", &MartillarClavosScript::Txts)
        .method("NuevoClavoMartillado", &MartillarClavosScript::NuevoClavoMartillado)
        .method("CheckTermino", &MartillarClavosScript::CheckTermino)
        .method("Termino", &MartillarClavosScript::Termino)
        .method("Regresar", &MartillarClavosScript::Regresar)
        .method("Reiniciar", &MartillarClavosScript::Reiniciar)
        .method("GenerateText", &MartillarClavosScript::GenerateText);
}

namespace {
// Accepts null, so callers can pass list entries without checking them first.
eng::ui::Image* Imagen(eng::GameObject* obj) {
    return obj ? obj->get<eng::ui::Image>() : nullptr;
}
bool Mostrada(eng::GameObject* slot) {
    eng::ui::Image* img = Imagen(slot);
    return img && img->enabled();
}
} // namespace

void MartillarClavosScript::Start() {
    std::string donde = "MartillarClavosScript on '" + gameObject().name() + "'";
    // Only a shortage is reported; spare loose nails are allowed.
    if (ClavosHorizontales.size() < ClavosVerticales.size())
        eng::Log::error(donde + ": field 'ClavosHorizontales' holds fewer nails (" +
                        std::to_string(ClavosHorizontales.size()) + ") than there are slots (" +
                        std::to_string(ClavosVerticales.size()) + ")");
    std::set<int> vistos;
    for (size_t i = 0; i < ClavosVerticales.size(); ++i) {
        auto* com = ClavosVerticales[i] ? ClavosVerticales[i]->get<ClavoCommunicator>() : nullptr;
        if (!com) {
            eng::Log::error(donde + ": field 'ClavosVerticales[" + std::to_string(i) +
                            "]' has no ClavoCommunicator");
            continue;
        }
        bool valido = com->thisClavo >= 0 && size_t(com->thisClavo) < ClavosVerticales.size();
        // The range test comes first, so an invalid number never enters the set. With three slots
        // numbered 0, 1 and 1, the third is reported because its insert fails.
        if (!valido || !vistos.insert(com->thisClavo).second)
            eng::Log::error(donde + ": field 'ClavosVerticales[" + std::to_string(i) +
                            "]': thisClavo " + std::to_string(com->thisClavo) +
                            " is not a distinct slot of 0.." +
                            std::to_string(int(ClavosVerticales.size()) - 1));
    }
}

eng::GameObject* MartillarClavosScript::CursorPrincipal() const {
    auto* cursor = getInChildren<MartilloUIScript>();
    return cursor ? &cursor->gameObject() : nullptr;
}

void MartillarClavosScript::OnEnable() {
    // Only the first enabling records the layout. By a later one the nails may have been dragged,
    // and recording then would make Reiniciar restore the moved positions.
    if (!grabado_) PrimeraVez();
}

void MartillarClavosScript::PrimeraVez() {
    grabado_ = true;
    // A null entry still gets a position, which keeps the indexes of ClavosOriginalPos in line
    // with ClavosHorizontales.
    for (eng::GameObject* clavo : ClavosHorizontales)
        ClavosOriginalPos.push_back(clavo ? clavo->transform().localPosition() : eng::Vec3(0));
    if (MartilloParent) MartilloStartPos = MartilloParent->transform().localPosition();
    // One entry per slot, which must exist before the first strike: NuevoClavoMartillado rejects
    // indexes beyond this vector.
    progresoMartillado.assign(ClavosVerticales.size(), 0.f);
    tamañoNoClavado = {70, 70};
    tamañoClavado = {60, 60};
    colorNoClavado = {1, 1, 1, 1};
    colorClavado = {100 / 255.f, 100 / 255.f, 100 / 255.f, 1};
}

void MartillarClavosScript::NuevosMartillazos(eng::Call NuevoMetodo) {
    // Rewritten at each opening, so a language change since the last one is picked up.
    GenerateText();
    Abrir(MetodoTermino, std::move(NuevoMetodo));
}

void MartillarClavosScript::NuevoClavo(int cualVertical, eng::GameObject* Horizontal) {
    // The flag is shared by all slots, so a nail touching two of them in one frame goes to the
    // first that reports it. It stays set until ColocarClavo finishes on the next frame.
    if (oneFrame || !Horizontal) return;
    oneFrame = true;
    StartRoutine(ColocarClavo(cualVertical, eng::Ref<eng::GameObject>(Horizontal)));
}

eng::Routine MartillarClavosScript::ColocarClavo(int cualVertical,
                                                 eng::Ref<eng::GameObject> clavo) {
    co_await eng::NextFrame();
    if (clavo) {
        // Only the picture and the collider are switched off, not the object, and Reiniciar brings
        // the nail back by enabling both.
        if (auto* img = Imagen(clavo.get())) img->setEnabled(false);
        if (auto* caja = clavo->get<eng::BoxCollider2D>()) caja->setEnabled(false);
    }
    if (cualVertical >= 0 && size_t(cualVertical) < ClavosVerticales.size())
        if (auto* img = Imagen(ClavosVerticales[size_t(cualVertical)])) img->setEnabled(true);
    if (nuevoClavoSound) nuevoClavoSound->play();
    oneFrame = false;
}

// Blends the slot's size and colour by its progress: two strikes give t = 0.5 and a size of 65 by
// 65. The index is not checked here, so callers must pass a valid slot.
void MartillarClavosScript::Pintar(size_t slot) {
    float t = std::clamp(progresoMartillado[slot], 0.f, 1.f);
    eng::GameObject* obj = ClavosVerticales[slot];
    if (!obj) return;
    if (auto* rect = obj->get<eng::ui::RectTransform>())
        rect->setSize(tamañoNoClavado + (tamañoClavado - tamañoNoClavado) * t);
    if (auto* img = Imagen(obj)) img->color = eng::Color::lerp(colorNoClavado, colorClavado, t);
}

void MartillarClavosScript::NuevoClavoMartillado(int cualVertical) {
    if (cualVertical < 0 || size_t(cualVertical) >= progresoMartillado.size()) {
        eng::Log::error("MartillarClavosScript: no nail slot " + std::to_string(cualVertical));
        return;
    }
    size_t slot = size_t(cualVertical);
    // An empty slot or an already driven nail ignores the strike. Progress runs 0.25, 0.5, 0.75,
    // 1, so a fifth strike stops here and cannot trigger another end check.
    if (progresoMartillado[slot] >= 0.99f || !Mostrada(ClavosVerticales[slot])) return;
    progresoMartillado[slot] += 0.25f;
    Pintar(slot);
    clavoMartilladoSound->play();
    CheckTermino();
}

void MartillarClavosScript::CheckTermino() {
    // Empty slots stay at 0, so the board is complete only when every slot has both received a
    // nail and been struck four times.
    for (float p : progresoMartillado)
        if (p < 0.99f) return;
    // The board is done: from here until Termino the back button must not reset it.
    puedeRegresar = false;
    // Invoked by name, so the string must match the method registered in Reflect.
    Invoke("Termino", 2);
}

void MartillarClavosScript::Termino() {
    // Set again before closing, so the back button works in the next session.
    puedeRegresar = true;
    Cerrar(MetodoTermino, false, true);
}

void MartillarClavosScript::Regresar() {
    if (!puedeRegresar) return;
    Cerrar(MetodoTermino, true);
}

void MartillarClavosScript::Reiniciar() {
    for (size_t i = 0; i < ClavosHorizontales.size(); ++i) {
        eng::GameObject* clavo = ClavosHorizontales[i];
        if (!clavo) continue;
        // A nail with no recorded position stays where it is, but is still shown and made solid
        // again below.
        if (i < ClavosOriginalPos.size()) clavo->transform().setLocalPosition(ClavosOriginalPos[i]);
        if (auto* img = Imagen(clavo)) img->setEnabled(true);
        if (auto* caja = clavo->get<eng::BoxCollider2D>()) caja->setEnabled(true);
    }
    // Disabling the image is what empties a slot, so ClavoCommunicator will accept a nail there
    // again.
    for (eng::GameObject* slot : ClavosVerticales)
        if (auto* img = Imagen(slot)) img->setEnabled(false);
    if (MartilloParent) MartilloParent->transform().setLocalPosition(MartilloStartPos);
    for (size_t i = 0; i < progresoMartillado.size(); ++i) {
        // Must come before Pintar, which derives size and colour from it; otherwise the slots
        // would reappear shrunken and grey.
        progresoMartillado[i] = 0;
        Pintar(i);
    }
    puedeRegresar = true;
}

void MartillarClavosScript::GenerateText() {
    int idioma = lang->LangIndex;
    const char* claves[] = {"Titulo", "Volver"};
    // Keys and widgets are paired by position, so Txts must list the title first and the back
    // label second. A missing translation or a null widget leaves the existing text alone.
    for (size_t i = 0; i < 2 && i < Txts.size(); ++i)
        if (auto t = textos_.text(claves[i], idioma); t && Txts[i]) Txts[i]->text = std::string(*t);
}

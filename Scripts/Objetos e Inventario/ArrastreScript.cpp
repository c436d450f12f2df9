/*
 * Offers a prop for dragging and moves it between two parents. Interaction shows the prompt and,
 * while the button is down, hangs the prop on the camera; LateUpdate undoes that in any frame
 * where the button is up. No drag flag is kept: input->click and the current parent say what is
 * left to do, so both methods can run every frame.
 */
#include "Objetos e Inventario/ArrastreScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(ArrastreScript)

namespace {

// clang-format off
constexpr textos::Texto kArrastrar = {
    "para arrastrar esto", "to drag this", "para arrastar isto", "per trascinare questo",
    "pour traîner ceci", "um das zu ziehen", "чтобы тащить это", "来拖动它", "引きずる",
    "끌어당기기"};
// clang-format on
const textos::Registro kFilas({{"ArrastreScript.cpp", "kArrastrar", &kArrastrar}});

// A prop that began without a parent yields null here, which puts it back at the scene root.
eng::Transform* Padre(const eng::Ref<eng::GameObject>& g) {
    return g ? &g->transform() : nullptr;
}

} // namespace

void ArrastreScript::Reflect(eng::ClassBuilder<ArrastreScript>& c) {
    c.field("master", &ArrastreScript::master)
        .field("input", &ArrastreScript::input)
        .field("lang", &ArrastreScript::lang)
        .method("Interaction", &ArrastreScript::Interaction);
}

void ArrastreScript::Start() {
    rigid = get<eng::Rigidbody>();
    if (eng::Transform* p = transform().parent()) originalParent = &p->gameObject();
}

void ArrastreScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    ray.CrosshairRojo();
    // Refreshed first, because KepPres is read from input just below.
    input->GenerateText();
    GenerateText();
    ray.InfoText->text = input->KepPres + Arrast;
    if (!input->click) return;
    eng::Transform& cam = master->MainCamera->transform();
    // Tested so the prop is attached once per drag; true keeps its world pose, so it does not jump
    // when grabbed.
    if (transform().parent() != &cam) transform().setParent(&cam, true);
    if (rigid && rigid->constraints != eng::FreezePosition)
        rigid->constraints = eng::FreezePosition;
}

void ArrastreScript::LateUpdate() {
    if (input->click) return;
    if (transform().parent() != Padre(originalParent))
        transform().setParent(Padre(originalParent), true);
    if (rigid && rigid->constraints != eng::FreezeNone) rigid->constraints = eng::FreezeNone;
}

void ArrastreScript::GenerateText() {
    if (auto frase = textos::Elegir(kArrastrar, lang->LangIndex)) Arrast = std::string(*frase);
}

/*
 * Passes trigger contacts on one nail slot to the shared MartillarClavosScript, telling the
 * hammer's box from a loose nail by name.
 */
#include "Puzzles/ClavoCommunicator.hpp"

#include "Puzzles/MartillarClavosScript.hpp"

#include "engine/physics/physics2d.hpp"
#include "engine/ui/image.hpp"

ENG_REGISTER(ClavoCommunicator)

void ClavoCommunicator::Reflect(eng::ClassBuilder<ClavoCommunicator>& c) {
    c.field("thisClavo", &ClavoCommunicator::thisClavo)
        .field("martillarParent", &ClavoCommunicator::martillarParent);
}

namespace {
constexpr const char* CajaMartillo = "MartilladoBox";
}

void ClavoCommunicator::OnTriggerEnter2D(eng::Collider2D& other) {
    eng::GameObject& obj = other.gameObject();
    if (obj.tag() != "Prop") return;
    if (obj.name() == CajaMartillo) {
        martillarParent->NuevoClavoMartillado(thisClavo);
        // The box has to be made active again before it can deliver another strike.
        obj.SetActive(false);
        return;
    }
    auto* img = get<eng::ui::Image>();
    // A disabled image marks the slot as empty, so a filled slot ignores further nails.
    if (img && !img->enabled()) martillarParent->NuevoClavo(thisClavo, &obj);
}

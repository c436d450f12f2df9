/*
 * Puts fallen items back on the ground: the trigger callback filters by tag and hands the object
 * to RescatarObjeto, which looks for ground with a downward ray, stops the body and moves it.
 */
#include "Objetos e Inventario/CuboRescatadorScript.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"

ENG_REGISTER(CuboRescatadorScript)

namespace {

constexpr int kMascaraSuelo = 1 << 6;

} // namespace

void CuboRescatadorScript::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag("Interactable")) RescatarObjeto(other.gameObject());
}

void CuboRescatadorScript::RescatarObjeto(eng::GameObject& obj) {
    const eng::Vec3 p = obj.transform().position();
    // Starts far above, so ground over the item is met from its upper side: for y = -20 the ray
    // runs from 280 down to -220.
    auto suelo = eng::Physics::Raycast({p.x, p.y + 300, p.z}, {0, -1, 0}, 500, kMascaraSuelo);
    const eng::Vec3 destino = suelo ? suelo->point + eng::Vec3(0, 1, 0) : p + eng::Vec3(0, 120, 0);
    // Otherwise the item would keep the speed gained in its fall.
    if (auto* body = obj.get<eng::Rigidbody>()) body->setVelocity(eng::Vec3(0));
    obj.transform().setPosition(destino);
    eng::Log::info("Se rescato el objeto: " + obj.name() +
                   " en la posicion: " + eng::math::toString(p) +
                   ". Se mando a la ubicacion: " + eng::math::toString(destino) +
                   " y el metodo de rescate fue: " + std::to_string(suelo ? 1 : 2));
}

#pragma once
// A pickable item. Lying in the world it carries the tag "Interactable" with its collider
// and body live (made kinematic once it lies still, with Kinematizar); carried, it carries
// its kind tag (NewTag), lies under the inventory's InvPoint at its carried pose with its
// colliders off, and its object is active only while held. It answers the ray's Interaction
// (hands full, inventory full, not pickable, or the pick-up prompt), and takes itself out of
// the inventory when used up.
#include "engine/core/reflect.hpp"

#include <string>

namespace eng {
class Collider;
class Rigidbody;
} // namespace eng

class GameInput;
class IKPlayer;
class LangController;
class MasterPlayer;

class ObjetoScript : public eng::Behaviour {
    ENG_COMPONENT(ObjetoScript)
public:
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    MasterPlayer* master = nullptr;
    bool PuedeSerRecogido = false;
    bool EnInventario = false;
    int puestoActual = 0;
    std::string NewTag;
    eng::Vec3 NewObjPos{0};
    eng::Vec3 NewObjRot{0};
    bool Kinematizar = false;

    void OnEnable() override;
    /// After a load: a carried item takes its carried state at once (kind tag, pose,
    /// colliders off), so that a look-up by kind finds it before it is first held.
    void Restaurado();

    virtual void Interaction();
    /// Puts the item into slot index `Slot`, hidden; the held item does not change.
    virtual void GoToTheInv(int Slot);
    void KinematizarObjeto();
    virtual void Tirado();
    /// Used up while held: out of the inventory, empty hands, the object switched off.
    void Consumir() { Gastar(Fin::Desactivar); }
    /// Used up, but it stays in the world as a loose body (a broken cross, a thrown stone).
    void ConsumirNoDesactivar() { Gastar(Fin::Quedarse); }
    void Destruirse() { Gastar(Fin::Destruir); }
    /// A carried item that is not the held one is used up; the held item stays in the hands.
    void ConsumirObjetoFondo() { Gastar(Fin::Fondo); }

    static void Reflect(eng::ClassBuilder<ObjetoScript>& c);

protected:
    void Inicializar();
    /// Carried: the kind tag, the carried pose under InvPoint, colliders off, body kinematic.
    void PoseCargada();
    /// Stores the item in slot index `Slot`: carried pose, hidden, the slots refreshed.
    void Guardar(int Slot);
    virtual void Colisiones(bool activas);
    /// The log line when the held item is lost after using up an item behind it.
    virtual const char* SinPuestoActual() const;

    IKPlayer* ik = nullptr;
    eng::Collider* col = nullptr;
    eng::Rigidbody* rigid = nullptr;
    bool inicializado = false;

private:
    enum class Fin { Desactivar, Quedarse, Destruir, Fondo };
    void Gastar(Fin fin);
    void Reseleccionar(eng::GameObject* sostenido);
};

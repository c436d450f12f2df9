#pragma once
// An ammunition box as an item. Picking it up merges it into the first carried box of its kind
// (NewTag) when all its bullets fit there, and the box vanishes without taking a slot;
// otherwise it tops up the first non-full carried box of the kind and is stored with the rest.
// Unlike other items it is prepared when it starts, its settle check never stops, only its own
// collider is switched, and a drop only marks it as out of the inventory.
#include "Objetos e Inventario/ObjetoScript.hpp"

class MunicionScript;

class ObjetoMunicionScript : public ObjetoScript {
    ENG_COMPONENT(ObjetoMunicionScript)
public:
    int MaximaMunicion = 0;

    void Start() override;
    void OnEnable() override;

    void Interaction() override;
    void GoToTheInv(int Slot) override;
    void Tirado() override { EnInventario = false; }
    /// The first carried box of the kind can take all of this box's bullets; it is remembered
    /// in OtraMunicionConEspacio (null when this returns false).
    bool TieneMunicionConEspacio();

    static void Reflect(eng::ClassBuilder<ObjetoMunicionScript>& c);

protected:
    void Colisiones(bool activas) override;
    const char* SinPuestoActual() const override;

private:
    int& Balas();
    MunicionScript* CajaConEspacio() const;
    void Fusionar(MunicionScript& otra);

    eng::Ref<MunicionScript> OtraMunicionConEspacio;
};

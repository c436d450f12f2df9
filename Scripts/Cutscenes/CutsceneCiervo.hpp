#pragma once
// The fawn beside its dead mother on the road to the port. The player is walked up to the
// fawn, looks at it, strokes it with the right hand, looks at the mother and concludes that
// the road is blocked and that Santo Antonio may help. Every beat is timed: no line is waited
// for, and the box cannot be clicked from the first line to the end. Interaction is left as
// it is, and sound is heard through the cutscene camera. Only cutsceneTerminada is saved, so
// an unfinished scene plays again after a load.
#include "Cutscenes/Cutscene.hpp"

class CutsceneCiervo : public Cutscene {
    ENG_COMPONENT(CutsceneCiervo)
public:
    static constexpr cutscene::Definicion Def{false, true, false};

    bool cutsceneTerminada = false;
    eng::GameObject* Ciervo = nullptr;
    bool doOnce = false;
    eng::GameObject* PosCiervo = nullptr;
    eng::GameObject* PosMama = nullptr;
    eng::GameObject* ManoDariveCaricia = nullptr;
    eng::GameObject* DireccionMirar = nullptr;
    eng::GameObject* NewPlayerPos = nullptr;

    const cutscene::Definicion& definicion() const override { return Def; }
    std::vector<std::string> campos() const override { return {"dlg1", "dlg2", "dlg3", "dlg4"}; }
    bool& Comenzo() override { return doOnce; }
    bool& Termino() override { return cutsceneTerminada; }

    static void Reflect(eng::ClassBuilder<CutsceneCiervo>& c);

protected:
    eng::Routine Secuencia() override { return CutsceneCiervoCoroutine(); }

private:
    eng::Routine CutsceneCiervoCoroutine();
    /// Both weights of the right hand move by twice the frame time until the position weight
    /// reaches `hasta` (1 or 0); no clamping, so the last step may pass it.
    eng::Routine MoverMano(float hasta);
    void Ciervo_(bool reacciona) const;

    /// The right hand's target before the caress, given back at the end.
    eng::Ref<eng::GameObject> manoAnterior_;
};

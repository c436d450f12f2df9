#pragma once
// A child collider of a compound item that hands the ray's Interaction on to its item.
#include "engine/core/reflect.hpp"

class ObjetoScript;

class ObjScriptCommunicator : public eng::Behaviour {
    ENG_COMPONENT(ObjScriptCommunicator)
public:
    ObjetoScript* objScript = nullptr;

    void Interaction();

    static void Reflect(eng::ClassBuilder<ObjScriptCommunicator>& c);
};

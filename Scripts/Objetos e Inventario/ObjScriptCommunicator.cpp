/*
 * Passes Interaction on to objScript, which must be set; the call is virtual, so an ammunition box
 * runs its own version.
 */
#include "Objetos e Inventario/ObjScriptCommunicator.hpp"

#include "Objetos e Inventario/ObjetoScript.hpp"

ENG_REGISTER(ObjScriptCommunicator)

void ObjScriptCommunicator::Reflect(eng::ClassBuilder<ObjScriptCommunicator>& c) {
    c.field("objScript", &ObjScriptCommunicator::objScript)
        .method("Interaction", &ObjScriptCommunicator::Interaction);
}

void ObjScriptCommunicator::Interaction() {
    objScript->Interaction();
}

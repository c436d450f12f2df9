/*
 * Registers the component and exposes its settings; the copying happens in LateUpdate.
 */
#include "Otros/PosAndRotCopier.hpp"

ENG_REGISTER(PosAndRotCopier)

void PosAndRotCopier::Reflect(eng::ClassBuilder<PosAndRotCopier>& c) {
    c.field("PointToCopy", &PosAndRotCopier::PointToCopy)
        .field("copyPos", &PosAndRotCopier::copyPos)
        .field("copyRot", &PosAndRotCopier::copyRot);
}

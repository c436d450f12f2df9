/*
 * Each switch sets lock state and visibility as a pair; the query asks the engine, with no copy
 * kept here.
 */
#include "Controllers/Cursor.hpp"

#include "engine/app/cursor.hpp"

namespace Cursor {

void Bloquear() {
    eng::Cursor::setLockState(eng::CursorLockMode::Locked);
    eng::Cursor::setVisible(false);
}

void Liberar() {
    eng::Cursor::setLockState(eng::CursorLockMode::None);
    eng::Cursor::setVisible(true);
}

bool Bloqueado() {
    return eng::Cursor::locked();
}

} // namespace Cursor

#pragma once
// The mouse cursor as the game uses it: hidden and locked while the player looks around,
// shown and free while a screen with a pointer is open.
namespace Cursor {

void Bloquear();
void Liberar();
/// True while hidden and locked.
bool Bloqueado();

} // namespace Cursor

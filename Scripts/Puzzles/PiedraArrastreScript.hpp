#pragma once
// The stone cursor of the padlock minigame: while selected and pressed (or touched) it follows
// the finger, the pad or the mouse, and the pad's directions stop moving the selection.
#include "Puzzles/CursorMinijuego.hpp"

namespace eng {
class Rigidbody2D;
}
namespace eng::ui {
class RectTransform;
}

class PiedraArrastreScript : public CursorMinijuego {
    ENG_COMPONENT(PiedraArrastreScript)
public:
    eng::Rigidbody2D* rigid = nullptr;
    eng::ui::RectTransform* thisRect = nullptr;

    void Start() override;
    void Update() override;

    static void Reflect(eng::ClassBuilder<PiedraArrastreScript>& c);
};

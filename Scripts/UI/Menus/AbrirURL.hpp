#pragma once
// A link button: its click opens URL in the browser.
#include "engine/core/reflect.hpp"

#include <string>

class AbrirURL : public eng::Behaviour {
    ENG_COMPONENT(AbrirURL)
public:
    std::string URL;

    void OpenURL();

    static void Reflect(eng::ClassBuilder<AbrirURL>& c);
};

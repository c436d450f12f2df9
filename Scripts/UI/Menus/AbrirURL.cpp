/*
 * Opens the link set in the scene when the button's OpenURL is called.
 */
#include "UI/Menus/AbrirURL.hpp"

#include "engine/app/links.hpp"
#include "engine/core/log.hpp"

ENG_REGISTER(AbrirURL)

void AbrirURL::Reflect(eng::ClassBuilder<AbrirURL>& c) {
    c.field("URL", &AbrirURL::URL).method("OpenURL", &AbrirURL::OpenURL);
}

void AbrirURL::OpenURL() {
    eng::Status abierto = eng::Links::open(URL);
    // A failure is logged and goes no further.
    if (!abierto) eng::Log::warning("AbrirURL: " + abierto.message());
}

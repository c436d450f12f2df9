/*
 * Passes the two scene-set achievement numbers to LogrosController when an interaction arrives
 * with a click.
 */
#include "OnClickLogro.hpp"

#include "Controllers/GameInput.hpp"
#include "LogrosController.hpp"

ENG_REGISTER(OnClickLogro)

void OnClickLogro::Reflect(eng::ClassBuilder<OnClickLogro>& c) {
    c.field("logros", &OnClickLogro::logros)
        .field("input", &OnClickLogro::input)
        .field("cualLogro", &OnClickLogro::cualLogro)
        .field("LogroEaster", &OnClickLogro::LogroEaster)
        .method("Interaction", &OnClickLogro::Interaction);
}

void OnClickLogro::Interaction() {
    // No unlock is remembered here, so a further click calls NuevoLogro again.
    if (input->clickOnce) logros->NuevoLogro(cualLogro, LogroEaster);
}

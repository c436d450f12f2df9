/*
 * Types one line into a text widget and clears it later. nuevoDialogo stores the line in sentencia
 * and starts Escribir, which adds characters over several frames; Update separately runs the
 * cooldown that ends in LimpiarDialogo and the fade of the background. The three meet in sentencia
 * and Escribiendo: a non-empty sentencia marks the box busy and keeps the background up, and the
 * cooldown counts only once Escribiendo is false.
 */
#include "UI/DialogScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>

ENG_REGISTER(DialogScript)

namespace {
// "wait until dialog-empty" in input scripts: the scene's box shows no line.
const bool condicionRegistrada = [] {
    eng::InputScript::addCondition("dialog-empty", [](const eng::Scene& escena) {
        const DialogScript* caja = escena.findFirst<DialogScript>();
        // The colour tag is written before the first character, so a line just begun already
        // counts as shown. A scene with no box counts as empty.
        return !caja || caja->dialogText->text.empty();
    });
    // The box's part of the state dumps: the text on screen and the line being shown.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const DialogScript* caja = escena.findFirst<DialogScript>();
        if (!caja) return;
        // The first value carries the colour tag and only the characters typed so far; the second
        // is the whole plain line.
        j["dialog"] = {{"text", caja->dialogText->text}, {"sentencia", caja->sentencia}};
    });
    return true;
}();
} // namespace

void DialogScript::Reflect(eng::ClassBuilder<DialogScript>& c) {
    c.field("input", &DialogScript::input)
        .field("lang", &DialogScript::lang)
        .field("master", &DialogScript::master)
        .field("dialogText", &DialogScript::dialogText)
        .field("textSonido", &DialogScript::textSonido, eng::Optional)
        .field("TextBackground", &DialogScript::TextBackground)
        .field("puedeClicar", &DialogScript::puedeClicar)
        .field("sentencia", &DialogScript::sentencia)
        .field("velocidadEscritura", &DialogScript::velocidadEscritura)
        .field("Escribiendo", &DialogScript::Escribiendo)
        .field("tiempoCooldown", &DialogScript::tiempoCooldown)
        .field("maxCooldown", &DialogScript::maxCooldown)
        .field("backgroundAlphaProgress", &DialogScript::backgroundAlphaProgress)
        .method("LimpiarDialogo", &DialogScript::LimpiarDialogo);
}

namespace {

// Turns a channel of 0 to 1 into 0 to 255. For example 0.5 gives 127.5, which rounds to the even
// 128, and 1.2 gives 306, which is limited to 255.
int Canal(float v) {
    // Nearest integer, halves to even (the default rounding mode).
    std::fesetround(FE_TONEAREST);
    float n = std::nearbyint(v * 255.f);
    return int(std::fmin(255.f, std::fmax(0.f, n)));
}

/// Length in bytes of the UTF-8 character that starts with `c`.
size_t LargoCaracter(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A byte that cannot start a character counts as one, so the typing loop still moves forward.
    return 1;
}

} // namespace

std::string DialogScript::EtiquetaColor(float r, float g, float b) {
    // Six digits and the terminating zero fit because each channel stays within two hex digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", unsigned(Canal(r)) & 0xFFu,
                  unsigned(Canal(g)) & 0xFFu, unsigned(Canal(b)) & 0xFFu);
    return std::string("<color=#") + hex + ">";
}

void DialogScript::Start() {
    dialogText->text = "";
    sentencia = "";
}

void DialogScript::nuevoDialogo(const std::string& nuevaSentencia, float r, float g, float b,
                                float a, bool Importante) {
    // Clearing first empties sentencia and Escribiendo, so an important line passes the busy test
    // below.
    if (Importante) LimpiarDialogo();
    if (Escribiendo || !sentencia.empty()) {
        eng::Log::info("El dialogo estaba ocupado y el mensaje no era importante");
        return;
    }
    // The placeholder also keeps sentencia non-empty, without which the box would look free while
    // typing.
    sentencia = nuevaSentencia.empty() ? SinTexto : nuevaSentencia;
    escritura_ = StartRoutine(Escribir(r, g, b));
}

eng::Routine DialogScript::Escribir(float r, float g, float b) {
    dialogText->text = "";
    // The tag is left open, so the characters appended after it take the colour.
    dialogText->text = EtiquetaColor(r, g, b);
    Escribiendo = true;
    Sonido(true);
    // No press is read in the frame that offers the line, so that press cannot complete the
    // typing.
    co_await eng::NextFrame();
    const std::string linea = sentencia;
    for (size_t i = 0; i < linea.size();) {
        // The minimum keeps a character cut off at the end of the string within bounds.
        size_t n = std::min(LargoCaracter(static_cast<unsigned char>(linea[i])), linea.size() - i);
        dialogText->text += linea.substr(i, n);
        i += n;
        // The confirm action completes the typing within its frame. The wait between two
        // characters watches for it every frame, so a press between characters counts too.
        if (Confirma()) continue;
        // At least one frame passes per character, however short velocidadEscritura is. A press
        // ends this wait, and the loop then finds Confirma still true and writes the rest without
        // waiting.
        double hasta = eng::Time::time() + velocidadEscritura;
        do {
            co_await eng::NextFrame();
        } while (eng::Time::time() < hasta && !Confirma());
    }
    Sonido(false);
    Escribiendo = false;
}

bool DialogScript::Confirma() const {
    // While time is stopped the line waits, whatever is clicked on the pause screens.
    return input->clickOnce && eng::Time::timeScale() > 0;
}

// Stopping the routine keeps a half-typed line from adding more characters. The routine then never
// reaches its own last lines, so the sound and Escribiendo are reset here.
void DialogScript::LimpiarDialogo() {
    sentencia = "";
    dialogText->text = "";
    Sonido(false);
    Escribiendo = false;
    StopRoutine(escritura_);
}

void DialogScript::Update() {
    float dt = eng::Time::deltaTime();
    Enfriar(dt);
    Fondo(dt);
}

void DialogScript::Enfriar(float dt) {
    if (sentencia.empty() || Escribiendo) {
        tiempoCooldown = 0;
        return;
    }
    tiempoCooldown += dt;
    // For the first second presses are ignored, so the one that completed the typing does not also
    // dismiss the line. A maxCooldown below 1 has no effect before this either.
    if (tiempoCooldown <= 1) return;
    // This limit applies even while puedeClicar is false, so a line also clears itself while
    // answers are offered.
    if (tiempoCooldown > maxCooldown)
        LimpiarDialogo();
    else if (puedeClicar && (input->clickOnce || input->touchedThisFrame))
        LimpiarDialogo();
}

// The progress moves by 1 per second and the alpha is half of it, so 0.6 gives 0.3. It may pass 0
// or 1 by part of a frame, hence the clamp.
void DialogScript::Fondo(float dt) {
    if (!sentencia.empty()) {
        if (backgroundAlphaProgress < 1) backgroundAlphaProgress += dt;
    } else if (backgroundAlphaProgress > 0) {
        backgroundAlphaProgress -= dt;
    }
    TextBackground->color.a = 0.5f * eng::math::clamp01(backgroundAlphaProgress);
}

void DialogScript::Sonido(bool suena) {
    if (!textSonido) return;
    if (suena)
        textSonido->play();
    else
        textSonido->stop();
}

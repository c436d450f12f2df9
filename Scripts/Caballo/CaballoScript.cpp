/*
 * Opens a menu of stations at the horse and moves the horse to the one chosen, behind a black
 * screen. Inicializar takes camera and interaction away and wires the buttons; they are given back
 * by Regresar, or by CaballoCoroutine at the end of a trip. Separately, a repeating timer moves
 * the horse to the station nearest the player when that one is at a middle distance. Both ways
 * write story->DondeEstaCaballo, which also decides what each button does at the next opening.
 */
#include "Caballo/CaballoScript.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

#include <array>
#include <string_view>

ENG_REGISTER(CaballoScript)

namespace {

// The order is that of the Txts labels, which differs from the buttons: station 3 is button 3 but
// label 5.
constexpr std::array<std::string_view, 10> kClaves = {
    "Pregunta",  "YaEsta",    "Estacion0", "Estacion1", "Estacion2",
    "Estacion3", "Estacion4", "Estacion5", "Estacion6", "Volver"};
constexpr int Aviso = 1;
constexpr int BotonVolver = 7;
constexpr float MinDistancia = 20, MaxDistancia = 80;

} // namespace

void CaballoScript::Reflect(eng::ClassBuilder<CaballoScript>& c) {
    c.field("master", &CaballoScript::master)
        .field("lang", &CaballoScript::lang)
        .field("input", &CaballoScript::input)
        .field("story", &CaballoScript::story)
        .field("black", &CaballoScript::black)
        .field("enemy", &CaballoScript::enemy)
        .field("CaballoSound", &CaballoScript::CaballoSound)
        .field("UIParent", &CaballoScript::UIParent)
        .field("Btns", &CaballoScript::Btns)
        .field("Txts", &CaballoScript::Txts)
        .method("Interaction", &CaballoScript::Interaction)
        .method("TeletransportarCaballo", &CaballoScript::TeletransportarCaballo)
        .method("Inicializar", &CaballoScript::Inicializar)
        .method("Regresar", &CaballoScript::Regresar)
        .method("IrCaballo", &CaballoScript::IrCaballo)
        .method("YaEstaAqui", &CaballoScript::YaEstaAqui)
        .method("QuitarYaEsta", &CaballoScript::QuitarYaEsta)
        .method("GenerateText", &CaballoScript::GenerateText);
}

CaballoScript::CaballoScript()
    : textos_("CaballoScript", std::vector<std::string_view>(kClaves.begin(), kClaves.end())) {}

void CaballoScript::Start() {
    // Wrong counts are only logged; the loops and the Aviso checks stay within the real sizes.
    ComprobarEscena();
    // The string names the method registered in Reflect, so the two must change together.
    InvokeRepeating("TeletransportarCaballo", 5, 5);
}

void CaballoScript::ComprobarEscena() const {
    std::string donde = "CaballoScript on '" + gameObject().name() + "'";
    if (Btns.size() != 8)
        eng::Log::error(donde + ": field 'Btns' holds " + std::to_string(Btns.size()) +
                        " buttons, not 8");
    if (Txts.size() != kClaves.size())
        eng::Log::error(donde + ": field 'Txts' holds " + std::to_string(Txts.size()) +
                        " labels, not 10");
}

void CaballoScript::TeletransportarCaballo() {
    eng::Vec3 jugador = master->transform().position();
    // Also the search limit: a station 999 or more away is never picked, and cual stays -1.
    float mejor = 999;
    int cual = -1;
    for (size_t i = 0; i < story->CaballoPos.size(); ++i) {
        float d = glm::distance(story->CaballoPos[i], jugador);
        if (d < mejor) {
            mejor = d;
            cual = int(i);
        }
    }
    // Only the nearest station is judged, with both limits exclusive. At 50 the horse moves there,
    // while at 15 or 120 it stays where it is.
    if (cual < 0 || !(mejor > MinDistancia && mejor < MaxDistancia)) return;
    story->DondeEstaCaballo = cual;
    story->InicializarCaballo(false);
}

void CaballoScript::Interaction() {
    // A missing or inactive enemy does not block the menu.
    bool enemigo = enemy && enemy->gameObject().activeInHierarchy();
    if (master->usandoCursor || enemigo) {
        master->ray->NoInteraccion();
        return;
    }
    master->ray->CrosshairRojo();
    if (input->clickOnce) Inicializar();
}

void CaballoScript::Inicializar() {
    master->DesactivarCamMov();
    master->DesactivarInteraccion(true);
    GenerateText();
    // Hides a notice that may still be showing from an earlier opening.
    if (Txts.size() > Aviso && Txts[Aviso]) Txts[Aviso]->gameObject().SetActive(false);
    UIParent->SetActive(true);
    master->usandoCursor = true;
    Cursor::Liberar();
    for (size_t i = 0; i < Btns.size(); ++i) {
        if (!Btns[i]) continue;
        // The menu can be opened many times and the horse moves in between; without this, a button
        // would keep its old action and run it along with the new one.
        Btns[i]->onClick.removeAll();
        // With the horse at station 2, button 2 shows the notice, button 7 goes back and the
        // others start a trip.
        if (int(i) == BotonVolver)
            Btns[i]->onClick.add(eng::Call(this, &CaballoScript::Regresar));
        else if (int(i) == story->DondeEstaCaballo)
            Btns[i]->onClick.add(eng::Call(this, &CaballoScript::YaEstaAqui));
        else
            Btns[i]->onClick.add(eng::Call(this, &CaballoScript::IrCaballo, int(i)));
    }
}

void CaballoScript::YaEstaAqui() {
    // A repeated press restarts the three seconds. With presses at 0 s and 2 s the notice goes at
    // 5 s; the first timer would have hidden it at 3 s.
    CancelInvoke("QuitarYaEsta");
    if (Txts.size() > Aviso && Txts[Aviso]) Txts[Aviso]->gameObject().SetActive(true);
    Invoke("QuitarYaEsta", 3);
}

void CaballoScript::QuitarYaEsta() {
    if (Txts.size() > Aviso && Txts[Aviso]) Txts[Aviso]->gameObject().SetActive(false);
}

void CaballoScript::CerrarMenu() {
    // Leaves camera and interaction off, since the two callers give them back at different
    // moments.
    UIParent->SetActive(false);
    master->usandoCursor = false;
    Cursor::Bloquear();
}

void CaballoScript::Regresar() {
    CerrarMenu();
    master->ActivarCamMov();
    master->ActivarInteraccion();
}

void CaballoScript::IrCaballo(int donde) {
    // The menu closes right away, but the player gets control back only when this routine ends.
    StartRoutine(CaballoCoroutine(donde));
    CerrarMenu();
}

eng::Routine CaballoScript::CaballoCoroutine(int donde) {
    black->BlackState = 1;
    black->Correr();
    if (CaballoSound) CaballoSound->play();
    co_await eng::Seconds(1.2f);
    // The move comes 1.2 s after the first run of the black screen and 1.6 s before the second.
    // With the last wait the trip takes about 4 s.
    story->DondeEstaCaballo = donde;
    story->InicializarCaballo(true);
    co_await eng::Seconds(1.6f);
    black->BlackState = 2;
    black->Correr();
    co_await eng::Seconds(1.2f);
    // A player killed on the way keeps the death screen's control.
    if (master->Muerto) co_return;
    master->ActivarCamMov();
    master->ActivarInteraccion();
}

void CaballoScript::GenerateText() {
    int idioma = lang->LangIndex;
    // Stops at the shorter of the two lists; a key without text in this language leaves its label
    // as it was.
    for (size_t i = 0; i < kClaves.size() && i < Txts.size(); ++i)
        if (auto t = textos_.text(kClaves[i], idioma); t && Txts[i])
            Txts[i]->text = std::string(*t);
}

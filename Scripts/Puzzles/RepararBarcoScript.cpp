/*
 * Drives the boat's repair spot. Interaction refreshes the prompt and, on a press, either opens
 * the nail puzzle with RepararBote as its callback or shows a remark about what is needed.
 * RepararBote starts the Reparar routine, which takes control from the player, runs the fade and
 * then applies the results to the story, the inventory and this object.
 */
#include "Puzzles/RepararBarcoScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Puzzles/MartillarClavosScript.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(RepararBarcoScript)

void RepararBarcoScript::Reflect(eng::ClassBuilder<RepararBarcoScript>& c) {
    c.field("puedeReparar", &RepararBarcoScript::puedeReparar, eng::Optional)
        .field("master", &RepararBarcoScript::master)
        .field("lang", &RepararBarcoScript::lang)
        .field("input", &RepararBarcoScript::input)
        .field("story", &RepararBarcoScript::story)
        .field("black", &RepararBarcoScript::black)
        .field("dialog", &RepararBarcoScript::dialog)
        .field("martillarPuzzle", &RepararBarcoScript::martillarPuzzle)
        .field("Martillo", &RepararBarcoScript::Martillo)
        .field("Clavos", &RepararBarcoScript::Clavos)
        .field("necObjs", &RepararBarcoScript::necObjs, eng::Optional)
        .field("presRepr", &RepararBarcoScript::presRepr, eng::Optional)
        .method("Interaction", &RepararBarcoScript::Interaction)
        .method("RepararBote", &RepararBarcoScript::RepararBote)
        .method("GenerateText", &RepararBarcoScript::GenerateText);
}

void RepararBarcoScript::Interaction() {
    // While puedeReparar is false a press is ignored too: neither the puzzle nor the remark can
    // start.
    if (!puedeReparar) {
        master->ray->NoInteraccion();
        return;
    }
    GenerateText();
    master->ray->CrosshairRojo();
    bool completo = Martillo->EnInventario && Clavos->EnInventario;
    // Emptied when an item is missing, so the repair prompt shows only when a press would open the
    // puzzle.
    master->ray->InfoText->text = completo ? presRepr : "";
    if (!input->clickOnce) return;
    if (completo)
        martillarPuzzle->NuevosMartillazos(eng::Call(this, &RepararBarcoScript::RepararBote));
    else
        dialog->nuevoDialogo(necObjs, 1, 1, 1, 1, true);
}

void RepararBarcoScript::RepararBote() {
    // The fade outlasts this call, so it runs as a routine and the puzzle's callback returns
    // without waiting for it.
    StartRoutine(Reparar());
    master->ray->NoInteraccion();
}

eng::Routine RepararBarcoScript::Reparar() {
    master->DesactivarCamMov();
    master->DesactivarInteraccion(false);
    black->BlackState = 1;
    black->Correr();
    co_await eng::Seconds(1.2f);
    black->BlackState = 2;
    black->Correr();
    // A player killed meanwhile keeps the death screen's control.
    if (!master->Muerto) {
        // Control returns about 2.35 s after the repair began: the 1.2 s wait plus this 1.15 s
        // delay. The timers are set on master, not on this object, which goes inactive below.
        master->Invoke("ActivarCamMov", 1.15f);
        master->Invoke("ActivarInteraccion", 1.15f);
    }
    story->reparoBote = true;
    GastarClavos();
    // Comes last, so the flag and the nails are settled before the object that started this
    // routine goes inactive.
    gameObject().SetActive(false);
}

void RepararBarcoScript::GastarClavos() {
    // Nails that are the current object are used up through Consumir; nails carried but not
    // current need the other call.
    if (master->inv->currentObj == &Clavos->gameObject())
        Clavos->Consumir();
    else
        Clavos->ConsumirObjetoFondo();
}

void RepararBarcoScript::GenerateText() {
    int idioma = lang->LangIndex;
    if (auto t = textos_.text("necObjs", idioma)) necObjs = std::string(*t);
    // The prefix comes from the input object, so rebuilding the string at each Interaction keeps
    // the prompt in step with a change of prefix or language.
    if (auto t = textos_.text("presRepr", idioma))
        presRepr = input->InteractGeneric + std::string(*t);
}

/*
 * Assembles a playable character out of make and add calls, ready for a test to drive. The
 * constructor makes the language and input components first, then the player with its camera
 * chain, then the widgets, and links them last, because some links run both ways and need both
 * ends built. Everything is kept as plain pointers that tests read and change directly, and
 * nothing here deletes them. The constructor runs no frames, so a test can still add ground or
 * change a setting before its first step.
 */
#pragma once
// The player as the main scene holds it, built in code: the hub with movement, grounding,
// inventory, stamina and body animation on the player object; the camera holder with its
// copier and the look camera; the ray with its three widgets; the fade, the dialogue box
// and the in-game screen's canvas. Floors and interactables are added per test.
#include "game_rig.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Otros/PosAndRotCopier.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerGrounding.hpp"
#include "Player/PlayerMovement.hpp"
#include "Player/StaminaScript.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"
#include "UI/InventoryCanvasScript.hpp"
#include "UI/NotaController.hpp"

#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace test {

class PlayerRig : public GameRig {
public:
    // These pointers are null only until the constructor has run; a test deriving from the rig can
    // use them without checks.
    eng::GameObject* playerObj = nullptr;
    eng::GameObject* camObj = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    MasterPlayer* master = nullptr;
    PlayerMovement* move = nullptr;
    eng::CharacterController* control = nullptr;
    PlayerGrounding* ground = nullptr;
    DariveAnim* body = nullptr;
    InventoryScript* inv = nullptr;
    StaminaScript* stamina = nullptr;
    PosAndRotCopier* copier = nullptr;
    FPSMouse* mouse = nullptr;
    PlayerRaycast* ray = nullptr;
    eng::ui::Text* info = nullptr;
    eng::ui::Image* crosshair = nullptr;
    eng::ui::Image* radial = nullptr;
    BlackscreenScript* black = nullptr;
    eng::ui::Image* fade = nullptr;
    DialogScript* dialog = nullptr;
    eng::GameObject* screen = nullptr;
    NotaController* notes = nullptr;

    // `at` becomes the position of the player object, whose origin is at the capsule's foot, so
    // the default stands on the surface that floor() makes.
    explicit PlayerRig(eng::Vec3 at = {0, 0, 0}) {
        eng::GameObject& sys = make("GameInput");
        lang = &add<LangController>(sys);
        // Index 1 is also what the windowed tests pair with their English lines.
        lang->LangIndex = 1;
        input = &add<GameInput>(sys);
        input->lang = lang;
        buildPlayer(at);
        buildCanvas();
        wire();
    }

    /// A static box of `size` centred at `centre` on a named layer.
    eng::GameObject& box(eng::Vec3 centre, eng::Vec3 size, const std::string& layer,
                         const std::string& tag = "Untagged") {
        eng::GameObject& g = make("Box");
        g.transform().setPosition(centre);
        g.setLayer(eng::Layers::NameToLayer(layer));
        g.setTag(tag);
        // The size goes on the collider and the transform's scale is left alone, so `size` reads
        // directly in world units.
        add<eng::BoxCollider>(g).size = size;
        return g;
    }
    // The centre is half the thickness below zero, so the top face lies at y = 0: -0.5 + 1 / 2.
    // The slab reaches 20 units from the origin along x and z.
    eng::GameObject& floor(const std::string& layer = "Terreno") {
        return box({0, -0.5f, 0}, {40, 1, 40}, layer);
    }

    /// Leaves the touch scheme of a fresh start for the keyboard one.
    void useKeyboard() {
        // The tap needs a frame in which the game can read it, hence the step before the test goes
        // on.
        device.tap(eng::Key::Escape);
        step();
    }

private:
    void buildPlayer(eng::Vec3 at) {
        playerObj = &make("Player");
        playerObj->setTag("Player");
        playerObj->setLayer(eng::Layers::NameToLayer("Player"));
        playerObj->transform().setPosition(at);
        control = &add<eng::CharacterController>(*playerObj);
        // The centre is half the height, so the capsule spans y = 0 to 1.8 above the object's
        // origin. Change the two together, or the foot leaves the origin.
        control->center = {0, 0.9f, 0};
        control->height = 1.8f;
        control->radius = 0.3f;
        master = &add<MasterPlayer>(*playerObj);
        move = &add<PlayerMovement>(*playerObj);
        ground = &add<PlayerGrounding>(*playerObj);
        body = &add<DariveAnim>(*playerObj);
        inv = &add<InventoryScript>(*playerObj);
        stamina = &add<StaminaScript>(*playerObj);

        // The camera hangs two levels down, Player, CamHolder, MainCamera, so it starts 1.6 above
        // the player's origin, within the 1.8 capsule.
        eng::GameObject& holder = make("CamHolder", playerObj);
        holder.transform().setLocalPosition({0, 1.6f, 0});
        copier = &add<PosAndRotCopier>(holder);
        // The copier's target is the holder's own parent; wire() later hands this same copier to
        // the mouse look.
        copier->PointToCopy = playerObj;
        camObj = &make("MainCamera", &holder);
        mouse = &add<FPSMouse>(*camObj);
        ray = &add<PlayerRaycast>(*camObj);
    }

    eng::ui::Image& image(const std::string& name) { return add<eng::ui::Image>(make(name)); }

    void buildCanvas() {
        info = &add<eng::ui::Text>(make("InfoText"));
        crosshair = &image("Crosshair");
        radial = &image("RadialBar");
        fade = &image("Blackscreen");
        // The script shares the fade image's object, so `black` and `fade` are two components of
        // one object.
        black = &add<BlackscreenScript>(fade->gameObject());
        // Inside this method `box` is the dialogue object and hides the box() member.
        eng::GameObject& box = make("DialogBox");
        dialog = &add<DialogScript>(box);
        dialog->dialogText = &add<eng::ui::Text>(make("DialogText", &box));
        dialog->TextBackground = &add<eng::ui::Image>(box);
        dialog->velocidadEscritura = 0.05f;
        dialog->maxCooldown = 4;
        screen = &make("InventoryCanvas");
        add<InventoryCanvasScript>(*screen);
        // The screen starts closed; the object stays reachable through `screen` and through the
        // hub once wired.
        screen->SetActive(false);
        eng::GameObject& reader = make("NotaParent");
        notes = &add<NotaController>(reader);
        notes->Nota = &add<eng::ui::Image>(make("Nota", &reader));
        // Only the child with the picture is switched off. Its parent, which carries the
        // controller and is the hub's NotaParent, is left as made.
        notes->Nota->gameObject().SetActive(false);
    }

    // Must follow both builders. Most lines only copy a pointer and would silently store null if
    // run earlier, while the assignments through `->` need their component to exist already.
    void wire() {
        move->input = input;
        move->control = control;
        move->ground = ground;
        move->barAnim = body;
        move->baseSpeed = 3.2f;
        move->maxSpeed = 6.5f;
        move->gravity = -15;
        move->jumpHeight = 1;
        move->canMove = move->canRun = move->canJump = true;
        // Movement and body animation point at each other, as do the dialogue and the hub further
        // down.
        body->move = move;
        mouse->playerBody = playerObj;
        mouse->input = input;
        mouse->camPosRotCopier = copier;
        mouse->Sensibilidad = 100;
        ray->MainCam = camObj;
        ray->InfoText = info;
        ray->Crosshair = crosshair;
        ray->radialBar = radial;
        // Appends crosshair/0 to crosshair/6 in order, so in a list that starts empty the index
        // equals the number in the name.
        for (int i = 0; i < 7; ++i)
            ray->Crosshairs.push_back({"crosshair/" + std::to_string(i)});
        ray->larguraBase = 20;
        ray->larguraMinima = 2.5f;
        dialog->input = input;
        dialog->lang = lang;
        dialog->master = master;
        dialog->puedeClicar = true;

        // The same starting value the state dump test expects of the real scene's player.
        master->Salud = 5;
        master->puedePausar = master->puedeVerInventario = master->puedeLeerHacer = true;
        master->puedeRecibirDaño = true;
        master->dialog = dialog;
        master->MainCamera = camObj;
        master->NotaParent = &notes->gameObject();
        master->barAnim = body;
        master->input = input;
        master->black = black;
        master->inv = inv;
        master->move = move;
        master->mouse = mouse;
        master->ray = ray;
        master->stamina = stamina;
        master->InventoryCanvasParent = screen;
    }
};

} // namespace test

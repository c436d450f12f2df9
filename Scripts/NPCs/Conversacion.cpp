/*
 * Runs a branching talk between the player and a character. A click in Interaction either repeats
 * the closing line or starts the talk, which takes the controls and the cursor, turns the
 * character and moves on through Nodo and Hoja or HojaSimple as answers are chosen. Texts lie in
 * one flat list, textos_, whose order campos() sets and Indices computes, so the two must change
 * together. A leaf hides the answers and schedules Liberar, which gives the controls back and
 * schedules PuedeInteractuar. Meanwhile estado_ goes from Listo through Hablando, Cerrando and
 * Descansando back to Listo.
 */
#include "NPCs/Conversacion.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/app/input_script.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/unicode.hpp"

#include <algorithm>

using conversacion::Definicion;
using conversacion::Forma;
using conversacion::Nombres;
using conversacion::Tiempos;

namespace {

// Where each text sits among the fields. Single level: intr, rsp1-3, dialogo1-3. Two levels:
// intr, rspK, then per branch dlgK, rspKx1.., and (dlgKxM, fnlKxM) pairs.
struct Indices {
    // Branches k and m count from 0. With ramas = 3 a branch block holds 10 texts: bloque(0) is 4
    // and bloque(1) is 14, so dlg(1, 0) is 14 + 1 + 3 = 18 and its fnl follows at 19. With ramas =
    // 2 the blocks hold 7 and start at 3 and 10.
    int ramas;
    int rsp(int k) const { return 1 + k; }
    int bloque(int k) const { return 1 + ramas + k * (1 + 3 * ramas); }
    int dlg(int k) const { return bloque(k); }
    int rsp(int k, int m) const { return bloque(k) + 1 + m; }
    int dlg(int k, int m) const { return bloque(k) + 1 + ramas + 2 * m; }
    int fnl(int k, int m) const { return dlg(k, m) + 1; }
    int simple(int k) const { return 1 + ramas + k; }
};

Indices IndicesDe(const Definicion& d) {
    return {d.ramas()};
}

using Metodo = void (Conversacion::*)();
// Indexed by the zero-based branch, so entry 0 is Dialogo1. Introduccion offers the first ramas of
// them as button calls.
constexpr Metodo kNodos[3] = {&Conversacion::Dialogo1, &Conversacion::Dialogo2,
                              &Conversacion::Dialogo3};
constexpr Metodo kHojas[3][3] = {
    {&Conversacion::Dialogo1x1, &Conversacion::Dialogo1x2, &Conversacion::Dialogo1x3},
    {&Conversacion::Dialogo2x1, &Conversacion::Dialogo2x2, &Conversacion::Dialogo2x3},
    {&Conversacion::Dialogo3x1, &Conversacion::Dialogo3x2, &Conversacion::Dialogo3x3}};

std::string Rama(int k, int m) {
    return std::to_string(k + 1) + "x" + std::to_string(m + 1);
}

// The state dump of scripted runs: every conversation's state and repeat line.
const bool volcadoRegistrado = [] {
    // Registering from an initialiser puts the writer in place without a call from elsewhere; the
    // bool exists only to make it run.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        eng::Json todas = eng::Json::object();
        for (const eng::GameObject* obj : escena.allObjects())
            if (const Conversacion* c = obj->get<Conversacion>())
                todas[c->className()] = {{"object", obj->name()},
                                         {"state", Conversacion::NombreEstado(c->estado())},
                                         {"finished", c->Terminado()},
                                         {c->definicion().nombreFinal(), c->fnlDialogo}};
        if (!todas.empty()) j["conversations"] = std::move(todas);
    });
    return true;
}();

} // namespace

// Names the text slots in the order Indices expects. Two levels with two branches and the short
// names give intr, rsp1, rsp2, then dlg1, rsp1x1, rsp1x2, dlg1x1, fnl1x1, dlg1x2, fnl1x2, and
// seven more for branch 2: 17 names.
std::vector<std::string> Definicion::campos() const {
    if (forma == Forma::Menu)
        return {"intr", "rsp1", "rsp2", "rsp3", "Ubics0", "Ubics1", "Ubics2", "Ubics3"};
    bool antiguos = nombres == Nombres::Antiguos;
    std::string intr = antiguos ? "introduccion" : "intr", rsp = antiguos ? "respuesta" : "rsp",
                dlg = antiguos ? "dialogo" : "dlg", fnl = antiguos ? "final" : "fnl";
    std::vector<std::string> c = {intr};
    for (int k = 0; k < ramas(); ++k)
        c.push_back(rsp + std::to_string(k + 1));
    if (forma == Forma::UnNivel) {
        // The single-level members only know the old names.
        c = {"introduccion", "respuesta1", "respuesta2", "respuesta3"};
        for (int k = 0; k < 3; ++k)
            c.push_back("dialogo" + std::to_string(k + 1));
        return c;
    }
    for (int k = 0; k < ramas(); ++k) {
        c.push_back(dlg + std::to_string(k + 1));
        for (int m = 0; m < ramas(); ++m)
            c.push_back(rsp + Rama(k, m));
        for (int m = 0; m < ramas(); ++m) {
            c.push_back(dlg + Rama(k, m));
            c.push_back(fnl + Rama(k, m));
        }
    }
    return c;
}

// Names only the slots that the text file fills, in the same relative order as campos(). An empty
// fuera leaves nothing out; otherwise the names that start with it are dropped.
std::vector<std::string> Definicion::camposConTexto() const {
    std::vector<std::string> c;
    std::string fnl = nombres == Nombres::Antiguos ? "final" : "fnl";
    // The menu's labels are its place names, chosen by the scene's destinations.
    std::string fuera = forma == Forma::Menu ? "rsp" : conFinales ? "" : fnl;
    for (std::string& f : campos())
        if (fuera.empty() || f.rfind(fuera, 0) != 0) c.push_back(std::move(f));
    return c;
}

// Registers the members this definition uses. The finished flag lives in InteraccionFinalizada
// when dialogo is Propio and in the story's Dialogos otherwise, and only the field that matches is
// exposed.
void Conversacion::Reflejar(eng::ClassInfo& info, const Definicion& d) {
    using eng::Optional;
    using eng::Private;
    eng::ClassBuilder<Conversacion> c(info);
    c.field("lang", &Conversacion::lang)
        .field("master", &Conversacion::master)
        .field("input", &Conversacion::input)
        .field("dialogScript", &Conversacion::dialogScript)
        .field("decisiones", &Conversacion::decisiones);
    if (d.dialogo != conversacion::Propio) c.field("story", &Conversacion::story);
    c.field("lookik", &Conversacion::lookik, Private | Optional)
        .field("anim", &Conversacion::anim, Private | Optional)
        .field("puedeInteractuar", &Conversacion::puedeInteractuar);
    if (d.dialogo == conversacion::Propio)
        c.field("InteraccionFinalizada", &Conversacion::InteraccionFinalizada);
    c.field("animarCuerpo", &Conversacion::animarCuerpo)
        .field("animarCabeza", &Conversacion::animarCabeza)
        .field("ColorTexto", &Conversacion::ColorTexto)
        .field("originalRotation", &Conversacion::originalRotation)
        .field("originalAnimation", &Conversacion::originalAnimation)
        .field(d.nombreFinal(), &Conversacion::fnlDialogo);

    // Invoke names Liberar, PuedeInteractuar and ResetAnimacion as strings, so those strings and
    // these registrations must stay equal.
    c.method("Interaction", &Conversacion::Interaction)
        .method("StartInteraction", &Conversacion::StartInteraction)
        .method("Introduccion", &Conversacion::Introduccion)
        .method("GenerateText", &Conversacion::GenerateText)
        .method("Liberar", &Conversacion::Liberar)
        .method("PuedeInteractuar", &Conversacion::PuedeInteractuar)
        .method("HablarAnimacion", &Conversacion::HablarAnimacion)
        .method("ResetAnimacion", &Conversacion::ResetAnimacion);
    // The node names are the method names the answer buttons show in messages.
    static const char* const nodos[3] = {"Dialogo1", "Dialogo2", "Dialogo3"};
    static const char* const hojas[3][3] = {{"Dialogo1x1", "Dialogo1x2", "Dialogo1x3"},
                                            {"Dialogo2x1", "Dialogo2x2", "Dialogo2x3"},
                                            {"Dialogo3x1", "Dialogo3x2", "Dialogo3x3"}};
    for (int k = 0; k < d.ramas(); ++k) {
        c.method(nodos[k], kNodos[k]);
        if (d.dosNiveles())
            for (int m = 0; m < d.ramas(); ++m)
                c.method(hojas[k][m], kHojas[k][m]);
    }
}

const char* Conversacion::NombreEstado(Estado e) {
    switch (e) {
    case Estado::Listo:
        return "Ready";
    case Estado::Hablando:
        return "Talking";
    case Estado::Cerrando:
        return "Closing";
    case Estado::Descansando:
        return "Resting";
    }
    return "";
}

// Sizes the slots and maps each entry of a text column to its slot. For the menu the column holds
// intr and Ubics0 to Ubics3, so destinos_ becomes 0, 4, 5, 6, 7 and the rsp slots 1 to 3 stay
// empty here.
void Conversacion::Awake() {
    const Definicion& d = definicion();
    std::vector<std::string> todos = d.campos();
    textos_.assign(todos.size(), std::string());
    destinos_.clear();
    for (const std::string& f : d.camposConTexto())
        destinos_.push_back(size_t(std::find(todos.begin(), todos.end(), f) - todos.begin()));
}

void Conversacion::Start() {
    lookik = get<eng::HeadLookAt>();
    anim = get<eng::Animator>();
    ComprobarEscena();
    const Definicion& d = definicion();
    if (!d.conTextos) return;
    datos_ = TextData::LoadForComponent(className(), d.camposConTexto());
}

// Only reports: a mismatch in the scene is logged with the object's name, and nothing is changed
// or switched off.
void Conversacion::ComprobarEscena() const {
    std::string donde = std::string(className()) + " on '" + gameObject().name() + "'";
    const Definicion& d = definicion();
    if (d.dialogo != conversacion::Propio && story &&
        story->Dialogos.size() < size_t(StoryScript::MinDialogos))
        eng::Log::error(donde + ": field 'story': StoryScript.Dialogos on '" +
                        story->gameObject().name() + "' holds " +
                        std::to_string(story->Dialogos.size()) + " entries, fewer than " +
                        std::to_string(StoryScript::MinDialogos));
    if (animarCuerpo && !anim)
        eng::Log::error(donde + ": field 'animarCuerpo' is set but the object has no Animator");
    if (animarCabeza && !lookik)
        eng::Log::error(donde + ": field 'animarCabeza' is set but the object has no HeadLookAt");
    if (anim) ComprobarCuerpo(donde);
}

void Conversacion::ComprobarCuerpo(const std::string& donde) const {
    const eng::AnimatorController* c = anim->controllerData();
    const std::string controlador = c ? "'" + c->name + "'" : "(none)";
    auto tieneEstado = [c](const std::string& estado) {
        if (c)
            for (const eng::AnimLayer& capa : c->layers)
                if (capa.findState(estado) >= 0) return true;
        return false;
    };
    // The gestures are chosen through the "Talk" number, the listening pose by name.
    if (animarCuerpo && !anim->hasParameter("Talk"))
        eng::Log::error(donde + ": field 'animarCuerpo': the Animator's controller " + controlador +
                        " has no parameter 'Talk' for the gestures");
    if (animarCuerpo && !tieneEstado("Idle1"))
        eng::Log::error(donde + ": field 'animarCuerpo': the Animator's controller " + controlador +
                        " has no state 'Idle1'");
    if (!originalAnimation.empty() && !tieneEstado(originalAnimation))
        eng::Log::error(donde + ": field 'originalAnimation': the Animator's controller " +
                        controlador + " has no state '" + originalAnimation + "'");
}

// Guards the index into Dialogos, so a short list or a null story costs a logged error instead of
// a read out of bounds. On failure Terminado answers false and MarcarTerminado changes nothing.
bool Conversacion::EntradaValida() const {
    int n = definicion().dialogo;
    if (story && n < int(story->Dialogos.size())) return true;
    eng::Log::error(std::string(className()) + ": Dialogos[" + std::to_string(n) +
                    "] lies past the story's " +
                    std::to_string(story ? story->Dialogos.size() : 0) + " entries");
    return false;
}

bool Conversacion::Terminado() const {
    if (definicion().dialogo == conversacion::Propio) return InteraccionFinalizada;
    return EntradaValida() && story->Dialogos[size_t(definicion().dialogo)];
}

void Conversacion::MarcarTerminado() {
    if (definicion().dialogo == conversacion::Propio)
        InteraccionFinalizada = true;
    else if (EntradaValida())
        story->Dialogos[size_t(definicion().dialogo)] = true;
}

// Looks the name up in campos(), whose positions match textos_. An unknown name gives a reference
// to a static empty string, which outlives the call.
const std::string& Conversacion::texto(std::string_view campo) const {
    static const std::string vacio;
    std::vector<std::string> campos = definicion().campos();
    for (size_t i = 0; i < campos.size() && i < textos_.size(); ++i)
        if (campos[i] == campo) return textos_[i];
    return vacio;
}

// Turns a line's length into seconds of reading time. With SegundosEnteros 60 units give 60 / 25 =
// 2, as the integer division drops the rest, and fewer than 25 give 0; otherwise 60 / 32.5 is
// about 1.85.
float Conversacion::cooldownTime(const std::string& t) const {
    size_t unidades = eng::utf16Length(t);
    if (definicion().lectura == conversacion::Lectura::SegundosEnteros) return float(unidades / 25);
    return float(unidades) / 32.5f;
}

void Conversacion::GenerateText() {
    const Definicion& d = definicion();
    int idioma = lang->LangIndex;
    if (!d.conTextos) {
        if (idioma == 0)
            for (std::string& t : textos_)
                t.clear();
        return;
    }
    // Without data, or without a column for this language, the slots keep what they held.
    if (!datos_) return;
    std::optional<std::vector<std::string_view>> columna = datos_->column(idioma);
    if (!columna) return;
    // Column entry i belongs to slot destinos_[i], not slot i, because slots without text in the
    // file are skipped.
    for (size_t i = 0; i < columna->size() && i < destinos_.size(); ++i)
        textos_[destinos_[i]] = (*columna)[i];
}

void Conversacion::Interaction() {
    // Closed from StartInteraction until PuedeInteractuar, so a click cannot start a second talk
    // over the first.
    if (!puedeInteractuar) {
        master->ray->NoInteraccion();
        return;
    }
    bool terminado = Terminado();
    master->ray->CrosshairRojo();
    if (!input->clickOnce) return;
    if (terminado)
        Repetir();
    else
        StartInteraction();
}

void Conversacion::Repetir() {
    if (definicion().dosNiveles()) {
        GenerateText();
        // A two-level talk may count as finished with no closing line recorded; the one of the
        // first leaf, fnl(0, 0), is then used. GenerateText has to fill the slots before this.
        if (fnlDialogo.empty()) fnlDialogo = textos_[size_t(IndicesDe(definicion()).fnl(0, 0))];
    }
    Mostrar(fnlDialogo);
}

void Conversacion::StartInteraction() {
    GenerateText();
    master->usandoCursor = true;
    Cursor::Liberar();
    master->DesactivarCamMov();
    master->DesactivarInteraccion(true);
    master->ray->CrosshairInvisible();
    // Rotation and clip are noted before the turn and Idle1 change them, as Liberar returns the
    // character to both.
    originalRotation = transform().rotation();
    originalAnimation = anim ? anim->currentClipName(0) : std::string();
    if (animarCuerpo) {
        StartRoutine(GirarCuerpo(master->transform()));
        if (anim) anim->play("Idle1");
    }
    if (animarCabeza) StartRoutine(GirarCabeza(master->MainCamera->transform()));
    puedeInteractuar = false;
    estado_ = Estado::Hablando;
    Abrir();
}

void Conversacion::Introduccion() {
    Indices i = IndicesDe(definicion());
    const std::string& linea = textos_[0];
    Mostrar(linea);
    std::vector<eng::Call> llamadas;
    std::vector<std::string> etiquetas;
    for (int k = 0; k < i.ramas; ++k) {
        llamadas.emplace_back(this, kNodos[k]);
        etiquetas.push_back(textos_[size_t(i.rsp(k))]);
    }
    Ofrecer(llamadas, etiquetas, cooldownTime(linea));
    if (animarCuerpo) HablarAnimacion();
}

// Follows an answer to the introduction. With one level that is already the leaf; with two it
// shows a second line and offers the answers that lead to row k of kHojas.
void Conversacion::Nodo(int k) {
    const Definicion& d = definicion();
    if (!d.dosNiveles()) {
        HojaSimple(k);
        return;
    }
    Indices i = IndicesDe(d);
    const std::string& linea = textos_[size_t(i.dlg(k))];
    Mostrar(linea);
    std::vector<eng::Call> llamadas;
    std::vector<std::string> etiquetas;
    for (int m = 0; m < i.ramas; ++m) {
        llamadas.emplace_back(this, kHojas[k][m]);
        etiquetas.push_back(textos_[size_t(i.rsp(k, m))]);
    }
    Ofrecer(llamadas, etiquetas, cooldownTime(linea));
    if (animarCuerpo) HablarAnimacion();
}

// Ends a two-level talk. Its fnl text becomes fnlDialogo, the line Repetir shows from then on,
// while the finished flag is set here only when hojaMarca asks for it. The controls come back when
// Liberar runs after the reading time.
void Conversacion::Hoja(int k, int m) {
    Indices i = IndicesDe(definicion());
    const std::string& linea = textos_[size_t(i.dlg(k, m))];
    Mostrar(linea);
    decisiones->decisionesState = DecisionesScript::Ocultas;
    Invoke("Liberar", cooldownTime(linea));
    if (animarCuerpo) HablarAnimacion();
    fnlDialogo = textos_[size_t(i.fnl(k, m))];
    if (definicion().hojaMarca) MarcarTerminado();
    estado_ = Estado::Cerrando;
}

// Ends a single-level talk; with three branches its line is slot 4 + k. Unlike Hoja it leaves
// fnlDialogo and the finished flag alone.
void Conversacion::HojaSimple(int k) {
    const std::string& linea = textos_[size_t(IndicesDe(definicion()).simple(k))];
    Mostrar(linea);
    if (animarCuerpo) HablarAnimacion();
    decisiones->decisionesState = DecisionesScript::Ocultas;
    Invoke("Liberar", cooldownTime(linea));
    estado_ = Estado::Cerrando;
}

void Conversacion::Liberar() {
    estado_ = Estado::Descansando;
    // After the player's death the death screen owns the cursor and the controls.
    if (!master->Muerto) {
        master->usandoCursor = false;
        Cursor::Bloquear();
        master->ActivarCamMov();
        master->ActivarInteraccion();
        master->ray->CrosshairNormal();
    }
    // A hidden character starts no routine; its turn back waits for the next conversation.
    if (gameObject().activeInHierarchy()) {
        if (animarCuerpo) {
            StartRoutine(RegresarRotacion(originalRotation));
            if (anim && !originalAnimation.empty()) anim->play(originalAnimation);
        }
        if (animarCabeza) StartRoutine(LiberarCabeza());
    }
    // Scheduled outside both conditions, so the rest period also begins for a hidden character or
    // after the player's death.
    Invoke("PuedeInteractuar", definicion().descanso);
}

void Conversacion::PuedeInteractuar() {
    puedeInteractuar = true;
    if (estado_ == Estado::Descansando) estado_ = Estado::Listo;
}

// Picks a gesture number from 1 up, as 0 is the value ResetAnimacion puts back one second later.
void Conversacion::HablarAnimacion() {
    if (!anim) return;
    anim->setInt("Talk", eng::Random::Range(1, definicion().gestos() + 1));
    Invoke("ResetAnimacion", 1.f);
}

void Conversacion::ResetAnimacion() {
    if (anim) anim->setInt("Talk", 0);
}

void Conversacion::Mostrar(const std::string& linea) const {
    dialogScript->nuevoDialogo(linea, ColorTexto.r, ColorTexto.g, ColorTexto.b, ColorTexto.a, true);
}

// Both lists need the same length, two or three: any count but 2 takes the second path, which
// reads entries 0 to 2.
void Conversacion::Ofrecer(const std::vector<eng::Call>& llamadas,
                           const std::vector<std::string>& etiquetas, float segundos) {
    if (llamadas.size() == 2)
        decisiones->Nuevas2Decisiones(llamadas[0], llamadas[1], etiquetas[0], etiquetas[1],
                                      segundos);
    else
        decisiones->Nuevas3Decisiones(llamadas[0], llamadas[1], llamadas[2], etiquetas[0],
                                      etiquetas[1], etiquetas[2], segundos);
}

// The player's position is read once, before the first wait, so the character faces where the
// player stood when the talk began, even if that changes during the turn.
eng::Routine Conversacion::GirarCuerpo(eng::Transform& direccion) {
    eng::Vec3 propio = transform().position(), destino = direccion.position();
    // Height is dropped so the body turns about the vertical only and does not tilt.
    eng::Vec3 mirar{destino.x - propio.x, 0, destino.z - propio.z};
    if (mirar.x == 0 && mirar.z == 0) co_return; // straight above or below: no heading to take
    eng::Quat inicio = transform().rotation();
    eng::Quat objetivo = eng::math::lookRotation(mirar);
    // t gains 2 per second, so the turn takes about half a second whatever the frame rate.
    for (float t = 0; t < 1; t += 2 * eng::Time::deltaTime()) {
        transform().setRotation(eng::math::nlerp(inicio, objetivo, t));
        co_await eng::NextFrame();
    }
}

eng::Routine Conversacion::GirarCabeza(eng::Transform& direccion) {
    if (!lookik) co_return;
    lookik->target = &direccion.gameObject();
    // The weight climbs by 3 per second, so the head takes about a third of a second to reach the
    // target set above.
    for (float t = 0; t < 1; t += 3 * eng::Time::deltaTime()) {
        lookik->weight = t;
        co_await eng::NextFrame();
    }
}

eng::Routine Conversacion::LiberarCabeza() {
    if (!lookik) co_return;
    // Tiempos::A lets the head go at 2 per second, about half a second from full weight; otherwise
    // it is 3, about a third.
    bool lenta = definicion().tiempos == Tiempos::A;
    float umbral = lenta ? 0.0001f : 0.f, ritmo = lenta ? 2.f : 3.f;
    while (lookik->weight > umbral) {
        lookik->weight -= ritmo * eng::Time::deltaTime();
        co_await eng::NextFrame();
    }
}

// rot is taken by value, so the coroutine keeps its own copy and a new talk that rewrites
// originalRotation does not shift its goal.
eng::Routine Conversacion::RegresarRotacion(eng::Quat rot) {
    if (definicion().tiempos == Tiempos::A) {
        // Each step starts from where the body is now, so it is back long before t ends.
        float t = 0;
        while (true) {
            transform().setRotation(eng::math::nlerp(transform().rotation(), rot, t));
            t += 0.5f * eng::Time::deltaTime();
            co_await eng::NextFrame();
            if (t >= 0.9999f) co_return;
        }
    }
    // Otherwise the blend runs from a fixed start, so the turn is even and lasts about one second.
    eng::Quat inicio = transform().rotation();
    for (float t = 0; t < 1; t += eng::Time::deltaTime()) {
        transform().setRotation(eng::math::nlerp(inicio, rot, t));
        co_await eng::NextFrame();
    }
}

// The five places of part 3, each a routine of the story that the part runs every frame in
// this order: the cemetery and its keepers, the colonial fort behind the river, the tribe and
// the grandmother, the cathedral and the missing nun, the madman. Like the parts' steps they
// react to state: an object is switched only when it is in the other state, a field written
// only when it differs, and each notice is given once, latched by its saved flag.
#include "Controllers/StoryScript.hpp"

#include "Cutscenes/CutsceneLoco.hpp"
#include "Cutscenes/CutsceneMausoleo.hpp"
#include "Cutscenes/CutscenePuenteFuerte.hpp"
#include "Cutscenes/CutsceneTribu.hpp"
#include "Cutscenes/CutsceneVieja.hpp"
#include "Cutscenes/PrimeraCutsceneCatedral.hpp"
#include "Interiores/EntradaInterioresScript.hpp"
#include "Objetos e Inventario/AbrirScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Puzzles/PortonCementerioScript.hpp"
#include "Puzzles/RepararBarcoScript.hpp"

namespace {
// The Dialogos entries the places wait for.
constexpr size_t kDondeTabaco = 16, kDondeCachaca = 17, kBarcoVisto = 9, kLlegadaTribu = 12;
} // namespace

// ---- the keys --------------------------------------------------------------------------

const std::array<StoryScript::FilaLlave, 3>& StoryScript::Llaves() {
    using S = StoryScript;
    static const std::array<FilaLlave, 3> filas = {{
        {&S::LlaveCementerio, &S::cogioLlaveCementerio, Cementerio, "LlaveCementerio"},
        {&S::LlaveFuerteColonial, &S::cogioLlaveFuerteColonial, Fuerte, "LlaveFuerteColonial"},
        {&S::LlaveTribu, &S::cogioLlaveIndigena, Tribu, "LlaveTribu"},
    }};
    return filas;
}

// A key counts when it reaches the inventory while its place's objective is still set: the flag
// and the cleared slot come in the same frame, and the slot is the latch.
void StoryScript::Llave(size_t fila) {
    const FilaLlave& f = Llaves()[fila];
    if (!(this->*f.llave)->EnInventario || !ObjetivoPuesto(f.slot)) return;
    this->*f.bandera = true;
    QuitarObjetivo(f.slot);
}

void StoryScript::AvisoUnaVez(bool& latch, const std::string& texto) {
    if (latch) return;
    Aviso(texto);
    latch = true;
}

// ---- the cemetery ----------------------------------------------------------------------

void StoryScript::CementerioArgentinos() {
    if (!abrioPortonCementerio && !portonCemen->gameObject().activeSelf()) {
        Activar(CajaDialogoLlegadaCemen, true);
        Activar(&portonCemen->gameObject(), true);
    }
    PuertaCripta();
    Cuidadores();
    if (PidioCachaca) AvisoUnaVez(AvisoBuscarCachaca, BuscCacha);
    if (PidioTabaco) AvisoUnaVez(AvisoBuscarTabaco, BuscTaba);
    if (!MauCut->terminoCutscene) Activar(&MauCut->gameObject(), true);
    Llave(LlaveDelCementerio);
    // Each may be picked up once the conversation that tells where it is has ended.
    Escribir(Cachaca->PuedeSerRecogido, Oido(kDondeCachaca));
    Escribir(Tabaco->PuedeSerRecogido, Oido(kDondeTabaco));
}

// Shut while the gate is chained. Once it is open the door is opened once per run: its own
// passage clears and sets the flag, and opening it again would re-arm a passage under way.
void StoryScript::PuertaCripta() {
    if (!abrioPortonCementerio) {
        Escribir(entradaCriptaCementerio->puedeEntrar, false);
        return;
    }
    if (criptaAbierta_) return;
    criptaAbierta_ = true;
    Escribir(entradaCriptaCementerio->puedeEntrar, true);
}

// The first keeper until he was met and has his rum, then the second until the tobacco, then
// the third. Each keeper's own hand-over hides him; the story never does.
void StoryScript::Cuidadores() {
    if (ConocioCuidador && EntregoCachaca) {
        Escribir(AbrirCajaCemen->puedeSerAbierto, true);
        Activar(&Cachaca->gameObject(), false);
    } else {
        Activar(CuidadCemen1, true);
    }
    if (!EntregoCachaca) return;
    if (!EntregoTabaco) {
        Activar(CuidadCemen2, true);
        return;
    }
    Activar(CuidadCemen3, true);
    Activar(&Tabaco->gameObject(), false);
}

// ---- the fort --------------------------------------------------------------------------

void StoryScript::FuerteColonialPortugues() {
    if (!cutFuerte->terminoCutscene) {
        Escribir(repararBarco->puedeReparar, false);
        Activar(&cutFuerte->gameObject(), true);
        return;
    }
    if (!avisoBuscaBote) {
        Aviso(BuscBarc);
        Bloqueo(PuenteFuerte, puntoBloqueoPuenteFuerte, "puntoBloqueoPuenteFuerte");
        avisoBuscaBote = true;
    }
    if (!repararBarco->puedeReparar && !reparoBote) repararBarco->puedeReparar = true;
    if (!DialogoLlegadaPuerto->activeSelf()) {
        Activar(DialogoLlegadaFuerte, true);
        Activar(DialogoVistaBarco, true);
        Activar(DialogoLlegadaPuerto, true);
    }
    if (Oido(kBarcoVisto)) AvisoUnaVez(avisoReparaBote, RepBarc);
    if (reparoBote) {
        Activar(&repararBarco->gameObject(), false);
        Activar(BarcoIdaFuerte, true);
    }
    Llave(LlaveDelFuerte);
}

// ---- the tribe -------------------------------------------------------------------------

void StoryScript::TribuIndigena() {
    if (!Oido(kLlegadaTribu)) Activar(BoxDialogoLlegadaTribu, true);
    if (tribuCut->terminoCutscene) {
        TrasLaTribu();
    } else if (!tribuCut->comenzoCutscene) {
        Activar(&tribuCut->gameObject(), true);
        Activar(BloqueadorAbuela, true);
    }
    if (RestosUlbrenteza->EnInventario) AvisoUnaVez(avisoBuscarCasaUlbrenteza, buscCasUlbr);
    Llave(LlaveDeLaTribu);
}

void StoryScript::TrasLaTribu() {
    Activar(BloqueadorAbuela, false);
    AvisoUnaVez(avisoVisitarVieja, vistAbu);
    // Shown once per run of the story, and never while it is carried or placed in the big gate.
    if (!LlaveTribu->EnInventario && !entregoLlaveTribu && !LlavePuesta(LlaveDeLaTribu)) {
        Activar(&LlaveTribu->gameObject(), true);
        entregoLlaveTribu = true;
    }
    Activar(regresoEstatuilla ? SegundoIndioGuerrero : PrimerIndioGuerrero, true);
    Restos();
}

// The grandmother stands at her hut from the tribe scene on; her remains lie there too, and
// may be taken only once her own scene has ended.
void StoryScript::Restos() {
    ObjetoScript& restos = *RestosUlbrenteza;
    if (viejaCut->terminoCutscene) {
        Activar(AbuelaZazoz, true);
        if (restos.PuedeSerRecogido) return;
        if (!restos.EnInventario) Activar(&restos.gameObject(), true);
        restos.PuedeSerRecogido = true;
        return;
    }
    Activar(&viejaCut->gameObject(), true);
    Activar(AbuelaZazoz, true);
    if (restos.gameObject().activeSelf()) return;
    restos.PuedeSerRecogido = false;
    Activar(&restos.gameObject(), true);
}

// ---- the cathedral ---------------------------------------------------------------------

void StoryScript::Catedral() {
    if (!cutCat->terminoCutscene) Activar(&cutCat->gameObject(), true);
    if (avisoHermana && !rescatoHermana) Activar(monjaHerida, true);
    DesenlaceHermana();
    if (avisoHermana) AvisoUnaVez(dioObjetivoHermana, ObjBucHer);
}

// 1 she died, 2 she was saved: the first priest gives way to the priest of the outcome (in the
// died one the nuns go with him), once per run, since the first priest is back at every load.
void StoryScript::DesenlaceHermana() {
    if (desenlaceHermana != 1 && desenlaceHermana != 2) return;
    if (PrimerSacerdote->activeSelf()) {
        if (desenlaceHermana == 1)
            for (eng::GameObject* monja : Monjas)
                Activar(monja, false);
        Activar(desenlaceHermana == 2 ? SacerdoteSobrevivio : SacerdoteMurio, true);
        Activar(PrimerSacerdote, false);
    }
    Activar(&Cuerda->gameObject(), false);
}

// ---- the madman ------------------------------------------------------------------------

void StoryScript::Loco() {
    if (entregoFoto) {
        if (!Loco2->activeSelf()) {
            Activar(Loco1, false);
            Activar(Loco2, true);
        }
        Activar(&FotoLoco->gameObject(), false);
        return;
    }
    if (!cutLoco->comenzoCutscene) Activar(&cutLoco->gameObject(), true);
    if (cutLoco->terminoCutscene && !Loco1->activeSelf()) {
        Activar(Loco1, true);
        AvisoUnaVez(dioObjetivoLoco, fotLoc);
    }
    // Until the photo is delivered the rifle stays hidden, whoever showed it.
    Activar(&Rifle->gameObject(), false);
}

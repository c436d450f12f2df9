/*
 * Runs the story as a state machine: ParteHistoria picks one of four lists of steps, and Update
 * calls that list in order each frame until a step returns false. The steps poll the player, the
 * cutscenes and the story flags, and answer by switching objects, doors, map markers and dialogue.
 * As they run frame after frame, one-time effects are guarded by a story flag, a doOnce flag or a
 * map marker. Timers and doOnce flags are shared between parts, so a change of part resets them.
 * ComenzarHistoria has to run first, once any saved fields are in place, because it prepares the
 * scene and turns Update on.
 */
#include "Controllers/StoryScript.hpp"

#include "Controllers/LangController.hpp"
#include "Cutscenes/CutsceneCiervo.hpp"
#include "Cutscenes/CutsceneLoco.hpp"
#include "Cutscenes/CutsceneMausoleo.hpp"
#include "Cutscenes/CutscenePuenteFuerte.hpp"
#include "Cutscenes/CutsceneTribu.hpp"
#include "Cutscenes/CutsceneVeterano.hpp"
#include "Cutscenes/CutsceneVieja.hpp"
#include "Cutscenes/PrimeraCutsceneCatedral.hpp"
#include "Cutscenes/PuenteRotoController.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Interiores/EntradaInterioresScript.hpp"
#include "Interiores/PuertaGrandeScript.hpp"
#include "LogrosController.hpp"
#include "Objetos e Inventario/AbrirScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/StaminaScript.hpp"
#include "Puzzles/PortonCementerioScript.hpp"
#include "Puzzles/RepararBarcoScript.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"
#include "UI/MapaInteractivoScript.hpp"
#include "UI/RegistroScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

ENG_REGISTER(StoryScript)

namespace {

// Seconds counted by timer1 before the lamp line and by timer2 between the two lines about the
// bridge.
constexpr float kSegundosLampara = 1, kSegundosPuente = 6;
// Delays handed to Programar, which schedules a line instead of counting in a timer.
constexpr float kSegundosQueFueEso = 3, kSegundosBuscarAyuda = 7;

// The story's part of the state dumps: where it stands, beside the saved fields.
const bool volcadoRegistrado = [] {
    // Adds no "story" entry when the scene has no StoryScript.
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const StoryScript* s = escena.findFirst<StoryScript>();
        if (!s) return;
        j["story"] = {{"ParteHistoria", s->ParteHistoria},
                      {"HistoriaActiva", s->HistoriaActiva},
                      {"cogioLampara", s->cogioLampara},
                      {"timer1", s->timer1},
                      {"doOnce1", s->doOnce1}};
        // The keys from here on appear when their reference is set, so a missing key means an
        // unset field, not a false value.
        if (s->SalidaTaberna)
            j["story"]["SalidaTaberna.puedeEntrar"] = s->SalidaTaberna->puedeEntrar;
        if (s->BloqueadorSalidaTaberna)
            j["story"]["BloqueadorSalidaTaberna"] = s->BloqueadorSalidaTaberna->activeSelf();
        // The places' switches a playthrough looks at: the chained gate, the crypt door, the
        // broken boat and the boat to the fort.
        if (s->portonCemen) j["story"]["portonCemen"] = s->portonCemen->gameObject().activeSelf();
        if (s->entradaCriptaCementerio)
            j["story"]["entradaCriptaCementerio.puedeEntrar"] =
                s->entradaCriptaCementerio->puedeEntrar;
        if (s->repararBarco) {
            j["story"]["repararBarco"] = s->repararBarco->gameObject().activeSelf();
            j["story"]["repararBarco.puedeReparar"] = s->repararBarco->puedeReparar;
        }
        if (s->BarcoIdaFuerte) j["story"]["BarcoIdaFuerte"] = s->BarcoIdaFuerte->activeSelf();
    });
    return true;
}();

} // namespace

// ---- reflection -------------------------------------------------------------------------

namespace {
// Ties a key of the text data to the string member it fills, so loading and language changes can
// loop over one table.
struct CampoDeTexto {
    // Also the key requested from the data file, so it has to match the file and not just the
    // member's name.
    std::string_view clave;
    std::string StoryScript::*campo;
};
// The string fields in declaration order; the data file's last key, crdstxt, is a label.
const std::array<CampoDeTexto, 33> kTextos = {{
    {"MovTxt", &StoryScript::MovTxt},
    {"CmTxt", &StoryScript::CmTxt},
    {"IntTxt", &StoryScript::IntTxt},
    {"RnJmpTxt", &StoryScript::RnJmpTxt},
    {"InvTxt", &StoryScript::InvTxt},
    {"TbTxt", &StoryScript::TbTxt},
    {"fotLoc", &StoryScript::fotLoc},
    {"ObjCasCom", &StoryScript::ObjCasCom},
    {"ObjCasUlbr", &StoryScript::ObjCasUlbr},
    {"vePortSant", &StoryScript::vePortSant},
    {"CreditosFinal1x1", &StoryScript::CreditosFinal1x1},
    {"CreditosFinal1x2", &StoryScript::CreditosFinal1x2},
    {"CreditosFinal1x3", &StoryScript::CreditosFinal1x3},
    {"CreditosFinal2x1", &StoryScript::CreditosFinal2x1},
    {"CreditosFinal2x2", &StoryScript::CreditosFinal2x2},
    {"CreditosFinal3x1", &StoryScript::CreditosFinal3x1},
    {"CreditosFinal3x2", &StoryScript::CreditosFinal3x2},
    {"ObjBucHer", &StoryScript::ObjBucHer},
    {"necesitoIluminar", &StoryScript::necesitoIluminar},
    {"ObjetivoCogerLampara", &StoryScript::ObjetivoCogerLampara},
    {"ObjetivoVePuerto", &StoryScript::ObjetivoVePuerto},
    {"queMierda", &StoryScript::queMierda},
    {"gobiernoPuente", &StoryScript::gobiernoPuente},
    {"queFueEso", &StoryScript::queFueEso},
    {"necesitoBuscarAyuda", &StoryScript::necesitoBuscarAyuda},
    {"ObjetivoVeSantAnt", &StoryScript::ObjetivoVeSantAnt},
    {"ObjetivoVeCemForTrib", &StoryScript::ObjetivoVeCemForTrib},
    {"BuscCacha", &StoryScript::BuscCacha},
    {"BuscTaba", &StoryScript::BuscTaba},
    {"BuscBarc", &StoryScript::BuscBarc},
    {"RepBarc", &StoryScript::RepBarc},
    {"vistAbu", &StoryScript::vistAbu},
    {"buscCasUlbr", &StoryScript::buscCasUlbr},
}};
// Kept out of kTextos because its target is a UI label and not a string member.
constexpr std::string_view kEtiquetaCreditos = "crdstxt";
} // namespace

// The 33 keys of kTextos followed by the credits label, 34 in all. GenerateText relies on this
// order: entry i belongs to kTextos[i] and the last to the label. Built once, on the first call.
const std::vector<std::string_view>& StoryScript::CamposDeTexto() {
    static const std::vector<std::string_view> campos = [] {
        std::vector<std::string_view> c;
        for (const CampoDeTexto& t : kTextos)
            c.push_back(t.clave);
        c.push_back(kEtiquetaCreditos);
        return c;
    }();
    return campos;
}

// Registers the fields and methods by name. Fields marked Saved go into the save file; the timers,
// the doOnce flags and HistoriaActiva are not among them, so a load does not bring them back.
void StoryScript::Reflect(eng::ClassBuilder<StoryScript>& c) {
    using S = StoryScript;
    constexpr auto Saved = eng::Saved, Opt = eng::Optional;
    // For references that Start looks up itself, so the scene need not supply them.
    constexpr uint32_t Priv = eng::Private | eng::Optional; // fetched when the story starts
    c.field("Dialogos", &S::Dialogos, Saved)
        .field("HistoriaActiva", &S::HistoriaActiva)
        .field("ParteHistoria", &S::ParteHistoria, Saved)
        .field("StartCut", &S::StartCut)
        .field("lang", &S::lang)
        .field("registro", &S::registro)
        .field("dialog", &S::dialog)
        .field("master", &S::master)
        .field("mapa", &S::mapa)
        .field("enemy", &S::enemy)
        .field("stamina", &S::stamina)
        .field("enSpawn", &S::enSpawn)
        .field("black", &S::black, Opt)
        .field("storyImages", &S::storyImages, Opt)
        .field("logros", &S::logros, Opt)
        .field("MobileTutorial_Prefab", &S::MobileTutorial_Prefab, Opt)
        .field("PlayerCanvas", &S::PlayerCanvas, Opt)
        .field("MovTxt", &S::MovTxt)
        .field("CmTxt", &S::CmTxt)
        .field("IntTxt", &S::IntTxt)
        .field("RnJmpTxt", &S::RnJmpTxt)
        .field("InvTxt", &S::InvTxt)
        .field("TbTxt", &S::TbTxt)
        .field("DondeEstaCaballo", &S::DondeEstaCaballo, Saved)
        .field("Caballo", &S::Caballo)
        .field("CaballoPos", &S::CaballoPos)
        .field("CaballoRot", &S::CaballoRot);
    // Mostly progress flags. The steps test them to know which beats are over, and saving them
    // keeps those beats from playing again after a load.
    c.field("abrioPuertaTribu", &S::abrioPuertaTribu, Saved)
        .field("abrioPortonSantoAntonio", &S::abrioPortonSantoAntonio, Saved)
        .field("rompioPuentePrincipio", &S::rompioPuentePrincipio, Saved)
        .field("abrioPortonCementerio", &S::abrioPortonCementerio, Saved)
        .field("cogioLampara", &S::cogioLampara, Saved)
        .field("primeraAparicion", &S::primeraAparicion, Saved)
        .field("llegoSantoAntonio", &S::llegoSantoAntonio, Saved)
        .field("EntroCasaVeterano", &S::EntroCasaVeterano, Saved)
        .field("HabloVeterano", &S::HabloVeterano, Saved)
        .field("ConocioCuidador", &S::ConocioCuidador, Saved)
        .field("PidioCachaca", &S::PidioCachaca, Saved)
        .field("AvisoBuscarCachaca", &S::AvisoBuscarCachaca, Saved)
        .field("EntregoCachaca", &S::EntregoCachaca, Saved)
        .field("PidioTabaco", &S::PidioTabaco, Saved)
        .field("AvisoBuscarTabaco", &S::AvisoBuscarTabaco, Saved)
        .field("EntregoTabaco", &S::EntregoTabaco, Saved)
        .field("cogioLlaveCementerio", &S::cogioLlaveCementerio, Saved)
        .field("reparoBote", &S::reparoBote, Saved)
        .field("avisoBuscaBote", &S::avisoBuscaBote, Saved)
        .field("avisoReparaBote", &S::avisoReparaBote, Saved)
        .field("cogioLlaveFuerteColonial", &S::cogioLlaveFuerteColonial, Saved)
        .field("regresoEstatuilla", &S::regresoEstatuilla, Saved)
        .field("entregoLlaveTribu", &S::entregoLlaveTribu)
        .field("avisoVisitarVieja", &S::avisoVisitarVieja, Saved)
        .field("avisoBuscarCasaUlbrenteza", &S::avisoBuscarCasaUlbrenteza, Saved)
        .field("cogioLlaveIndigena", &S::cogioLlaveIndigena, Saved)
        .field("avisoHermana", &S::avisoHermana, Saved)
        .field("dioObjetivoHermana", &S::dioObjetivoHermana, Saved)
        .field("rescatoHermana", &S::rescatoHermana, Saved)
        .field("desenlaceHermana", &S::desenlaceHermana, Saved)
        .field("entregoFoto", &S::entregoFoto, Saved)
        .field("dioObjetivoLoco", &S::dioObjetivoLoco, Saved)
        .field("avisoIrPorton", &S::avisoIrPorton, Saved)
        .field("DioObjetivoCasaComercio", &S::DioObjetivoCasaComercio, Saved)
        .field("DioObjetivoCasaUlbrenteza", &S::DioObjetivoCasaUlbrenteza, Saved)
        .field("BossFinal", &S::BossFinal);
    // Scene references for the tavern, the road and Santo Antonio. They come from the scene and
    // are not saved; the steps restore their on or off state from the flags.
    c.field("Lampara", &S::Lampara)
        .field("SalidaTaberna", &S::SalidaTaberna)
        .field("BloqueadorSalidaTaberna", &S::BloqueadorSalidaTaberna)
        .field("DonFernando", &S::DonFernando)
        .field("MusicaSaliendoVilla", &S::MusicaSaliendoVilla)
        .field("PuertoObjetivoPos", &S::PuertoObjetivoPos)
        .field("SantoAntonioObjetivoPos", &S::SantoAntonioObjetivoPos)
        .field("PerroLadrador", &S::PerroLadrador)
        .field("LadradorSound", &S::LadradorSound, Priv)
        .field("LadradorAnim", &S::LadradorAnim, Priv)
        .field("puenteRoto", &S::puenteRoto)
        .field("CiervoCut", &S::CiervoCut)
        .field("MusicaTension", &S::MusicaTension)
        .field("CiervoDolor", &S::CiervoDolor)
        .field("entradaCasaVet", &S::entradaCasaVet)
        .field("PrimerPuntoHuida", &S::PrimerPuntoHuida)
        .field("BloqCaminoSantoAntonio", &S::BloqCaminoSantoAntonio)
        .field("CaidaRocasPuerto", &S::CaidaRocasPuerto)
        .field("SpawnersComienzo", &S::SpawnersComienzo)
        .field("VetCut", &S::VetCut)
        .field("PosCementerio", &S::PosCementerio)
        .field("PosFuerte", &S::PosFuerte)
        .field("PosTribu", &S::PosTribu)
        .field("ParedesBloqueadorasSantoAntonio", &S::ParedesBloqueadorasSantoAntonio)
        .field("Revolver", &S::Revolver, Opt);
    // References for the free-roaming areas and the endings. The ones marked Opt may be left empty
    // in a scene.
    c.field("CajaDialogoLlegadaCemen", &S::CajaDialogoLlegadaCemen)
        .field("portonCemen", &S::portonCemen)
        .field("entradaCriptaCementerio", &S::entradaCriptaCementerio)
        .field("CuidadCemen1", &S::CuidadCemen1)
        .field("CuidadCemen2", &S::CuidadCemen2)
        .field("CuidadCemen3", &S::CuidadCemen3)
        .field("AbrirCajaCemen", &S::AbrirCajaCemen)
        .field("Cachaca", &S::Cachaca)
        .field("Tabaco", &S::Tabaco)
        .field("MauCut", &S::MauCut)
        .field("LlaveCementerio", &S::LlaveCementerio)
        .field("cutFuerte", &S::cutFuerte)
        .field("repararBarco", &S::repararBarco)
        .field("BarcoIdaFuerte", &S::BarcoIdaFuerte)
        .field("DialogoLlegadaPuerto", &S::DialogoLlegadaPuerto)
        .field("DialogoVistaBarco", &S::DialogoVistaBarco)
        .field("DialogoLlegadaFuerte", &S::DialogoLlegadaFuerte)
        .field("LlaveFuerteColonial", &S::LlaveFuerteColonial)
        .field("puntoBloqueoPuenteFuerte", &S::puntoBloqueoPuenteFuerte)
        .field("BoxDialogoLlegadaTribu", &S::BoxDialogoLlegadaTribu)
        .field("PrimerIndioGuerrero", &S::PrimerIndioGuerrero)
        .field("SegundoIndioGuerrero", &S::SegundoIndioGuerrero)
        .field("AbuelaZazoz", &S::AbuelaZazoz)
        .field("tribuCut", &S::tribuCut)
        .field("viejaCut", &S::viejaCut)
        .field("EstatuillaProp", &S::EstatuillaProp)
        .field("RestosUlbrenteza", &S::RestosUlbrenteza)
        .field("LlaveTribu", &S::LlaveTribu)
        .field("BloqueadorAbuela", &S::BloqueadorAbuela)
        .field("cutCat", &S::cutCat)
        .field("monjaHerida", &S::monjaHerida)
        .field("PrimerSacerdote", &S::PrimerSacerdote)
        .field("SacerdoteMurio", &S::SacerdoteMurio)
        .field("SacerdoteSobrevivio", &S::SacerdoteSobrevivio)
        .field("Monjas", &S::Monjas)
        .field("Cuerda", &S::Cuerda)
        .field("cutLoco", &S::cutLoco)
        .field("FotoLoco", &S::FotoLoco)
        .field("Rifle", &S::Rifle)
        .field("Loco1", &S::Loco1)
        .field("Loco2", &S::Loco2)
        .field("Creditos", &S::Creditos, Opt)
        .field("CreditosBoton", &S::CreditosBoton, Opt)
        .field("crdstxt", &S::crdstxt, Priv)
        .field("ImagenesFinal1", &S::ImagenesFinal1, Opt)
        .field("MusicaFinal1", &S::MusicaFinal1, Opt)
        .field("puertaFinal", &S::puertaFinal)
        .field("DialogoFinal1", &S::DialogoFinal1, Opt)
        .field("DialogoFinal2", &S::DialogoFinal2, Opt)
        .field("cutPrimerEnd", &S::cutPrimerEnd, Opt)
        .field("cutSegundoEnd", &S::cutSegundoEnd, Opt)
        .field("ImagenesFinal2", &S::ImagenesFinal2, Opt)
        .field("MusicaFinal2", &S::MusicaFinal2, Opt)
        .field("ImagenesFinal3", &S::ImagenesFinal3, Opt);
    // Texts are not saved, because GenerateText fills them again from the data in the current
    // language.
    c.field("fotLoc", &S::fotLoc)
        .field("ObjCasCom", &S::ObjCasCom)
        .field("ObjCasUlbr", &S::ObjCasUlbr)
        .field("vePortSant", &S::vePortSant)
        .field("CreditosFinal1x1", &S::CreditosFinal1x1)
        .field("CreditosFinal1x2", &S::CreditosFinal1x2)
        .field("CreditosFinal1x3", &S::CreditosFinal1x3)
        .field("CreditosFinal2x1", &S::CreditosFinal2x1)
        .field("CreditosFinal2x2", &S::CreditosFinal2x2)
        .field("CreditosFinal3x1", &S::CreditosFinal3x1)
        .field("CreditosFinal3x2", &S::CreditosFinal3x2)
        .field("ObjBucHer", &S::ObjBucHer)
        .field("necesitoIluminar", &S::necesitoIluminar)
        .field("ObjetivoCogerLampara", &S::ObjetivoCogerLampara)
        .field("ObjetivoVePuerto", &S::ObjetivoVePuerto)
        .field("queMierda", &S::queMierda)
        .field("gobiernoPuente", &S::gobiernoPuente)
        .field("queFueEso", &S::queFueEso)
        .field("necesitoBuscarAyuda", &S::necesitoBuscarAyuda)
        .field("ObjetivoVeSantAnt", &S::ObjetivoVeSantAnt)
        .field("ObjetivoVeCemForTrib", &S::ObjetivoVeCemForTrib)
        .field("BuscCacha", &S::BuscCacha)
        .field("BuscTaba", &S::BuscTaba)
        .field("BuscBarc", &S::BuscBarc)
        .field("RepBarc", &S::RepBarc)
        .field("vistAbu", &S::vistAbu)
        .field("buscCasUlbr", &S::buscCasUlbr)
        .field("dialogoProgramado", &S::dialogoProgramado)
        .field("timer1", &S::timer1)
        .field("timer2", &S::timer2)
        .field("timer3", &S::timer3)
        .field("timer4", &S::timer4)
        .field("timer5", &S::timer5)
        .field("doOnce1", &S::doOnce1)
        .field("doOnce2", &S::doOnce2)
        .field("doOnce3", &S::doOnce3)
        .field("doOnce4", &S::doOnce4)
        .field("doOnce5", &S::doOnce5);
    // Programar passes "SayDialogoProgramado" to Invoke as a string, so a new name for that method
    // must be changed in both places.
    c.method("ComenzarHistoria", &S::ComenzarHistoria)
        .method("InicializarCaballo", &S::InicializarCaballo)
        .method("GenerateText", &S::GenerateText)
        .method("SayDialogoProgramado", &S::SayDialogoProgramado)
        .method("ResetTimersBools", &S::ResetTimersBools)
        .method("MobileTutorialsCoroutine", &S::MobileTutorialsCoroutine)
        .method("Endings", &S::Endings);
}

// ---- life cycle ------------------------------------------------------------------------

void StoryScript::Awake() {
    // Taken before a load can replace Dialogos, so RellenarDialogos can later tell how many
    // entries this scene needs.
    dialogosEscena_ = Dialogos.size();
    eng::Result<TextData> leido = TextData::ForComponent(className(), CamposDeTexto());
    // On failure textos_ stays empty and GenerateText returns early, so the strings keep the
    // values they already have.
    if (!leido.ok()) {
        eng::Log::error(leido.status().message());
        return;
    }
    textos_ = std::move(leido.value());
}

void StoryScript::Start() {
    if (PerroLadrador) {
        LadradorSound = PerroLadrador->get<eng::AudioSource>();
        LadradorAnim = PerroLadrador->get<eng::Animator>();
    }
    if (CreditosBoton) crdstxt = CreditosBoton->getInChildren<eng::ui::Text>(true);
    // Comes after the lookups above, because the check reports a dog whose AudioSource or Animator
    // was not found.
    ComprobarEscena();
}

// Logs each setup problem with the object and field name and changes nothing, so the story still
// runs and one start shows the whole list.
void StoryScript::ComprobarEscena() const {
    std::string donde = "StoryScript on '" + gameObject().name() + "': field '";
    if (Dialogos.size() < size_t(MinDialogos))
        eng::Log::error(donde + "Dialogos' holds " + std::to_string(Dialogos.size()) +
                        " entries, fewer than " + std::to_string(MinDialogos));
    ComprobarCaballo(donde);
    // An empty list does not stop the first appearance; that step then leaves out the spawner and
    // does the rest.
    if (SpawnersComienzo.empty()) eng::Log::error(donde + "SpawnersComienzo' is empty");
    for (size_t i = 0; i < SpawnersComienzo.size(); ++i)
        if (!SpawnersComienzo[i])
            eng::Log::error(donde + "SpawnersComienzo' entry " + std::to_string(i) + " is empty");
    if (PerroLadrador && !LadradorSound)
        eng::Log::error(donde + "PerroLadrador': '" + PerroLadrador->name() +
                        "' has no AudioSource");
    if (PerroLadrador && !LadradorAnim)
        eng::Log::error(donde + "PerroLadrador': '" + PerroLadrador->name() + "' has no Animator");
    // The steps address map slots by fixed numbers. With too few slots ObjetivoPuesto reads the
    // missing ones as not set.
    if (mapa && mapa->Objetivos.size() < size_t(ObjetivosMinimos))
        eng::Log::error(donde + "mapa': MapaInteractivoScript.Objetivos holds " +
                        std::to_string(mapa->Objetivos.size()) + " slots, fewer than " +
                        std::to_string(ObjetivosMinimos));
    if (mapa && mapa->Bloqueos.size() < size_t(BloqueosMinimos))
        eng::Log::error(donde + "mapa': MapaInteractivoScript.Bloqueos holds " +
                        std::to_string(mapa->Bloqueos.size()) + " slots, fewer than " +
                        std::to_string(BloqueosMinimos));
}

void StoryScript::ComprobarCaballo(const std::string& donde) const {
    // Stations are pairs of position and rotation. When the lengths differ, InicializarCaballo
    // uses the shorter one.
    if (CaballoPos.size() != CaballoRot.size())
        eng::Log::error(donde + "CaballoPos' holds " + std::to_string(CaballoPos.size()) +
                        " stations and 'CaballoRot' " + std::to_string(CaballoRot.size()));
    // PlayerPoint is where the player is put when the horse's placing also moves the player.
    if (Caballo && !Caballo->transform().find("PlayerPoint"))
        eng::Log::error(donde + "Caballo': '" + Caballo->name() + "' has no child 'PlayerPoint'");
}

// ---- operations ------------------------------------------------------------------------

void StoryScript::ComenzarHistoria() {
    // Comes first, so the list has its full length before the story begins to run.
    RellenarDialogos();
    GenerateText();
    // Brings the scene in line with the part reached, since a load can enter the story at any of
    // them. An unknown number changes nothing here and is reported by Update.
    switch (ParteHistoria) {
    case 0:
    case 1:
        Activar(ParedesBloqueadorasSantoAntonio, true);
        break;
    // The deer's scene belongs to part 1, so from part 2 on the animal has to be hidden; the walls
    // stay up until part 3.
    case 2:
        Activar(ParedesBloqueadorasSantoAntonio, true);
        if (CiervoCut) Activar(CiervoCut->Ciervo, false);
        break;
    case 3:
        if (CiervoCut) Activar(CiervoCut->Ciervo, false);
        // The flag is tested first, so a missing reference is reported just when the statuette is
        // needed.
        if (regresoEstatuilla && Hay(EstatuillaProp, "EstatuillaProp"))
            Activar(EstatuillaProp, true);
        break;
    default:
        break;
    }
    OcultarLlavesPuestas();
    // False keeps the player where the loader or the opening has put them, while the horse goes to
    // its station.
    InicializarCaballo(false);
    criptaAbierta_ = false;
    // Set last: until then Update returns at once and no step sees a half-prepared scene.
    HistoriaActiva = true;
}

// Lengthens a loaded list that is shorter than the scene's: with 35 entries loaded and 40 in the
// scene, 35 to 39 are added as false. A longer list is left as it is.
void StoryScript::RellenarDialogos() {
    if (Dialogos.size() >= dialogosEscena_) return;
    eng::Log::warning("StoryScript: the loaded Dialogos holds " + std::to_string(Dialogos.size()) +
                      " entries, the scene's " + std::to_string(dialogosEscena_) +
                      "; the rest read false");
    Dialogos.resize(dialogosEscena_, false);
}

// A missing gate or an index past its list counts as a key not placed.
bool StoryScript::LlavePuesta(size_t i) const {
    return puertaFinal && i < puertaFinal->TieneLlaves.size() && puertaFinal->TieneLlaves[i];
}

void StoryScript::OcultarLlavesPuestas() {
    for (size_t i = 0; i < Llaves().size(); ++i) {
        ObjetoScript* llave = this->*Llaves()[i].llave;
        // The index into Llaves is also the index into the gate's TieneLlaves, so both must keep
        // the same order. LlavePuesta goes first, so Hay warns just about keys that have to be
        // hidden.
        if (LlavePuesta(i) && Hay(llave, Llaves()[i].campo)) Activar(&llave->gameObject(), false);
    }
}

// Puts the horse at station DondeEstaCaballo. With -1, or with a number that is no station, it is
// hidden and the player is not moved.
void StoryScript::InicializarCaballo(bool teletransportarJugador) {
    if (!Caballo) return;
    if (DondeEstaCaballo == -1) {
        Activar(Caballo, false);
        return;
    }
    // With 3 positions and 2 rotations there are 2 stations, so 0 and 1 are accepted and 2 is
    // logged and hidden.
    size_t estaciones = std::min(CaballoPos.size(), CaballoRot.size());
    if (DondeEstaCaballo < -1 || size_t(DondeEstaCaballo) >= estaciones) {
        eng::Log::error("StoryScript: DondeEstaCaballo " + std::to_string(DondeEstaCaballo) +
                        " is no station (0 to " + std::to_string(int(estaciones) - 1) +
                        "); the horse stays hidden");
        Activar(Caballo, false);
        return;
    }
    Activar(Caballo, true);
    eng::Transform& t = Caballo->transform();
    t.setPosition(CaballoPos[size_t(DondeEstaCaballo)]);
    t.setEulerAngles(CaballoRot[size_t(DondeEstaCaballo)]);
    // PlayerPoint is a child of the horse, so it is read after the horse has been placed and
    // already stands at the new station.
    if (!teletransportarJugador) return;
    eng::Transform* punto = t.find("PlayerPoint");
    if (punto && master) master->Teletransportar(*punto);
}

// Copies the current language's column into the string members and the credits label. Without
// loaded data, or without a column for the language, the old texts stay. It reads lang unchecked,
// so that reference must be set.
void StoryScript::GenerateText() {
    if (!textos_) return;
    std::optional<std::vector<std::string_view>> columna = textos_->column(lang->LangIndex);
    if (!columna) return;
    // The column follows CamposDeTexto: entries 0 to 32 are the members and entry 33, read with
    // back() below, is the label.
    for (size_t i = 0; i < kTextos.size(); ++i)
        Escribir(this->*kTextos[i].campo, std::string((*columna)[i]));
    if (crdstxt) Escribir(crdstxt->text, std::string(columna->back()));
}

// Takes no argument so that Invoke can call it by name. It reads the field when the delay ends, so
// a later Programar replaces the text of one still pending.
void StoryScript::SayDialogoProgramado() {
    dialog->nuevoDialogo(dialogoProgramado, 1, 1, 1, 1, true);
}

// The parts reuse these for different things: doOnce1 guards the lamp line in part 0 and the first
// bridge line in part 1. Without the reset the second line would be skipped.
void StoryScript::ResetTimersBools() {
    timer1 = timer2 = timer3 = timer4 = timer5 = 0;
    doOnce1 = doOnce2 = doOnce3 = doOnce4 = doOnce5 = false;
}

// ---- the routine -----------------------------------------------------------------------

const std::array<StoryScript::Parte, 4>& StoryScript::Partes() {
    using S = StoryScript;
    // The index is the value of ParteHistoria, and a step's place in its list matters: a step sees
    // what earlier ones did in the same frame, and a false result holds back those after it.
    static const std::array<Parte, 4> partes = {{
        {"the tavern",
         {&S::EsperarApertura, &S::LineaLampara, &S::MostrarDonFernando, &S::TomarLampara,
          &S::SalidaDeLaTaberna, &S::SalirDeLaTaberna}},
        {"the road to the port",
         {&S::PerroLadrando, &S::MusicaYRocas, &S::PuenteDetras, &S::EscenaDelCiervo,
          &S::TrasElCiervo, &S::PrimeraAparicionPaso, &S::CaminoSantoAntonio,
          &S::PrimeraPersecucion, &S::CerrarCasaVeterano}},
        {"Santo Antonio",
         {&S::AbrirCasaVeterano, &S::EscenaVeterano, &S::DentroCasaVeterano,
          &S::SalirCasaVeterano}},
        {"free roaming", {&S::Areas, &S::PortonAbierto, &S::AvisoPorton}},
    }};
    return partes;
}

void StoryScript::Update() {
    if (!HistoriaActiva) return;
    if (ParteHistoria < 0 || ParteHistoria > 3) {
        // insert reports true the first time a number is seen, so a bad value is logged once and
        // not on every frame.
        if (partesErroneas_.insert(ParteHistoria).second)
            eng::Log::error("StoryScript: ParteHistoria " + std::to_string(ParteHistoria) +
                            " is no story part (0 to 3); the story waits");
        return;
    }
    // The list is chosen before the loop, so when a step changes the part, the steps left in the
    // old list still run this frame. The arrival at Santo Antonio is such a case:
    // CerrarCasaVeterano shuts the door once more, and part 2 opens it on the next frame.
    for (Paso paso : Partes()[size_t(ParteHistoria)].pasos)
        if (!(this->*paso)()) return;
}

// Resets before the new part's first step runs, so that step starts with timers at 0 and its
// doOnce flags unset.
void StoryScript::Cambiar(int parte) {
    ResetTimersBools();
    ParteHistoria = parte;
}

// Part 0 --------------------------------------------------------------------------------

bool StoryScript::EsperarApertura() {
    // False until the opening has ended, which holds back the rest of part 0.
    return StartCut->CutsceneTerminada;
}

bool StoryScript::LineaLampara() {
    // Stops counting at the limit; the tests below need no more than that.
    if (timer1 < kSegundosLampara) timer1 += eng::Time::deltaTime();
    if (timer1 < kSegundosLampara || doOnce1) return true;
    // Set before the lamp is checked, so a player who picked it up within the first second gets
    // neither the line nor the objective.
    doOnce1 = true;
    if (cogioLampara) return true;
    // The spoken line gives way to a dialogue already on screen, but the objective is recorded
    // either way.
    if (!dialog->dialogText || dialog->dialogText->text.empty()) Linea(necesitoIluminar);
    Aviso(ObjetivoCogerLampara);
    MobileTutorialsCoroutine();
    return true;
}

bool StoryScript::MostrarDonFernando() {
    // In part 0, 1 is the tavern and 0 is outdoors, the value that SalirDeLaTaberna waits for.
    if (master->DondeEsta == 1) Activar(DonFernando, true);
    return true;
}

bool StoryScript::TomarLampara() {
    // A one-way switch: the flag stays true even if the lamp later leaves the inventory.
    if (!cogioLampara && Lampara->EnInventario) cogioLampara = true;
    return true;
}

bool StoryScript::SalidaDeLaTaberna() {
    // Holds the exit shut on each frame until the lamp is taken, both with the blocking object and
    // with the door's own flag.
    if (!cogioLampara) {
        Activar(BloqueadorSalidaTaberna, true);
        Abrir(SalidaTaberna, false);
        return true;
    }
    Activar(BloqueadorSalidaTaberna, false);
    // A marker already on the map means the objective was given before, so it is not announced
    // again.
    if (!ObjetivoPuesto(Puerto) && !doOnce2) {
        Aviso(ObjetivoVePuerto);
        Objetivo(Puerto, PuertoObjetivoPos, "PuertoObjetivoPos");
    }
    // Once per run of the part, and only now: later the door's own passage owns the flag.
    doOnce2 = true;
    if (!doOnce3) {
        doOnce3 = true;
        Abrir(SalidaTaberna, true);
    }
    return true;
}

bool StoryScript::SalirDeLaTaberna() {
    if (master->DondeEsta == 0) Cambiar(1);
    return true;
}

// Part 1 --------------------------------------------------------------------------------

bool StoryScript::PerroLadrando() {
    if (!LadradorSound || !LadradorAnim) return true;
    if (!LadradorSound->isPlaying()) LadradorSound->play();
    // The animator must not advance by itself, because play below sets the exact point on each
    // frame.
    Escribir(LadradorAnim->speed, 0.f);
    float largo = LadradorSound->clipLength();
    // Position as a fraction of the clip: 0.5 seconds into a 2-second bark gives 0.25. A clip of
    // length 0 gives 0 instead of a division by zero.
    float t = largo > 0 ? std::clamp(LadradorSound->time() / largo, 0.f, 1.f) : 0.f;
    if (PerroLadrador->activeInHierarchy()) LadradorAnim->play("Bark", 0, t);
    return true;
}

bool StoryScript::MusicaYRocas() {
    // Repeated on each frame of the part; Activar leaves out the call when the object is already
    // on.
    Activar(MusicaSaliendoVilla, true);
    Activar(CaidaRocasPuerto, true);
    return true;
}

bool StoryScript::PuenteDetras() {
    // Until the bridge has broken this just keeps its controller switched on, and timer2 does not
    // start.
    if (!rompioPuentePrincipio) {
        Activar(&puenteRoto->gameObject(), true);
        return true;
    }
    // timer2 starts with the break. The first line and the map block come at once, the second line
    // after 6 seconds.
    if (timer2 < kSegundosPuente) {
        timer2 += eng::Time::deltaTime();
        if (!doOnce1) {
            doOnce1 = true;
            Linea(queMierda);
            Bloqueo(PrimerPuente, &puenteRoto->gameObject(), "puenteRoto");
        }
    }
    if (timer2 >= kSegundosPuente && !doOnce2) {
        doOnce2 = true;
        Linea(gobiernoPuente);
    }
    return true;
}

bool StoryScript::EscenaDelCiervo() {
    // Keeps the encounter available until its cutscene has finished; after that the step does
    // nothing.
    if (!CiervoCut->cutsceneTerminada) Activar(&CiervoCut->gameObject(), true);
    return true;
}

bool StoryScript::TrasElCiervo() {
    // The port marker doubles as the once-only guard: the last line of the block clears it, so the
    // next frame returns here. A save made afterwards needs no extra flag in this step.
    if (!CiervoCut->cutsceneTerminada || !ObjetivoPuesto(Puerto)) return true;
    Activar(MusicaTension, true);
    Bloqueo(CaminoCiervo, &CiervoCut->gameObject(), "CiervoCut");
    Objetivo(SantoAntonio, SantoAntonioObjetivoPos, "SantoAntonioObjetivoPos");
    Aviso(ObjetivoVeSantAnt);
    QuitarObjetivo(Puerto);
    return true;
}

bool StoryScript::PrimeraAparicionPaso() {
    // Waits for the deer's cutscene, and stays quiet once the enemy has appeared or the player has
    // reached Santo Antonio.
    if (!CiervoCut->cutsceneTerminada || llegoSantoAntonio || primeraAparicion) return true;
    eng::Vec3 p = master->transform().position();
    // Both limits must be passed, x above its bound and z below its own; being past one is not
    // enough.
    if (!(p.x > PrimeraAparicionX && p.z < PrimeraAparicionZ)) return true;
    if (!SpawnersComienzo.empty()) {
        // Picks one starting spawner at random. The size is passed as the upper bound, so the draw
        // must exclude it to stay a valid index.
        eng::GameObject* spawner =
            SpawnersComienzo[size_t(eng::Random::Range(0, int(SpawnersComienzo.size())))];
        Activar(spawner, true);
    }
    CiervoDolor->play();
    Activar(CiervoCut->Ciervo, false);
    // The enemy may run and may not vanish by distance for the whole chase; LlegadaSantoAntonio
    // reverses both.
    Escribir(enemy->puedeCorrer, true);
    Escribir(enemy->PuedeDesaparecerDistancia, false);
    Programar(queFueEso, kSegundosQueFueEso);
    // Ends this step and opens PrimeraPersecucion, which comes later in the list and so can
    // already run in this frame.
    primeraAparicion = true;
    return true;
}

bool StoryScript::CaminoSantoAntonio() {
    // The opposite of the cutscene's state: the road is blocked while the scene is pending and
    // free once it has ended.
    Activar(BloqCaminoSantoAntonio, !CiervoCut->cutsceneTerminada);
    return true;
}

bool StoryScript::PrimeraPersecucion() {
    if (!primeraAparicion || llegoSantoAntonio) return true;
    // Once the player has been caught by the scare, stamina is switched off for the rest of the
    // chase; the arrival switches it on again.
    if (master->Jumpscareado && stamina->activarStamina) stamina->activarStamina = false;
    eng::Vec3 p = master->transform().position();
    if (p.x > LlegadaSantoAntonioX && p.z < LlegadaSantoAntonioZ) LlegadaSantoAntonio();
    return true;
}

// Ends the chase in one go: the enemy is sent to its flight point, the player is freed from the
// scare and part 2 begins.
void StoryScript::LlegadaSantoAntonio() {
    enemy->puedeCorrer = false;
    // The destination is set before the state changes, so the enemy does not enter it with an
    // older point.
    enemy->puntoHuida = PrimerPuntoHuida;
    enemy->EstadoAI = 2;
    master->DesaparecioEnemigo();
    master->Desjumpscarear();
    stamina->activarStamina = true;
    enemy->PuedeDesaparecerDistancia = true;
    llegoSantoAntonio = true;
    enemy->PararSonidos();
    float largo = enemy->tiempoSpawnLargo;
    // Half to one and a half times the long spawn time: with 60 the next wait lies between 30 and
    // 90.
    enSpawn->TiempoMaximo = eng::Random::Range(0.5f * largo, 1.5f * largo);
    // The same change of part as in Cambiar, done here by hand. The reset leaves dialogoProgramado
    // alone, so it does not disturb the line scheduled next.
    ResetTimersBools();
    Programar(necesitoBuscarAyuda, kSegundosBuscarAyuda);
    ParteHistoria = 2;
}

bool StoryScript::CerrarCasaVeterano() {
    // Shut on each frame of part 1, so nothing else can leave the house open before the arrival.
    Abrir(entradaCasaVet, false);
    return true;
}

// Part 2 --------------------------------------------------------------------------------

bool StoryScript::AbrirCasaVeterano() {
    // Opened once for this run of the part; repeating it each frame would overwrite a later change
    // to the door's flag.
    if (!doOnce3) {
        doOnce3 = true;
        Abrir(entradaCasaVet, true);
    }
    return true;
}

bool StoryScript::EscenaVeterano() {
    // Keeps the veteran's cutscene object on until it has finished, whether or not the player is
    // inside yet.
    if (!VetCut->terminoCutscene) Activar(&VetCut->gameObject(), true);
    return true;
}

bool StoryScript::DentroCasaVeterano() {
    // 2 is the veteran's house. After the first visit the flag lets the step go on, so the
    // objectives still arrive if the player is already outside when the cutscene ends.
    if (master->DondeEsta != 2 && !EntroCasaVeterano) return true;
    if (!EntroCasaVeterano) {
        QuitarObjetivo(SantoAntonio);
        EntroCasaVeterano = true;
    }
    // HabloVeterano is set at the end of the block below, so the three new markers are registered
    // once.
    if (!VetCut->terminoCutscene || HabloVeterano) return true;
    Aviso(ObjetivoVeCemForTrib);
    Objetivo(Cementerio, PosCementerio, "PosCementerio");
    Objetivo(Fuerte, PosFuerte, "PosFuerte");
    Objetivo(Tribu, PosTribu, "PosTribu");
    QuitarObjetivo(SantoAntonio);
    HabloVeterano = true;
    return true;
}

bool StoryScript::SalirCasaVeterano() {
    // Free roaming needs both the talk and a player back outdoors.
    if (!HabloVeterano || master->DondeEsta != 0) return true;
    ResetTimersBools();
    Activar(ParedesBloqueadorasSantoAntonio, false);
    // Spawning was held back until now; from this point the spawner may count towards its next
    // appearance.
    Escribir(enSpawn->puedeContar, true);
    QuitarObjetivo(SantoAntonio);
    // Set after the walls are down and the spawner is running. This is the last step of its list,
    // so part 3 begins on the next frame.
    ParteHistoria = 3;
    return true;
}

// Part 3 --------------------------------------------------------------------------------

bool StoryScript::Areas() {
    // The areas can be played in any order, so all five are run on each frame, and this step never
    // holds back the ones after it.
    CementerioArgentinos();
    FuerteColonialPortugues();
    TribuIndigena();
    Catedral();
    Loco();
    return true;
}

bool StoryScript::PortonAbierto() {
    // Once the gate is open the endings take over, and the false result keeps AvisoPorton from
    // announcing the gate again.
    if (!abrioPortonSantoAntonio) return true;
    QuitarObjetivo(Porton);
    Endings();
    return false;
}

bool StoryScript::AvisoPorton() {
    // All three keys are needed; with two of them nothing happens. avisoIrPorton keeps the
    // objective from being repeated.
    if (!cogioLlaveIndigena || !cogioLlaveCementerio || !cogioLlaveFuerteColonial || avisoIrPorton)
        return true;
    Aviso(vePortSant);
    Objetivo(Porton, &puertaFinal->gameObject(), "puertaFinal");
    avisoIrPorton = true;
    return true;
}

// ---- the conventions -------------------------------------------------------------------

void StoryScript::Activar(eng::GameObject* g, bool activo) {
    // Tolerates null and calls SetActive just on a real change, which is what lets steps call it
    // each frame. It compares the object's own switch, so one under a switched-off parent still
    // counts as on.
    if (g && g->activeSelf() != activo) g->SetActive(activo);
}

// Says the line at once; Programar is the delayed form.
void StoryScript::Linea(const std::string& texto) {
    dialog->nuevoDialogo(texto, 1, 1, 1, 1, true);
}

void StoryScript::Aviso(const std::string& texto) {
    // The parameter is a reference and the callers pass the text members themselves, so this
    // refresh also reaches texto. A caller that passed a copy would show the old language.
    GenerateText();
    registro->NuevoRegistro(texto, true);
}

void StoryScript::Programar(const std::string& texto, float segundos) {
    // Copied now, so a language change during the delay does not alter the line.
    dialogoProgramado = texto;
    Invoke("SayDialogoProgramado", segundos);
}

bool StoryScript::ObjetivoPuesto(int slot) const {
    // A slot beyond the list reads as not set; a negative one becomes a huge size_t and fails the
    // same test.
    return size_t(slot) < mapa->Objetivos.size() && mapa->Objetivos[size_t(slot)];
}

void StoryScript::Objetivo(int slot, eng::GameObject* marca, const char* campo) {
    // The field name is passed along so that Hay can name the empty reference; in that case no
    // marker is registered.
    if (Hay(marca, campo)) mapa->RegistrarNuevoObjetivo(slot, &marca->transform());
}

void StoryScript::Bloqueo(int slot, eng::GameObject* marca, const char* campo) {
    if (Hay(marca, campo)) mapa->RegistrarNuevoBloqueo(slot, &marca->transform());
}

void StoryScript::QuitarObjetivo(int slot) {
    // ObjetivoPuesto also checks the range, so clearing a missing or already clear slot does
    // nothing and steps may repeat it.
    if (ObjetivoPuesto(slot)) mapa->Objetivos[size_t(slot)] = false;
}

// Sets whether the door lets the player through. Unlike Activar it does not accept null, so the
// door references must be set.
void StoryScript::Abrir(EntradaInterioresScript* puerta, bool abierta) {
    Escribir(puerta->puedeEntrar, abierta);
}

bool StoryScript::Hay(const void* referencia, const char* campo) {
    if (referencia) return true;
    // The set remembers field names, so a step that runs each frame warns once per empty field
    // instead of filling the log.
    if (avisados_.insert(campo).second)
        eng::Log::warning("StoryScript on '" + gameObject().name() + "': field '" + campo +
                          "' is empty; its step is skipped");
    return false;
}

#pragma once
// The story: the one record of where the player stands (the part `ParteHistoria`, the saved
// flags, `Dialogos`, the horse's station) and the routine that advances it every frame while
// `HistoriaActiva` holds.
//
// The routine reacts to state, not to events: each part is a table of steps run in order, and
// every step is guarded by a flag or by the present state of what it switches. It activates an
// object only when that object is off and writes another component's field only when the value
// differs, so an idle frame writes nothing and a loaded game derives the same world from the
// same flags. Notices latch on story-owned state (a saved flag or a saved map slot), never on
// another component's flag; each door the story opens is opened once per run of its part, so a
// door's own passage is never re-armed.
//
// Texts come from assets/texts/StoryScript.json (read once, when the component wakes);
// `GenerateText` copies one language's column into the text fields, without reading a file.
#include "engine/core/reflect.hpp"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Controllers/TextData.hpp"

namespace eng {
class Animator;
class AudioSource;
namespace ui {
class Text;
}
} // namespace eng
class AbrirScript;
class BlackscreenScript;
class CutsceneCiervo;
class CutsceneLoco;
class CutsceneMausoleo;
class CutscenePuenteFuerte;
class CutsceneTribu;
class CutsceneVeterano;
class CutsceneVieja;
class DialogScript;
class EnemyScript;
class EnemySpawner;
class EntradaInterioresScript;
class LangController;
class LogrosController;
class MapaInteractivoScript;
class MasterPlayer;
class ObjetoScript;
class PortonCementerioScript;
class PrimeraCutsceneCatedral;
class PuenteRotoController;
class PuertaGrandeScript;
class RegistroScript;
class RepararBarcoScript;
class StaminaScript;
class StartCutsceneScript;

class StoryScript : public eng::Behaviour {
    ENG_COMPONENT(StoryScript)
public:
    /// Entries 0 to 38 are taken by conversations and story boxes.
    static constexpr int MinDialogos = 39;
    /// The Dialogos entries the conversations own, and 3, which the veteran reads and nothing
    /// sets; a story box may take none of them.
    static constexpr std::array<int, 21> EntradasReservadas = {
        0, 1, 2, 3, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 28, 29, 35, 36, 37, 38};
    static constexpr int ObjetivosMinimos = 6, BloqueosMinimos = 3;
    // World coordinates of this map (x east, z north), strict comparisons.
    static constexpr float PrimeraAparicionX = 672.5f, PrimeraAparicionZ = 1530.2f;
    static constexpr float LlegadaSantoAntonioX = 835.f, LlegadaSantoAntonioZ = 1456.f;

    // ---- core state
    std::vector<bool> Dialogos;
    bool HistoriaActiva = false;
    int ParteHistoria = 0;

    // ---- services
    StartCutsceneScript* StartCut = nullptr;
    LangController* lang = nullptr;
    RegistroScript* registro = nullptr;
    DialogScript* dialog = nullptr;
    MasterPlayer* master = nullptr;
    MapaInteractivoScript* mapa = nullptr;
    EnemyScript* enemy = nullptr;
    StaminaScript* stamina = nullptr;
    EnemySpawner* enSpawn = nullptr;
    BlackscreenScript* black = nullptr;
    eng::GameObject* storyImages = nullptr;
    LogrosController* logros = nullptr;
    eng::TemplateRef MobileTutorial_Prefab;
    eng::GameObject* PlayerCanvas = nullptr;
    std::string MovTxt, CmTxt, IntTxt, RnJmpTxt, InvTxt, TbTxt;

    // ---- horse
    int DondeEstaCaballo = -1;
    eng::GameObject* Caballo = nullptr;
    std::vector<eng::Vec3> CaballoPos, CaballoRot;

    // ---- story flags
    bool abrioPuertaTribu = false, abrioPortonSantoAntonio = false, rompioPuentePrincipio = false,
         abrioPortonCementerio = false, cogioLampara = false, primeraAparicion = false,
         llegoSantoAntonio = false, EntroCasaVeterano = false, HabloVeterano = false,
         ConocioCuidador = false, PidioCachaca = false, AvisoBuscarCachaca = false,
         EntregoCachaca = false, PidioTabaco = false, AvisoBuscarTabaco = false,
         EntregoTabaco = false, cogioLlaveCementerio = false, reparoBote = false,
         avisoBuscaBote = false, avisoReparaBote = false, cogioLlaveFuerteColonial = false,
         regresoEstatuilla = false, entregoLlaveTribu = false, avisoVisitarVieja = false,
         avisoBuscarCasaUlbrenteza = false, cogioLlaveIndigena = false, avisoHermana = false,
         dioObjetivoHermana = false, rescatoHermana = false;
    int desenlaceHermana = 0;
    bool entregoFoto = false, dioObjetivoLoco = false, avisoIrPorton = false,
         DioObjetivoCasaComercio = false, DioObjetivoCasaUlbrenteza = false, BossFinal = false;

    // ---- part 0
    ObjetoScript* Lampara = nullptr;
    EntradaInterioresScript* SalidaTaberna = nullptr;
    eng::GameObject* BloqueadorSalidaTaberna = nullptr;
    eng::GameObject* DonFernando = nullptr;
    eng::GameObject* MusicaSaliendoVilla = nullptr;
    eng::GameObject* PuertoObjetivoPos = nullptr;
    eng::GameObject* SantoAntonioObjetivoPos = nullptr;
    // ---- part 1
    eng::GameObject* PerroLadrador = nullptr;
    eng::AudioSource* LadradorSound = nullptr;
    eng::Animator* LadradorAnim = nullptr;
    PuenteRotoController* puenteRoto = nullptr;
    CutsceneCiervo* CiervoCut = nullptr;
    eng::GameObject* MusicaTension = nullptr;
    eng::AudioSource* CiervoDolor = nullptr;
    EntradaInterioresScript* entradaCasaVet = nullptr;
    eng::GameObject* PrimerPuntoHuida = nullptr;
    eng::GameObject* BloqCaminoSantoAntonio = nullptr;
    eng::GameObject* CaidaRocasPuerto = nullptr;
    std::vector<eng::GameObject*> SpawnersComienzo;
    // ---- part 2
    CutsceneVeterano* VetCut = nullptr;
    eng::GameObject *PosCementerio = nullptr, *PosFuerte = nullptr, *PosTribu = nullptr;
    eng::GameObject* ParedesBloqueadorasSantoAntonio = nullptr;
    ObjetoScript* Revolver = nullptr;
    // ---- the areas of part 3 (StoryScriptAreas.cpp): the cemetery, the fort, the tribe, the
    // cathedral and the madman, each place's references in that order
    eng::GameObject* CajaDialogoLlegadaCemen = nullptr;
    PortonCementerioScript* portonCemen = nullptr;
    EntradaInterioresScript* entradaCriptaCementerio = nullptr;
    eng::GameObject *CuidadCemen1 = nullptr, *CuidadCemen2 = nullptr, *CuidadCemen3 = nullptr;
    AbrirScript* AbrirCajaCemen = nullptr;
    ObjetoScript *Cachaca = nullptr, *Tabaco = nullptr;
    CutsceneMausoleo* MauCut = nullptr;
    ObjetoScript* LlaveCementerio = nullptr;
    CutscenePuenteFuerte* cutFuerte = nullptr;
    RepararBarcoScript* repararBarco = nullptr;
    eng::GameObject *BarcoIdaFuerte = nullptr, *DialogoLlegadaPuerto = nullptr,
                    *DialogoVistaBarco = nullptr, *DialogoLlegadaFuerte = nullptr;
    ObjetoScript* LlaveFuerteColonial = nullptr;
    eng::GameObject* puntoBloqueoPuenteFuerte = nullptr;
    eng::GameObject *BoxDialogoLlegadaTribu = nullptr, *PrimerIndioGuerrero = nullptr,
                    *SegundoIndioGuerrero = nullptr, *AbuelaZazoz = nullptr;
    CutsceneTribu* tribuCut = nullptr;
    CutsceneVieja* viejaCut = nullptr;
    eng::GameObject* EstatuillaProp = nullptr;
    ObjetoScript *RestosUlbrenteza = nullptr, *LlaveTribu = nullptr;
    eng::GameObject* BloqueadorAbuela = nullptr;
    PrimeraCutsceneCatedral* cutCat = nullptr;
    eng::GameObject *monjaHerida = nullptr, *PrimerSacerdote = nullptr, *SacerdoteMurio = nullptr,
                    *SacerdoteSobrevivio = nullptr;
    std::vector<eng::GameObject*> Monjas;
    ObjetoScript* Cuerda = nullptr;
    CutsceneLoco* cutLoco = nullptr;
    ObjetoScript *FotoLoco = nullptr, *Rifle = nullptr;
    eng::GameObject *Loco1 = nullptr, *Loco2 = nullptr;
    // ---- end of the areas' references
    // ---- the endings: objects until their components are built
    eng::GameObject *Creditos = nullptr, *CreditosBoton = nullptr;
    eng::ui::Text* crdstxt = nullptr;
    eng::GameObject *ImagenesFinal1 = nullptr, *MusicaFinal1 = nullptr;
    PuertaGrandeScript* puertaFinal = nullptr;
    eng::GameObject *DialogoFinal1 = nullptr, *DialogoFinal2 = nullptr, *cutPrimerEnd = nullptr,
                    *cutSegundoEnd = nullptr, *ImagenesFinal2 = nullptr, *MusicaFinal2 = nullptr,
                    *ImagenesFinal3 = nullptr;

    // ---- texts
    std::string fotLoc, ObjCasCom, ObjCasUlbr, vePortSant;
    std::string CreditosFinal1x1, CreditosFinal1x2, CreditosFinal1x3, CreditosFinal2x1,
        CreditosFinal2x2, CreditosFinal3x1, CreditosFinal3x2;
    std::string ObjBucHer, necesitoIluminar, ObjetivoCogerLampara, ObjetivoVePuerto, queMierda,
        gobiernoPuente, queFueEso, necesitoBuscarAyuda, ObjetivoVeSantAnt, ObjetivoVeCemForTrib,
        BuscCacha, BuscTaba, BuscBarc, RepBarc, vistAbu, buscCasUlbr;

    // ---- scratch of the running part
    std::string dialogoProgramado;
    float timer1 = 0, timer2 = 0, timer3 = 0, timer4 = 0, timer5 = 0;
    bool doOnce1 = false, doOnce2 = false, doOnce3 = false, doOnce4 = false, doOnce5 = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ComenzarHistoria();
    void InicializarCaballo(bool teletransportarJugador);
    void GenerateText();
    void SayDialogoProgramado();
    void ResetTimersBools();

    /// The area routines of part 3, run every frame of the part in this order; each derives
    /// its place's world from the flags, gives each of its notices once and sets its key's
    /// flag when the key reaches the inventory while the place's objective is still set.
    void CementerioArgentinos();
    void FuerteColonialPortugues();
    void TribuIndigena();
    void Catedral();
    void Loco();

    /// The routines of later parts of the game that the progression calls; until they are
    /// built each only counts its runs.
    enum class Pendiente { MobileTutorialsCoroutine, Endings, Cuantas };
    void MobileTutorialsCoroutine() { Contar(Pendiente::MobileTutorialsCoroutine); }
    void Endings() { Contar(Pendiente::Endings); }
    int corridas(Pendiente p) const { return corridas_[size_t(p)]; }

    /// The text fields GenerateText fills from the data file, in its key order.
    static const std::vector<std::string_view>& CamposDeTexto();

    static void Reflect(eng::ClassBuilder<StoryScript>& c);

private:
    // The map's objective slots and roadblock slots.
    enum Slot { Puerto = 0, SantoAntonio, Cementerio, Fuerte, Tribu, Porton };
    enum BloqueoSlot { PrimerPuente = 0, CaminoCiervo, PuenteFuerte };

    using Paso = bool (StoryScript::*)();
    struct Parte {
        const char* nombre;
        std::vector<Paso> pasos;
    };
    static const std::array<Parte, 4>& Partes();

    // Part 0, the tavern.
    bool EsperarApertura();
    bool LineaLampara();
    bool MostrarDonFernando();
    bool TomarLampara();
    bool SalidaDeLaTaberna();
    bool SalirDeLaTaberna();
    // Part 1, the road to the port.
    bool PerroLadrando();
    bool MusicaYRocas();
    bool PuenteDetras();
    bool EscenaDelCiervo();
    bool TrasElCiervo();
    bool PrimeraAparicionPaso();
    bool CaminoSantoAntonio();
    bool PrimeraPersecucion();
    bool CerrarCasaVeterano();
    // Part 2, Santo Antonio.
    bool AbrirCasaVeterano();
    bool EscenaVeterano();
    bool DentroCasaVeterano();
    bool SalirCasaVeterano();
    // Part 3, free roaming.
    bool Areas();
    bool PortonAbierto();
    bool AvisoPorton();
    // The areas of part 3 (StoryScriptAreas.cpp).
    /// The three keys of the big gate, in the order of its TieneLlaves.
    struct FilaLlave {
        ObjetoScript* StoryScript::*llave;
        bool StoryScript::*bandera;
        int slot;
        const char* campo;
    };
    enum FilaDeLlave { LlaveDelCementerio = 0, LlaveDelFuerte, LlaveDeLaTribu };
    static const std::array<FilaLlave, 3>& Llaves();
    void Llave(size_t fila);
    void PuertaCripta();
    void Cuidadores();
    void TrasLaTribu();
    void Restos();
    void DesenlaceHermana();
    /// Gives the notice unless its latch is set, then sets the latch.
    void AvisoUnaVez(bool& latch, const std::string& texto);
    /// Dialogos[i], false past the array's end.
    bool Oido(size_t i) const { return i < Dialogos.size() && Dialogos[i]; }

    void LlegadaSantoAntonio();
    void Cambiar(int parte);
    void Linea(const std::string& texto);
    void Aviso(const std::string& texto);
    void Programar(const std::string& texto, float segundos);
    void Objetivo(int slot, eng::GameObject* marca, const char* campo);
    void Bloqueo(int slot, eng::GameObject* marca, const char* campo);
    void QuitarObjetivo(int slot);
    bool ObjetivoPuesto(int slot) const;
    void Abrir(EntradaInterioresScript* puerta, bool abierta);
    /// False for an empty optional reference, which is logged once per field.
    bool Hay(const void* referencia, const char* campo);
    void ComprobarEscena() const;
    void ComprobarCaballo(const std::string& donde) const;
    void RellenarDialogos();
    void OcultarLlavesPuestas();
    bool LlavePuesta(size_t i) const;
    void Contar(Pendiente p) { ++corridas_[size_t(p)]; }
    /// Switches an object only when it is in the other state (an empty one is left).
    static void Activar(eng::GameObject* g, bool activo);
    template <typename T> static void Escribir(T& campo, const T& valor) {
        if (campo != valor) campo = valor;
    }

    std::optional<TextData> textos_;
    size_t dialogosEscena_ = 0;
    std::set<std::string> avisados_;
    std::set<int> partesErroneas_;
    /// The crypt door was opened in this run of the story: from then on its own passage owns
    /// its flag.
    bool criptaAbierta_ = false;
    std::array<int, size_t(Pendiente::Cuantas)> corridas_{};
};

#include "Cutscenes/StartCutsceneScript.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/PrefsManager.hpp"
#include "Cutscenes/Cutscene.hpp"
#include "Cutscenes/StoryImagesScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/app/input_script.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/unicode.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

ENG_REGISTER(StartCutsceneScript)

namespace {

// The dump's part: whether the opening has handed control back.
const bool volcadoRegistrado = [] {
    eng::StateDump::addWriter([](const eng::Scene& escena, eng::Json& j) {
        const StartCutsceneScript* s = escena.findFirst<StartCutsceneScript>();
        if (s) j["opening"] = {{"CutsceneTerminada", s->CutsceneTerminada}};
    });
    return true;
}();

/// What comes with each line from line 1 on: the two characters' "Anim" (0 leaves it), the
/// shot, a story picture and its move, a glass put down on the table, the picture sent away.
struct FilaLinea {
    int darive = 0, fernando = 0;
    const char* plano = nullptr;
    int imagen = -1, movimiento = 0;
    int vaso = -1;
    bool quitarImagen = false;
};

const FilaLinea kFilas[StartCutsceneScript::NumLineas] = {
    /* 0 */ {1, 0},
    /* 1 */ {0, 1, "StartCut5", -1, 0, 1},
    /* 2 */ {0, 0, nullptr, 0, 0},
    /* 3 */ {},
    /* 4 */ {0, 0, nullptr, 1, 2},
    /* 5 */ {},
    /* 6 */ {0, 0, nullptr, 2, 3},
    /* 7 */ {},
    /* 8 */ {0, 0, nullptr, 3, 4},
    /* 9 */ {2, 2, "StartCut6", -1, 0, 0, true},
    /* 10 */ {3, 3, "StartCut7"},
    /* 11 */ {4, 0, "StartCut8"},
    /* 12 */ {},
    /* 13 */ {0, 4, "StartCut9"},
    /* 14 */ {},
    /* 15 */ {},
    /* 16 */ {0, 5, "StartCut10"},
    /* 17 */ {5, 0},
    /* 18 */ {},
};

/// Darive speaks these lines; Fernando the others.
bool HablaDarive(int i) {
    return i == 0 || i == 9 || i == 11 || i == 12 || i >= 16;
}

std::vector<std::string> CamposDeTexto() {
    std::vector<std::string> campos;
    for (int i = 0; i < StartCutsceneScript::NumLineas; ++i)
        campos.push_back("Dialogos" + std::to_string(i));
    for (const char* c : {"Ubicacion1", "Ubicacion2", "Fecha"})
        campos.push_back(c);
    return campos;
}

/// One step of a volume ramp toward `meta`, never past it.
void Acercar(float paso, float meta) {
    float& v = eng::AudioListener::volume;
    v = paso > 0 ? std::min(v + paso, meta) : std::max(v + paso, meta);
}

} // namespace

void StartCutsceneScript::Reflect(eng::ClassBuilder<StartCutsceneScript>& c) {
    using S = StartCutsceneScript;
    c.field("CutsceneTerminada", &S::CutsceneTerminada)
        .field("master", &S::master)
        .field("lang", &S::lang)
        .field("dialog", &S::dialog)
        .field("black", &S::black)
        .field("prefs", &S::prefs)
        .field("story", &S::story)
        .field("PlayerCanvas", &S::PlayerCanvas)
        .field("SaltarBoton", &S::SaltarBoton)
        .field("ColorDarive", &S::ColorDarive)
        .field("ColorFernando", &S::ColorFernando)
        .field("TabernaObj", &S::TabernaObj)
        .field("StartSound", &S::StartSound)
        .field("Sertanejo", &S::Sertanejo)
        .field("CutCam", &S::CutCam)
        .field("CutCamAnim", &S::CutCamAnim, eng::Private | eng::Optional)
        .field("DariveEndPos", &S::DariveEndPos)
        .field("ImagenesHistoria", &S::ImagenesHistoria)
        .field("WhiskyPosHands", &S::WhiskyPosHands)
        .field("WhiskyPosMesa", &S::WhiskyPosMesa)
        .field("Whiskys", &S::Whiskys)
        .field("TaburetesOriginales", &S::TaburetesOriginales)
        .field("TaburetesProps", &S::TaburetesProps)
        .field("DariveCut", &S::DariveCut)
        .field("FernandoCut", &S::FernandoCut)
        .field("BarAnim", &S::BarAnim, eng::Private | eng::Optional)
        .field("FerAnim", &S::FerAnim, eng::Private | eng::Optional)
        .field("Dialogos", &S::Dialogos, eng::Private)
        .field("UbicacionTexto", &S::UbicacionTexto)
        .field("sertanejoMaxDistance", &S::sertanejoMaxDistance)
        .field("oldVolume", &S::oldVolume)
        .method("ComenzarCutscene", &S::ComenzarCutscene)
        .method("GenerateText", &S::GenerateText)
        .method("SaltarCutscene", &S::SaltarCutscene);
}

void StartCutsceneScript::Awake() {
    CutCamAnim = CutCam->get<eng::Animator>();
    BarAnim = DariveCut->get<eng::Animator>();
    FerAnim = FernandoCut->get<eng::Animator>();
    StartSound->ignoreListenerVolume = true;
    Dialogos.assign(30, std::string());
    // Read here, not at Start: a new game may begin in the first frame, before this Start.
    datos_ = TextData::LoadForComponent(className(), CamposDeTexto());
}

void StartCutsceneScript::Start() {
    ComprobarEscena();
}

void StartCutsceneScript::ComprobarEscena() const {
    std::string donde = "StartCutsceneScript on '" + gameObject().name() + "': field '";
    if (ImagenesHistoria.size() < 4)
        eng::Log::error(donde + "ImagenesHistoria' holds " +
                        std::to_string(ImagenesHistoria.size()) + " pictures, fewer than 4");
    if (Whiskys.size() < 2)
        eng::Log::error(donde + "Whiskys' holds " + std::to_string(Whiskys.size()) +
                        " glasses, fewer than 2");
    if (WhiskyPosHands.size() < Whiskys.size() || WhiskyPosMesa.size() < Whiskys.size())
        eng::Log::error(donde + "WhiskyPosHands' and 'WhiskyPosMesa' need an anchor per glass");
}

void StartCutsceneScript::GenerateText() {
    if (!datos_) return;
    std::vector<std::string> textos(size_t(NumLineas + 3));
    std::copy_n(Dialogos.begin(), NumLineas, textos.begin());
    textos[NumLineas] = Ubicacion1;
    textos[NumLineas + 1] = Ubicacion2;
    textos[NumLineas + 2] = Fecha;
    datos_->fill(lang->LangIndex, textos);
    std::copy_n(textos.begin(), NumLineas, Dialogos.begin());
    Ubicacion1 = textos[NumLineas];
    Ubicacion2 = textos[NumLineas + 1];
    Fecha = textos[NumLineas + 2];
}

void StartCutsceneScript::ComenzarCutscene(float OldVolume) {
    comienzos.push_back(OldVolume);
    oldVolume = OldVolume;
    CutsceneTerminada = false;
    GenerateText();
    black->Oscurecer();
    eng::AudioListener::volume = 0;
    master->DesactivarCamMov();
    master->DesactivarInteraccion(true);
    master->DeshabilitarCamara(true);
    master->HacerInvisible();
    master->puedePausar = false;
    master->puedeVerInventario = false;
    PlayerCanvas->SetActive(false);
    CutCam->SetActive(true);
    TabernaObj->SetActive(true);
    master->NuevaUbicacion(1);
    Sertanejo->setTime(30);
    prefs->AclararBrillo();
    for (eng::GameObject* t : TaburetesOriginales)
        t->SetActive(false);
    for (eng::GameObject* t : TaburetesProps)
        t->SetActive(true);
    for (eng::GameObject* w : Whiskys)
        w->SetActive(true);
    DariveCut->SetActive(true);
    FernandoCut->SetActive(true);
    for (size_t i = 0; i < Whiskys.size(); ++i)
        Vaso(int(i), WhiskyPosHands);
    StartSound->play();
    sertanejoMaxDistance = Sertanejo->maxDistance;
    StartRoutine(CutsceneCoroutine());
}

void StartCutsceneScript::Vaso(int i, const std::vector<eng::GameObject*>& anclas) {
    if (size_t(i) >= Whiskys.size() || size_t(i) >= anclas.size()) return;
    eng::Transform& vaso = Whiskys[size_t(i)]->transform();
    vaso.setParent(&anclas[size_t(i)]->transform());
    vaso.setLocalPosition(eng::Vec3(0));
    vaso.setLocalRotation(eng::Quat(1, 0, 0, 0));
}

void StartCutsceneScript::Linea(int i) {
    const eng::Color& c = HablaDarive(i) ? ColorDarive : ColorFernando;
    dialog->nuevoDialogo(Dialogos[size_t(i)], c.r, c.g, c.b, c.a, true);
}

void StartCutsceneScript::Fila(int i) {
    const FilaLinea& f = kFilas[i];
    if (f.fernando && FerAnim) FerAnim->setInt("Anim", f.fernando);
    if (f.darive && BarAnim) BarAnim->setInt("Anim", f.darive);
    Linea(i);
    if (f.plano && CutCamAnim) CutCamAnim->play(f.plano);
    if (f.vaso >= 0) Vaso(f.vaso, WhiskyPosMesa);
    if (f.imagen >= 0 && size_t(f.imagen) < ImagenesHistoria.size())
        story->NuevaImagen(ImagenesHistoria[size_t(f.imagen)], f.movimiento);
    if (f.quitarImagen) story->ImagenState = StoryImagesScript::Ocultar;
}

eng::Routine StartCutsceneScript::CutsceneCoroutine() {
    co_await eng::NextFrame();
    Cursor::Liberar();
    Sertanejo->play();
    co_await eng::Seconds(1);
    StartRoutine(PonerUbicacion());
    if (CutCamAnim) CutCamAnim->play("StartCut1");
    co_await eng::Seconds(2);
    Sertanejo->play();
    StartRoutine(DesatenuarVolumen(oldVolume));
    black->Transparente();
    co_await eng::Seconds(1);
    SaltarBoton->SetActive(true);
    if (auto* boton = SaltarBoton->get<eng::ui::Button>()) {
        boton->onClick.removeAll();
        boton->onClick.add(eng::Call(this, &StartCutsceneScript::SaltarCutscene));
    }
    if (eng::ui::EventSystem* es = eng::ui::EventSystem::current())
        es->setSelectedGameObject(SaltarBoton);
    co_await eng::Seconds(1);
    if (CutCamAnim) CutCamAnim->play("StartCut2");
    co_await eng::Seconds(2);
    if (CutCamAnim) CutCamAnim->play("StartCut3");
    co_await eng::Seconds(1.5f);
    Fila(0);
    co_await eng::Seconds(0.5f);
    Sertanejo->maxDistance = 8;
    if (CutCamAnim) CutCamAnim->play("StartCut4");
    for (int i = 1; i < NumLineas; ++i) {
        co_await cutscene::EsperarLinea(*dialog);
        Fila(i);
    }
    co_await cutscene::EsperarLinea(*dialog);

    SaltarBoton->SetActive(false);
    black->BlackState = 1;
    black->Correr();
    oldVolume = eng::AudioListener::volume;
    co_await Silenciar();
    co_await eng::Seconds(1.2f);
    Final();
    co_await Subir(oldVolume, 1);
    co_await eng::Seconds(0.2f);
    DevolverControl();
    eng::Log::info("Termino la cutscene Inicial");
}

eng::Routine StartCutsceneScript::DesatenuarVolumen(float OldVolume) {
    return Subir(OldVolume, 5);
}

eng::Routine StartCutsceneScript::Subir(float meta, float lentitud) {
    // From 0 this takes lentitud x meta x meta seconds; a target of 0 is reached at once.
    while (eng::AudioListener::volume < meta) {
        Acercar(eng::Time::deltaTime() / lentitud / meta, meta);
        co_await eng::NextFrame();
    }
}

eng::Routine StartCutsceneScript::Silenciar() {
    while (eng::AudioListener::volume > 0) {
        Acercar(-eng::Time::deltaTime(), 0);
        co_await eng::NextFrame();
    }
}

eng::Routine StartCutsceneScript::Teclear(std::string linea) {
    const float espera = 2 * dialog->velocidadEscritura;
    for (char32_t c : eng::decodeUtf8(linea)) {
        UbicacionTexto->text += eng::encodeUtf8(c);
        co_await eng::Seconds(espera);
    }
}

eng::Routine StartCutsceneScript::PonerUbicacion() {
    eng::AudioSource* sonido = dialog->textSonido;
    if (sonido) sonido->ignoreListenerVolume = true;
    UbicacionTexto->gameObject().SetActive(true);
    UbicacionTexto->text.clear();
    const std::string* lineas[3] = {&Ubicacion1, &Ubicacion2, &Fecha};
    const float pausas[3] = {0.5f, 0.5f, 3.5f};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) UbicacionTexto->text += "<br>";
        if (sonido) sonido->play();
        co_await Teclear(*lineas[k]);
        if (sonido) sonido->stop();
        co_await eng::Seconds(pausas[k]);
    }
    TerminarUbicacion();
}

void StartCutsceneScript::TerminarUbicacion() {
    UbicacionTexto->gameObject().SetActive(false);
    UbicacionTexto->text.clear();
    if (dialog->textSonido) dialog->textSonido->ignoreListenerVolume = false;
}

void StartCutsceneScript::Final() {
    master->Teletransportar(DariveEndPos->transform());
    DariveCut->SetActive(false);
    FernandoCut->SetActive(false);
    for (eng::GameObject* w : Whiskys)
        w->SetActive(false);
    for (eng::GameObject* t : TaburetesProps)
        t->SetActive(false);
    for (eng::GameObject* t : TaburetesOriginales)
        t->SetActive(true);
    Sertanejo->maxDistance = sertanejoMaxDistance;
    black->BlackState = 2;
    black->Correr();
    CutCam->SetActive(false);
    master->HabilitarCamara(true);
    master->HaceVisible();
}

void StartCutsceneScript::DevolverControl() {
    master->ActivarCamMov();
    master->ActivarInteraccion();
    master->ray->CrosshairNormal();
    Cursor::Bloquear();
    PlayerCanvas->SetActive(true);
    master->puedePausar = true;
    master->puedeVerInventario = true;
    CutsceneTerminada = true;
}

void StartCutsceneScript::SaltarCutscene() {
    eng::Log::info("Salto la Cutscene!");
    black->BlackState = 1;
    black->Correr();
    SaltarBoton->SetActive(false);
    StopAllRoutines();
    TerminarUbicacion();
    dialog->LimpiarDialogo();
    story->ImagenState = StoryImagesScript::Ocultar;
    if (sertanejoMaxDistance != 0) Sertanejo->maxDistance = sertanejoMaxDistance;
    StartRoutine(SaltarCoroutine());
}

eng::Routine StartCutsceneScript::SaltarCoroutine() {
    float meta = oldVolume == 0 ? eng::AudioListener::volume : oldVolume;
    co_await Silenciar();
    co_await eng::Seconds(1.2f);
    Final();
    Sertanejo->play();
    co_await Subir(meta, 1);
    co_await eng::Seconds(0.2f);
    DevolverControl();
}

// The story on the real main scene: ComenzarHistoria rebuilding the world from the flags, the
// horse's stations, the texts, each part's steps (a condition met gives its notice once, sets
// its objective and changes the world; unmet, nothing), the latches that keep a notice from
// coming twice, the same world derived again from saved flags on a fresh scene, and the load
// errors of the scene data.
#include "story_rig.hpp"
#include "text_check.hpp"

#include "fixtures/game/story_part.hpp"

#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/CutsceneCiervo.hpp"
#include "Cutscenes/CutsceneVeterano.hpp"
#include "Cutscenes/PuenteRotoController.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Enemy/EnemySpawner.hpp"
#include "Interiores/EntradaInterioresScript.hpp"
#include "Interiores/PuertaGrandeScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/StaminaScript.hpp"
#include "Puzzles/PortonCementerioScript.hpp"
#include "UI/DialogScript.hpp"
#include "UI/MapaInteractivoScript.hpp"
#include "UI/RegistroScript.hpp"
#include "UI/nuevoDialogoColisionStory.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/ui/text.hpp"

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using eng::LogLevel;

using Story = test::StoryRig;

// ---- ComenzarHistoria, the horse, the texts ------------------------------------------------

TEST_F(Story, ComenzarHistoriaRebuildsTheWorldOfEachPartFromItsFlags) {
    eng::GameObject& estatuilla = engine->scene()->createObject("EstatuillaProp");
    estatuilla.SetActive(false);
    // Expected world per part: the walls stand in parts 0 to 2 and the fawn is hidden in parts 2
    // and 3 alone. Part 5 belongs to no known part, yet its derivation must still run: walls down,
    // fawn shown.
    struct Caso {
        int parte;
        bool paredes, ciervo; // the walls of Santo Antonio, the fawn on the road
    } casos[] = {
        {0, true, true}, {1, true, true}, {2, true, false}, {3, false, false}, {5, false, true}};
    // Keys placed in the great door, in the order cemetery, fort, tribe. The empty list stands for
    // a door that holds no entries, which must read as nothing placed; {true, false, true} shows
    // that each slot is judged by itself.
    const std::vector<std::vector<bool>> llaves = {{}, {true, false, true}, {true, true, true}};
    for (const Caso& c : casos)
        for (bool estatuillaDevuelta : {false, true})
            for (const std::vector<bool>& puestas : llaves) {
                // Start comes before s(), so the reference taken here belongs to the scene just
                // built. With five parts, two statuette states and three key lists, this body runs
                // 30 times and no case inherits objects switched by the one before.
                Start();
                StoryScript& h = s();
                eng::GameObject& prop = engine->scene()->createObject("EstatuillaProp");
                prop.SetActive(false);
                h.EstatuillaProp = &prop;
                h.ParteHistoria = c.parte;
                h.regresoEstatuilla = estatuillaDevuelta;
                h.puertaFinal->TieneLlaves = puestas;
                SCOPED_TRACE("part " + std::to_string(c.parte) + ", statuette " +
                             std::to_string(estatuillaDevuelta) + ", keys placed " +
                             std::to_string(puestas.size()));
                // The array order has to match the slot order of TieneLlaves, because the loop
                // below compares both by the same index.
                const std::array<ObjetoScript*, 3> llavesObj = {
                    h.LlaveCementerio, h.LlaveFuerteColonial, h.LlaveTribu};
                // The keys' states are recorded first because ComenzarHistoria may hide a key but
                // must not show one. A key that was already off has to stay off even when its slot
                // is not placed.
                std::array<bool, 3> antes{};
                for (size_t i = 0; i < 3; ++i)
                    antes[i] = llavesObj[i]->gameObject().activeSelf();
                h.ComenzarHistoria();
                EXPECT_TRUE(h.HistoriaActiva);
                EXPECT_EQ(h.ParedesBloqueadorasSantoAntonio->activeSelf(), c.paredes);
                EXPECT_EQ(h.CiervoCut->Ciervo->activeSelf(), c.ciervo);
                EXPECT_EQ(prop.activeSelf(), c.parte == 3 && estatuillaDevuelta);
                // The bounds check comes before the read, so index 2 of an empty list gives false
                // instead of reading past the end.
                auto puesta = [&](size_t i) { return i < puestas.size() && puestas[i]; };
                for (size_t i = 0; i < 3; ++i) // a placed key hides; the others stay as they were
                    EXPECT_EQ(llavesObj[i]->gameObject().activeSelf(), !puesta(i) && antes[i]) << i;
                // The cases leave DondeEstaCaballo at its starting -1, which means no station, so
                // the horse stays hidden whatever the part.
                EXPECT_FALSE(h.Caballo->activeSelf());
            }
}

// Compares the names of the saved fields, read through the class's field records, with a fixed
// list. Marking another field as saved, dropping the mark from one or renaming one fails here,
// since each changes what a save file holds.
TEST(StorySaved, TheSaveFileKeepsTheThirtySevenStoryFieldsAndNoOther) {
    const std::set<std::string> esperados = {"ParteHistoria",
                                             "Dialogos",
                                             "DondeEstaCaballo",
                                             "desenlaceHermana",
                                             "cogioLampara",
                                             "EntroCasaVeterano",
                                             "cogioLlaveIndigena",
                                             "avisoHermana",
                                             "regresoEstatuilla",
                                             "rescatoHermana",
                                             "avisoReparaBote",
                                             "HabloVeterano",
                                             "AvisoBuscarCachaca",
                                             "avisoIrPorton",
                                             "primeraAparicion",
                                             "cogioLlaveFuerteColonial",
                                             "AvisoBuscarTabaco",
                                             "DioObjetivoCasaUlbrenteza",
                                             "ConocioCuidador",
                                             "EntregoCachaca",
                                             "PidioTabaco",
                                             "DioObjetivoCasaComercio",
                                             "abrioPortonCementerio",
                                             "dioObjetivoLoco",
                                             "avisoBuscarCasaUlbrenteza",
                                             "abrioPuertaTribu",
                                             "avisoVisitarVieja",
                                             "reparoBote",
                                             "PidioCachaca",
                                             "dioObjetivoHermana",
                                             "cogioLlaveCementerio",
                                             "rompioPuentePrincipio",
                                             "EntregoTabaco",
                                             "abrioPortonSantoAntonio",
                                             "avisoBuscaBote",
                                             "entregoFoto",
                                             "llegoSantoAntonio"};
    // A set drops duplicates silently, so a name typed twice in the list above would leave fewer
    // than 37 and stop the test before a misleading comparison.
    ASSERT_EQ(esperados.size(), 37u);
    std::set<std::string> guardados;
    for (const eng::FieldInfo& f : eng::classInfoOf<StoryScript>().fields)
        if (f.saved()) guardados.insert(f.name);
    EXPECT_EQ(guardados, esperados);
}

TEST_F(Story, InicializarCaballoHidesShowsAtAStationAndTeleportsThePlayer) {
    StoryScript& h = s();
    // Station 3 has known coordinates in the scene data. Passing false places the horse alone, so
    // the player must still be indoors afterwards, far from the station's x of 1205.
    h.DondeEstaCaballo = 3;
    h.InicializarCaballo(false);
    ASSERT_TRUE(h.Caballo->activeSelf());
    EXPECT_NEAR(eng::math::distance(h.Caballo->transform().position(), eng::Vec3(1205, 49, 1195)),
                0, 1e-3);
    EXPECT_NEAR(h.Caballo->transform().eulerAngles().y, 135, 1e-3);
    EXPECT_EQ(master().DondeEsta, 1) << "without the teleport the player stays in the tavern";
    EXPECT_GT(master().transform().position().x, 2300);

    // With true the player is moved as well, to the horse's child PlayerPoint. The point is read
    // after the call because it moves along with the horse.
    h.DondeEstaCaballo = 5;
    h.InicializarCaballo(true);
    eng::Vec3 punto = h.Caballo->transform().find("PlayerPoint")->position();
    EXPECT_NEAR(eng::math::distance(master().transform().position(), punto), 0, 1e-3);

    // -1 is the normal value for no horse and hides it without being a damaged station.
    h.DondeEstaCaballo = -1;
    h.InicializarCaballo(false);
    EXPECT_FALSE(h.Caballo->activeSelf());

    // A damaged save: no such station. The horse hides and the value stays for the record.
    for (int roto : {7, -2}) {
        // The horse is first shown at valid station 2. Otherwise it would still be hidden from the
        // step before, and the check after the bad value would pass without proving anything.
        h.DondeEstaCaballo = 2;
        h.InicializarCaballo(false);
        h.DondeEstaCaballo = roto;
        h.InicializarCaballo(true);
        EXPECT_FALSE(h.Caballo->activeSelf()) << roto;
        EXPECT_EQ(h.DondeEstaCaballo, roto);
        // The expected text contains the bad number, so 7 and -2 are counted apart and each must
        // be logged exactly once.
        EXPECT_EQ(count(LogLevel::Error, "DondeEstaCaballo " + std::to_string(roto)), 1);
    }
}

TEST_F(Story, GenerateTextFillsTheFieldsOfTheLanguageAndLeavesThemForAnUnknownIndex) {
    // Each row names a text field through a pointer to member, so one loop can read different
    // fields as h.*f.campo and compare them in two languages.
    struct Fila {
        std::string StoryScript::*campo;
        const char* es; // nullptr: our own wording, pinned by the data check alone
        const char* en;
    } filas[] = {
        {&StoryScript::ObjetivoVePuerto, "Ve al puerto", "Go to the port."},
        {&StoryScript::queMierda, "¡¿Que Mierda?!", "What the hell?!"},
        {&StoryScript::vePortSant, "Abre el porton de Santo Antonio y ve a casa",
         "Open the gate of Santo Antonio and go home"},
        {&StoryScript::necesitoIluminar,
         "Seria bueno llevar algo para iluminar el camino al puerto...",
         "It would be nice to bring something to light the way to the port..."},
        {&StoryScript::buscCasUlbr, "(Opcional) Encuentra la casa original del Ulbrenteza",
         "(Optional) Find the original house of the Ulbrenteza"},
        {&StoryScript::CreditosFinal2x1, "Final Bueno", "Good Ending"},
        {&StoryScript::CreditosFinal1x3, nullptr,
         "Thank you very much for playing this game, many thanks to all my friends who helped me "
         "in the arduous task of developing this game, many thanks to all the people credited in "
         "the 'Information' menu. Again, many thanks to the player for playing 'Ulbrenteza'."},
        {&StoryScript::MovTxt,
         "<b>Movimiento:</b> Presionando el stick izquierdo podras mover a Radaza",
         "<b>Movement:</b> Pressing the left stick allows you to move Radaza"},
        {&StoryScript::TbTxt,
         "<b>Caracteristicas:</b> el boton con la mochila sirve para abrir tu inventario, mapa, y "
         "registro",
         "<b>Features:</b> The backpack button opens your inventory, map, and log"},
    };
    step();
    StoryScript& h = s();
    // Index 0 is Spanish. GenerateText copies the texts of the current language into the fields,
    // so changing LangIndex has no effect on them until it is called again.
    h.lang->LangIndex = 0;
    h.GenerateText();
    for (const Fila& f : filas)
        if (f.es) {
            EXPECT_EQ(h.*f.campo, f.es);
        }
    // The order matters: 1 fills the fields with English, then 12 and -1, which name no language,
    // must leave that English standing. Emptied fields or a return to Spanish would fail the
    // comparison.
    for (int idioma : {1, 12, -1}) {
        h.lang->LangIndex = idioma;
        h.GenerateText();
        for (const Fila& f : filas)
            EXPECT_EQ(h.*f.campo, f.en) << "language " << idioma;
    }
    // Every text field is filled in every language.
    for (int idioma = 0; idioma < 10; ++idioma) {
        // Goes through indices 0 to 9 and samples fields that the table above does not compare, so
        // a field left unfilled in a single language shows up with its index.
        h.lang->LangIndex = idioma;
        h.GenerateText();
        for (const std::string* t :
             {&h.fotLoc, &h.ObjBucHer, &h.gobiernoPuente, &h.RepBarc, &h.CreditosFinal1x2,
              &h.CreditosFinal2x2, &h.CreditosFinal3x2, &h.CreditosFinal3x1, &h.CmTxt, &h.InvTxt})
            EXPECT_FALSE(t->empty()) << idioma;
    }
}

// The story's file in full: every text field present, each row complete, translated and marked
// up like the Spanish; the epilogues three to five paragraphs in every language, the hints each
// led by its bold label.
TEST(StoryTexts, EveryTextFieldIsWrittenInTenLanguagesWithTheSpanishMarkup) {
    namespace fs = std::filesystem;
    const fs::path archivo = TextData::Folder(ULB_SOURCE_DIR) / "StoryScript.json";
    // CamposDeTexto supplies the keys the file must hold, so a successful read already proves that
    // no text field lacks its row.
    eng::Result<TextData> leido = TextData::Read(archivo, StoryScript::CamposDeTexto());
    ASSERT_TRUE(leido.ok()) << leido.status().message();
    const TextData& datos = leido.value();
    std::vector<std::string> hallazgos;
    for (const std::string& clave : datos.keys()) {
        textos::Texto fila;
        // Gathers one key's wording in the ten languages, so that the row check can hold each
        // translation against the Spanish in slot 0.
        for (int idioma = 0; idioma < textos::NumIdiomas; ++idioma)
            fila[size_t(idioma)] = *datos.text(clave, idioma);
        // Findings are collected instead of asserted one at a time, so a single run lists the
        // faults of the whole file with their keys.
        for (std::string& h : test::RevisarFila("StoryScript.json: key '" + clave + "'", fila))
            hallazgos.push_back(std::move(h));
    }
    // Counts separators plus one: "a<br><br>b" gives 2 and a text without a separator gives 1. The
    // search resumes one character after the last hit, so three breaks in a row hold two
    // overlapping separators and count as two.
    auto parrafos = [](std::string_view t) {
        size_t n = 1;
        for (size_t i = t.find("<br><br>"); i != std::string_view::npos;
             i = t.find("<br><br>", i + 1))
            ++n;
        return n;
    };
    for (const char* epilogo : {"CreditosFinal1x2", "CreditosFinal2x2", "CreditosFinal3x2"}) {
        // The count is taken on the Spanish text at index 0, which is the pattern the row check
        // above compares the other languages with.
        size_t n = parrafos(*datos.text(epilogo, 0));
        EXPECT_TRUE(n >= 3 && n <= 5) << epilogo << ": " << n << " paragraphs";
    }
    // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
    // hint begins with its bold label, without scanning the rest of the text.
    for (const char* pista : {"MovTxt", "CmTxt", "IntTxt", "RnJmpTxt", "InvTxt", "TbTxt"})
        for (int idioma = 0; idioma < textos::NumIdiomas; ++idioma)
            EXPECT_EQ(datos.text(pista, idioma)->rfind("<b>", 0), 0u) << pista << " " << idioma;
    std::string todos;
    for (const std::string& h : hallazgos)
        todos += h + "\n";
    EXPECT_TRUE(hallazgos.empty()) << todos;
}

// The delayed call goes by method name and carries no text. SayDialogoProgramado reads
// dialogoProgramado when it fires, so a line written during the wait replaces the earlier one.
TEST_F(Story, AScheduledLineSaysWhatItHoldsWhenItRuns) {
    step();
    s().dialogoProgramado = "primero";
    s().Invoke("SayDialogoProgramado", 1);
    s().dialogoProgramado = "después";
    // The extra tenth of a second carries the clock clearly past the delay of 1 s, so the result
    // does not hang on frame rounding.
    seconds(1.1f);
    EXPECT_EQ(caja(), "después");
}

// Damages a copy of the real file in several ways and reads it back. The error has to name the
// file when it is absent or no JSON, and the key when a row is missing or short.
TEST_F(Story, AMissingOrDamagedTextFileNamesFileAndKey) {
    namespace fs = std::filesystem;
    fs::path real = TextData::Folder(ULB_SOURCE_DIR) / "StoryScript.json";
    std::ifstream in(real);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string texto = ss.str();
    // The damaged contents are made from the real text, so each case differs from a good file in
    // one respect. Removing one wording together with its comma leaves valid JSON whose row is one
    // language short, and the message must name that row's key, crdstxt.
    struct Caso {
        const char* que;
        std::string contenido; // empty: no file
        const char* mensaje;
    } casos[] = {
        {"no file", "", "StoryScript.json"},
        {"a key missing", std::regex_replace(texto, std::regex("\"queMierda\""), "\"queMierdaa\""),
         "queMierda"},
        {"a language missing",
         std::regex_replace(texto, std::regex(",\\s*\"메뉴로 돌아가기\""), ""), "crdstxt"},
        {"not JSON", "{ \"fotLoc\": [", "StoryScript.json"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        fs::path carpeta = dir / "textos";
        fs::create_directories(carpeta);
        fs::path archivo = carpeta / "StoryScript.json";
        // Clears what the previous case wrote. Without this, a case meant to have no file could
        // read a leftover one.
        fs::remove(archivo);
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // on disk before Read opens the file.
        if (!c.contenido.empty()) std::ofstream(archivo) << c.contenido;
        eng::Result<TextData> leido = TextData::Read(archivo, StoryScript::CamposDeTexto());
        ASSERT_FALSE(leido.ok());
        EXPECT_NE(leido.status().message().find(c.mensaje), std::string::npos)
            << leido.status().message();
    }
    // The undamaged file passes with the same keys, which ties the failures above to the damage
    // done and not to the list of fields.
    EXPECT_TRUE(TextData::Read(real, StoryScript::CamposDeTexto()).ok());
}

// Checks the scene data before a single frame runs, since the story later switches these objects
// on and relies on finding them off.
TEST_F(Story, TheStorysObjectsStartInTheStateTheStoryExpects) {
    StoryScript& h = s();
    for (eng::GameObject* g :
         {h.ParedesBloqueadorasSantoAntonio, h.BloqCaminoSantoAntonio, h.MusicaSaliendoVilla,
          h.CaidaRocasPuerto, h.MusicaTension, h.Caballo, &h.VetCut->gameObject(),
          h.CajaDialogoLlegadaCemen, h.DialogoLlegadaPuerto, h.DialogoVistaBarco,
          h.DialogoLlegadaFuerte, h.BoxDialogoLlegadaTribu, h.DialogoFinal1, h.DialogoFinal2,
          h.BloqueadorSalidaTaberna})
        EXPECT_FALSE(g->activeSelf()) << g->name();
    for (eng::GameObject* g : h.SpawnersComienzo)
        EXPECT_FALSE(g->activeSelf()) << g->name();
    // The dog is an exception among the story's objects: it is on from the start and the story
    // drives its sound and animation in part 1.
    EXPECT_TRUE(h.PerroLadrador->activeSelf());
    // A new game has no horse station, which is why ComenzarHistoria hides the horse unless a flag
    // or a save says otherwise.
    EXPECT_EQ(h.DondeEstaCaballo, -1);
    // The fawn goes off in the frame of the first appearance, while its cry plays on.
    EXPECT_FALSE(h.CiervoDolor->transform().isChildOf(h.CiervoCut->Ciervo->transform()));
    // Being detached from the fawn, the cry does not follow it, so it has to be placed close by to
    // seem to come from it.
    EXPECT_LT(eng::math::distance(h.CiervoDolor->transform().position(),
                                  h.CiervoCut->Ciervo->transform().position()),
              3);
    ASSERT_NE(h.PerroLadrador->get<eng::Animator>(), nullptr);
    EXPECT_NE(h.PerroLadrador->get<eng::Animator>()->controllerData(), nullptr);
    // The story boxes take their own Dialogos entries, each once.
    std::set<int> entradas;
    // Seven boxes go in and seven distinct numbers must come out. Two boxes sharing an entry would
    // shrink the set, and showing one would then mark the other as seen.
    for (eng::GameObject* g :
         {h.CajaDialogoLlegadaCemen, h.DialogoLlegadaPuerto, h.DialogoLlegadaFuerte,
          h.DialogoFinal1, h.DialogoFinal2, h.DialogoVistaBarco, h.BoxDialogoLlegadaTribu})
        entradas.insert(g->get<nuevoDialogoColisionStory>()->dialogoID);
    EXPECT_EQ(entradas, (std::set<int>{4, 5, 6, 7, 8, 9, 12}));
    // The valid indices are therefore 0 to 38; the load checks further down use 39 as the first
    // value outside.
    EXPECT_EQ(h.Dialogos.size(), 39u);
}

// ---- part 0 ------------------------------------------------------------------------------------

TEST_F(Story, TheTavernWaitsForTheOpeningThenAsksForTheLampAfterASecond) {
    step();
    s().ParteHistoria = 0;
    s().ComenzarHistoria();
    // 120 frames are far longer than the wait for the lamp line. With timer1 still at 0
    // afterwards, the timer is shown to be held back by the opening and not merely short of its
    // limit.
    step(120);
    EXPECT_EQ(avisos(), 0) << "the opening is still on";
    EXPECT_EQ(s().timer1, 0);
    s().StartCut->CutsceneTerminada = true;
    // The 30 frames here and the 31 below add up to 61, just past one second. The first half
    // proves the silence before the limit and the second the notice after it.
    step(30);
    EXPECT_EQ(avisos(), 0);
    EXPECT_EQ(caja(), "");
    step(31);
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(caja(), s().necesitoIluminar);
    // corridas counts how often a pending routine was started, so a repeated start shows up even
    // when the screen looks the same.
    EXPECT_EQ(s().corridas(StoryScript::Pendiente::MobileTutorialsCoroutine), 1);
    EXPECT_TRUE(s().BloqueadorSalidaTaberna->activeSelf());
    EXPECT_FALSE(s().SalidaTaberna->puedeEntrar) << "the exit is shut until the lamp";
    // The condition, a second passed without the lamp, still holds during these frames. The count
    // stays at 1 only if the notice is latched.
    step(120);
    EXPECT_EQ(avisos(), 1);
}

TEST_F(Story, TheLampLineGoesOnlyIntoAnEmptyBoxAndTakingTheLampFirstSkipsItAll) {
    // Besides the setup, each case gives what must follow: whether the lamp line is in the box,
    // how many notices came and how often the hints started. A busy box loses the line but keeps
    // notice and hints; an early lamp cancels the lamp step as a whole.
    struct Caso {
        const char* que;
        bool cajaOcupada, lamparaAntes;
        bool linea;
        int avisos, pistas;
    } casos[] = {{"empty box", false, false, true, 1, 1},
                 {"busy box", true, false, false, 1, 1},
                 {"lamp taken first", false, true, false, 1, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Start();
        nuevaPartida();
        if (c.cajaOcupada) s().dialog->nuevoDialogo("Otra cosa", 1, 1, 1, 1, true);
        // The lamp is taken at frame 20, before the second is up. With the 50 frames that follow,
        // the total of 70 would have set off the lamp step in the other two cases.
        step(20);
        if (c.lamparaAntes) s().Lampara->EnInventario = true;
        step(50);
        EXPECT_EQ(caja() == s().necesitoIluminar, c.linea);
        EXPECT_EQ(s().corridas(StoryScript::Pendiente::MobileTutorialsCoroutine), c.pistas);
        // The lamp-first case gives only the port's notice.
        EXPECT_EQ(avisos(), c.avisos);
        // Counting alone cannot tell the two notices apart, as each case gives one. The log shows
        // which it was, since the port objective is written when the lamp is taken.
        EXPECT_EQ(registro().RegistroContenido.find(s().ObjetivoVePuerto) != std::string::npos,
                  c.lamparaAntes);
    }
}

TEST_F(Story, TheLampOpensTheExitOnceAndTheDoorsOwnPassageIsNeverReArmed) {
    nuevaPartida();
    // Lets the lamp notice come first, so that taking the lamp must raise the count from 1 to 2.
    step(70);
    ASSERT_EQ(avisos(), 1);
    s().Lampara->EnInventario = true;
    step();
    EXPECT_TRUE(s().cogioLampara);
    EXPECT_FALSE(s().BloqueadorSalidaTaberna->activeSelf());
    EXPECT_TRUE(s().SalidaTaberna->puedeEntrar);
    EXPECT_EQ(avisos(), 2);
    // Slot 0 marks the port on the map; it stays set until the deer scene in part 1 replaces it
    // with slot 1.
    EXPECT_TRUE(mapa().Objetivos[0]);
    // The passage through the door clears its flag for 3 s; the story leaves it alone.
    s().SalidaTaberna->puedeEntrar = false;
    // Waits out the whole passage. If the story set puedeEntrar in each frame while the lamp is
    // held, the door could be used again in the middle of its own passage.
    seconds(3);
    EXPECT_FALSE(s().SalidaTaberna->puedeEntrar);
    EXPECT_EQ(avisos(), 2);
    s().SalidaTaberna->puedeEntrar = true;
    // Dropping the lamp does not shut the exit again.
    s().Lampara->EnInventario = false;
    // cogioLampara, and not the inventory, decides from here on, so losing the lamp can neither
    // shut the exit nor give the notice again.
    step(60);
    EXPECT_TRUE(s().cogioLampara);
    EXPECT_FALSE(s().BloqueadorSalidaTaberna->activeSelf());
    EXPECT_EQ(avisos(), 2);
    // Outdoors: part 1, with fresh timers.
    master().DondeEsta = 0;
    step();
    EXPECT_EQ(s().ParteHistoria, 1);
    // Parts share timer1 and the doOnce latches. Left over from part 0, they would make steps of
    // part 1 come early or not at all.
    EXPECT_EQ(s().timer1, 0);
    EXPECT_FALSE(s().doOnce1 || s().doOnce2 || s().doOnce3);
}

// Reads the flag on both sides of the tavern door as the scene data sets it; the passage itself is
// not played here.
TEST_F(Story, TheTavernDoorsNeverSave) {
    for (const char* puerta : {"door1.in", "door1.out"})
        EXPECT_FALSE(find<EntradaInterioresScript>(puerta)->GUARDAR) << puerta;
}

TEST_F(Story, TimersStandStillWhileTimeIsStopped) {
    nuevaPartida();
    // Stops the timer about halfway, so that both running on and being reset would show in the
    // comparison with antes.
    step(30);
    float antes = s().timer1;
    eng::Time::setTimeScale(0);
    step(120);
    EXPECT_EQ(s().timer1, antes);
    EXPECT_EQ(avisos(), 0);
    // The time scale belongs to eng::Time and not to the scene, so it is put back before going on.
    // The 40 frames then add to the earlier 30 and pass the second, which shows that the timer
    // resumed where it stood.
    eng::Time::setTimeScale(1);
    step(40);
    EXPECT_EQ(avisos(), 1);
}

// ---- part 1 ------------------------------------------------------------------------------------

TEST_F(Story, TheRoadOutSwitchesItsObjectsAndKeepsTheVeteransDoorShut) {
    enParte(1);
    StoryScript& h = s();
    // One frame is enough: these switches depend on the part alone and wait for no flag or timer.
    step();
    EXPECT_TRUE(h.MusicaSaliendoVilla->activeSelf());
    EXPECT_TRUE(h.CaidaRocasPuerto->activeSelf());
    EXPECT_TRUE(h.puenteRoto->gameObject().activeSelf());
    EXPECT_TRUE(h.CiervoCut->gameObject().activeSelf());
    EXPECT_TRUE(h.BloqCaminoSantoAntonio->activeSelf());
    EXPECT_FALSE(h.entradaCasaVet->puedeEntrar);
    EXPECT_TRUE(h.LadradorSound->isPlaying());
    // Speed 0 keeps the animator from advancing by itself. The story sets the position in Bark
    // from the sound, so the clip cannot drift away from what is heard.
    EXPECT_EQ(h.LadradorAnim->speed, 0);
    EXPECT_TRUE(h.LadradorAnim->isInState("Bark"));
    EXPECT_FALSE(h.MusicaTension->activeSelf());
    // The dog's head follows its bark, frame by frame.
    step(30);
    float largo = h.LadradorSound->clipLength();
    // The length divides the playback time below, so a clip that failed to load stops the test
    // here instead of giving a meaningless ratio.
    ASSERT_GT(largo, 0);
    // Both sides are fractions of a whole, so half the bark heard means half the clip shown, even
    // though sound and clip differ in length. The tolerance leaves room for the frame in which the
    // two are read.
    EXPECT_NEAR(h.LadradorAnim->normalizedTime(), h.LadradorSound->time() / largo, 0.02f);
}

TEST_F(Story, TheBridgeLinesComeAtOnceAndSixSecondsLater) {
    enParte(1);
    // The part alone says nothing; the line waits for the flag of the broken bridge, not for time.
    step(10);
    EXPECT_EQ(caja(), "");
    s().rompioPuentePrincipio = true;
    step();
    EXPECT_EQ(caja(), s().queMierda);
    EXPECT_TRUE(mapa().Bloqueos[0]);
    // 5.9 s and then 0.2 s bracket the six-second mark: the second line must be missing at 5.9 and
    // present by 6.1.
    seconds(5.9f);
    EXPECT_NE(caja(), s().gobiernoPuente);
    seconds(0.2f);
    EXPECT_EQ(caja(), s().gobiernoPuente);
}

TEST_F(Story, TheDeerSceneOpensTheRoadToSantoAntonioOnce) {
    enParte(1);
    StoryScript& h = s();
    // Part 0 normally sets this slot when the lamp is taken. The test starts later, so it is set
    // by hand to make its clearing visible.
    mapa().Objetivos[0] = true;
    step(5);
    EXPECT_EQ(avisos(), 0);
    h.CiervoCut->cutsceneTerminada = true;
    step();
    EXPECT_EQ(avisos(), 1);
    EXPECT_TRUE(h.MusicaTension->activeSelf());
    EXPECT_FALSE(h.BloqCaminoSantoAntonio->activeSelf());
    EXPECT_TRUE(mapa().Bloqueos[1]);
    EXPECT_TRUE(mapa().Objetivos[1]);
    EXPECT_FALSE(mapa().Objetivos[0]);
    // cutsceneTerminada stays true all this time, so a single notice shows that the step is
    // latched and does not follow the flag frame by frame.
    step(120);
    EXPECT_EQ(avisos(), 1);
}

TEST_F(Story, TheFirstAppearanceAndTheArrivalKeepToTheirStrictThresholds) {
    // The limits are strict: the appearance needs x above 672.5 and z below 1530.2. Each pair of
    // rows puts one coordinate exactly on its limit, where nothing may happen, then a tenth inside
    // it. The last point fails on both.
    struct Caso {
        float x, z;
        bool aparece = false;
    } aparicion[] = {
        {672.5f, 1500}, {672.6f, 1500, true}, {700, 1530.2f}, {700, 1530.1f, true}, {650, 1545}};
    for (const Caso& c : aparicion) {
        SCOPED_TRACE("appearance at " + std::to_string(c.x) + ", " + std::to_string(c.z));
        Start();
        enParte(1);
        s().CiervoCut->cutsceneTerminada = true;
        ir(c.x, c.z);
        step();
        EXPECT_EQ(s().primeraAparicion, c.aparece);
        if (!c.aparece) continue;
        // Of the ambush points, which all start off, exactly one may come on, however many the
        // list holds.
        int activos = 0;
        for (eng::GameObject* g : s().SpawnersComienzo)
            activos += g->activeSelf();
        EXPECT_EQ(activos, 1);
        EXPECT_FALSE(s().CiervoCut->Ciervo->activeSelf());
        EXPECT_TRUE(s().CiervoDolor->isPlaying());
        // For the chase the creature may run and may not vanish with distance; the arrival turns
        // both settings round again.
        EXPECT_TRUE(s().enemy->puedeCorrer);
        EXPECT_FALSE(s().enemy->PuedeDesaparecerDistancia);
        // The line follows the appearance by about three seconds, so the test waits slightly
        // longer before reading the box.
        seconds(3.1f);
        EXPECT_EQ(caja(), s().queFueEso);
    }
    // The arrival needs x above 835 and z below 1456, again strictly. At x 835 the story must
    // remain in part 1, and at 835.1 it moves on to part 2 in the same frame.
    Caso llegada[] = {{835, 1400}, {835.1f, 1400, true}, {850, 1456}, {850, 1455.9f, true}};
    for (const Caso& c : llegada) {
        SCOPED_TRACE("arrival at " + std::to_string(c.x) + ", " + std::to_string(c.z));
        Start();
        enParte(1);
        s().CiervoCut->cutsceneTerminada = true;
        // These points also lie inside the area of the first appearance, so it is marked as done
        // to leave the arrival as the one step under test.
        s().primeraAparicion = true;
        ir(c.x, c.z);
        step();
        EXPECT_EQ(s().llegoSantoAntonio, c.aparece);
        EXPECT_EQ(s().ParteHistoria, c.aparece ? 2 : 1);
    }
}

TEST_F(Story, TheFirstDeerAppearanceNeedsTheDeerScene) {
    enParte(1);
    // The position meets both limits of the appearance; what is lacking is the end of the deer
    // scene. Being in the right place must therefore not be enough.
    ir(700, 1500);
    step(10);
    EXPECT_FALSE(s().primeraAparicion);
    EXPECT_TRUE(s().BloqCaminoSantoAntonio->activeSelf());
}

TEST_F(Story, AScareOnTheChaseStopsTheStaminaDrainUntilTheArrival) {
    enParte(1);
    StoryScript& h = s();
    h.CiervoCut->cutsceneTerminada = true;
    h.primeraAparicion = true;
    h.stamina->activarStamina = true;
    ir(700, 1500);
    // The scare lasts a single frame. The drain has to stay off after the flag falls, which shows
    // that the story keeps the effect until the arrival and does not mirror the flag.
    master().Jumpscareado = true;
    step();
    EXPECT_FALSE(h.stamina->activarStamina);
    master().Jumpscareado = false;
    step(5);
    EXPECT_FALSE(h.stamina->activarStamina);
    h.enemy->tiempoSpawnLargo = 90; // the creature sets it when it first starts
    const float largo = h.enemy->tiempoSpawnLargo;
    // This point is past both arrival limits, 880 above 835 and 1420 below 1456, so one frame ends
    // the chase and gives the drain back.
    ir(880, 1420);
    step();
    EXPECT_TRUE(h.stamina->activarStamina);
    // The creature is sent away: state 2 goes together with a point to flee to, and the running
    // and vanishing settings return to what they were outside the chase.
    EXPECT_EQ(h.enemy->EstadoAI, 2);
    EXPECT_EQ(h.enemy->puntoHuida, h.PrimerPuntoHuida);
    EXPECT_FALSE(h.enemy->puedeCorrer);
    EXPECT_TRUE(h.enemy->PuedeDesaparecerDistancia);
    // The next spawn delay is drawn around the long one. With 90 set above, the result must lie
    // between 45 and 135.
    EXPECT_GE(h.enSpawn->TiempoMaximo, 0.5f * largo);
    EXPECT_LE(h.enSpawn->TiempoMaximo, 1.5f * largo);
    EXPECT_EQ(h.ParteHistoria, 2);
    EXPECT_FALSE(h.entradaCasaVet->puedeEntrar) << "shut in the frame of the change too";
    // The line asking for help is due seven seconds after the arrival and outlives the change of
    // part.
    seconds(7.1f);
    EXPECT_EQ(caja(), h.necesitoBuscarAyuda);
}

TEST_F(Story, TheSpawnDelayAfterTheChaseSpansHalfToOneAndAHalfLongDelays) {
    float menor = 1e9f, mayor = 0;
    enParte(1);
    s().enemy->tiempoSpawnLargo = 90; // the creature sets it when it first starts
    s().CiervoCut->cutsceneTerminada = true;
    ir(880, 1420);
    for (int vez = 0; vez < 60; ++vez) { // the arrival again and again, each drawing anew
        // Going back to part 1 and clearing the arrival makes the same position trigger it anew in
        // the next frame. The appearance stays marked, so it does not run in between.
        s().ParteHistoria = 1;
        s().primeraAparicion = true;
        s().llegoSantoAntonio = false;
        step();
        ASSERT_EQ(s().ParteHistoria, 2);
        menor = std::min(menor, s().enSpawn->TiempoMaximo);
        mayor = std::max(mayor, s().enSpawn->TiempoMaximo);
    }
    const float largo = s().enemy->tiempoSpawnLargo;
    // With a long delay of 90, the draws must stay within 45 and 135 and also reach below 72 and
    // above 108. A fixed delay or a narrow spread passes the first pair and fails the second. If
    // the draws are even, 60 of them miss one end with a chance of 0.7 to the power of 60, about 5
    // in ten billion.
    EXPECT_GE(menor, 0.5f * largo);
    EXPECT_LE(mayor, 1.5f * largo);
    EXPECT_LT(menor, 0.8f * largo);
    EXPECT_GT(mayor, 1.2f * largo);
}

// ---- parts 2 and 3 -----------------------------------------------------------------------------

TEST_F(Story, TheVeteransHouseCountsOnceEnteredAndPartTwoEndsOutdoors) {
    enParte(2);
    StoryScript& h = s();
    // Set by hand, as the deer scene that normally sets it was skipped; entering the house must
    // clear it.
    mapa().Objetivos[1] = true;
    step();
    EXPECT_TRUE(h.entradaCasaVet->puedeEntrar);
    EXPECT_TRUE(h.VetCut->gameObject().activeSelf());
    // The door's passage clears its flag; the story does not re-arm it.
    h.entradaCasaVet->puedeEntrar = false;
    step(5);
    EXPECT_FALSE(h.entradaCasaVet->puedeEntrar);
    // DondeEsta 2 is the veteran's house and 0 is outdoors. The story learns of the visit from
    // this value, not from the door.
    master().DondeEsta = 2;
    step();
    EXPECT_TRUE(h.EntroCasaVeterano);
    EXPECT_FALSE(mapa().Objetivos[1]);
    master().DondeEsta = 0;
    // A visit without hearing the veteran out counts as entered, but it gives no notice and does
    // not end the part.
    step(5);
    EXPECT_TRUE(h.EntroCasaVeterano) << "kept after leaving";
    EXPECT_EQ(h.ParteHistoria, 2);
    EXPECT_EQ(avisos(), 0);
    h.VetCut->terminoCutscene = true;
    master().DondeEsta = 2;
    step();
    EXPECT_EQ(avisos(), 1);
    EXPECT_TRUE(h.HabloVeterano);
    // The talk opens three objectives at once, slots 2 to 4; slot 5 is kept for the gate and comes
    // with the third key.
    for (int slot : {2, 3, 4})
        EXPECT_TRUE(mapa().Objetivos[size_t(slot)]) << slot;
    // The talk is over but the player is still inside. The part may change only outdoors, so
    // waiting indoors must not move it on.
    step(30);
    EXPECT_EQ(h.ParteHistoria, 2) << "part 2 ends outdoors";
    master().DondeEsta = 0;
    step();
    EXPECT_EQ(h.ParteHistoria, 3);
    EXPECT_FALSE(h.ParedesBloqueadorasSantoAntonio->activeSelf());
    // From part 3 on the spawner's clock runs, which lets the creature appear without a scripted
    // scene.
    EXPECT_TRUE(h.enSpawn->puedeContar);
    EXPECT_EQ(avisos(), 1);
}

TEST_F(Story, TheGateNoticeComesOnceWithTheThreeKeysThenEndingsRuns) {
    enParte(3);
    StoryScript& h = s();
    // Two of the three keys are held, which must give nothing: the notice asks for all of them
    // together.
    h.cogioLlaveCementerio = h.cogioLlaveFuerteColonial = true;
    step(3);
    EXPECT_EQ(avisos(), 0);
    EXPECT_TRUE(h.portonCemen->gameObject().activeSelf()) << "the areas run in part 3";
    h.cogioLlaveIndigena = true;
    // The language changes right before the step that gives the notice. A text kept from an
    // earlier GenerateText would still be in the old language, so the log shows when the wording
    // is fetched.
    h.lang->LangIndex = 0;
    step();
    EXPECT_EQ(avisos(), 1);
    EXPECT_NE(registro().RegistroContenido.find("Abre el porton de Santo Antonio"),
              std::string::npos)
        << "the notice is in the language of the moment";
    EXPECT_TRUE(h.avisoIrPorton);
    EXPECT_TRUE(mapa().Objetivos[5]);
    step(10);
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(h.corridas(StoryScript::Pendiente::Endings), 0);
    h.abrioPortonSantoAntonio = true;
    // Endings has no latch: once the gate is open it is started in each frame, so four frames give
    // exactly four runs. The objective in slot 5 is cleared as well.
    step(4);
    EXPECT_FALSE(mapa().Objetivos[5]);
    EXPECT_EQ(h.corridas(StoryScript::Pendiente::Endings), 4);
}

TEST_F(Story, APartOutsideZeroToThreeDoesNothingAndSaysSoOnce) {
    enParte(3);
    s().ParteHistoria = 7;
    // Ten frames meet the same unknown part and the log holds one error, so the report is latched
    // and does not flood the log.
    step(10);
    EXPECT_FALSE(s().portonCemen->gameObject().activeSelf()) << "no area ran";
    EXPECT_EQ(count(LogLevel::Error, "ParteHistoria 7"), 1);
}

// ---- idle frames and the same world again ------------------------------------------------------

/// What the story's world looks like: the objects it switches, the doors, the map and the log.
eng::Json Mundo(StoryScript& h) {
    // Objects are keyed by id, not by pointer or order, so that snapshots taken from two different
    // scenes can be compared directly.
    eng::Json j;
    for (eng::GameObject* g :
         {h.BloqueadorSalidaTaberna, h.DonFernando, h.MusicaSaliendoVilla, h.CaidaRocasPuerto,
          &h.puenteRoto->gameObject(), &h.CiervoCut->gameObject(), h.CiervoCut->Ciervo,
          h.MusicaTension, h.BloqCaminoSantoAntonio, &h.VetCut->gameObject(),
          h.ParedesBloqueadorasSantoAntonio, h.Caballo})
        j["activos"][g->id()] = g->activeSelf();
    for (eng::GameObject* g : h.SpawnersComienzo)
        j["activos"][g->id()] = g->activeSelf();
    j["puertas"] = {h.SalidaTaberna->puedeEntrar, h.entradaCasaVet->puedeEntrar};
    // Map and log are included because a step that wrongly ran twice may leave the objects as they
    // were and still add a second entry to the log.
    j["objetivos"] = h.mapa->Objetivos;
    j["bloqueos"] = h.mapa->Bloqueos;
    j["registro"] = h.registro->RegistroContenido;
    j["parte"] = h.ParteHistoria;
    return j;
}

// Reference context for writing alone: a reference becomes the id of its object. Nothing is read
// back through it, so resolve has no object to find and returns null.
struct SoloIds : eng::RefContext {
    eng::GameObject* resolve(const std::string&) override { return nullptr; }
    std::string idOf(const eng::GameObject& g) const override { return g.id(); }
};

/// Every saved field of the scene, as the save file holds it.
eng::Json Guardado(eng::Scene& escena) {
    SoloIds ids;
    eng::Json j;
    for (eng::GameObject* g : escena.allObjects())
        if (g->saved())
            for (auto& c : g->components())
                for (const eng::FieldInfo& f : c->classInfo().fields)
                    if (f.saved()) j[g->id()][c->className()][f.name] = f.write(*c, ids);
    return j;
}

TEST_F(Story, IdleFramesWriteNothing) {
    for (int parte : {0, 1, 2, 3}) {
        SCOPED_TRACE(parte);
        Start();
        enParte(parte);
        // With the lamp in hand, part 0 settles in the first frames. Without it the notice is due
        // after a second, close to the end of the 60 frames run here, and the world would rightly
        // change between the two snapshots.
        if (parte == 0) s().Lampara->EnInventario = true;
        // Gives the steps that run on entering a part time to finish, so that the frames compared
        // afterwards are truly idle.
        step(30);
        eng::Json antes = Mundo(s()), guardado = Guardado(*engine->scene());
        step(30);
        EXPECT_EQ(Mundo(s()), antes);
        // The second comparison covers the saved fields of the whole scene, so a write to an
        // object that Mundo does not list is caught too.
        EXPECT_EQ(Guardado(*engine->scene()), guardado);
    }
}

TEST_F(Story, TheSameFlagsDeriveTheSameWorldOnAFreshScene) {
    // A milestone is a name and a function that sets its flags on story and player. The functions
    // capture nothing, which lets them be stored as plain function pointers.
    struct Hito {
        const char* que;
        void (*preparar)(StoryScript&, MasterPlayer&);
    } hitos[] = {
        {"part 1, the bridge broken and the deer met",
         [](StoryScript& h, MasterPlayer& m) {
             h.rompioPuentePrincipio = true;
             h.CiervoCut->cutsceneTerminada = true;
             m.DondeEsta = 0;
         }},
        {"part 2, the veteran heard",
         [](StoryScript& h, MasterPlayer& m) {
             h.VetCut->terminoCutscene = true;
             m.DondeEsta = 2;
         }},
        {"part 3, the keys held",
         [](StoryScript& h, MasterPlayer&) {
             h.cogioLlaveCementerio = h.cogioLlaveFuerteColonial = h.cogioLlaveIndigena = true;
         }},
    };
    // Runs in step with the table: the first milestone belongs to part 1, the second to part 2 and
    // the third to part 3.
    int parte = 1;
    for (const Hito& hito : hitos) {
        SCOPED_TRACE(hito.que);
        Start();
        enParte(parte);
        // Sets the objective the player would bring along: slot 0 in part 1 and slot 1 in part 2.
        // In part 3 the value is false, because both have been cleared by then.
        mapa().Objetivos[size_t(parte == 1 ? 0 : 1)] = parte < 3;
        hito.preparar(s(), master());
        ir(500, 1545); // on the harbour road, short of the chase
        // Lets the flags take effect before saving, so the saved world is one that the steps have
        // already changed.
        step(2);
        ASSERT_TRUE(eng::SaveFiles().saveMarked(*engine->scene(), "partida.es3").ok());
        // Where the player is gets carried over by hand, because the veteran's step depends on
        // being in his house and must meet the same condition on the fresh scene.
        int dondeEsta = master().DondeEsta;
        eng::Json mundo = Mundo(s());

        Start();
        step();
        ASSERT_TRUE(eng::SaveFiles().loadMarked(*engine->scene(), "partida.es3").ok());
        master().DondeEsta = dondeEsta;
        ir(500, 1545);
        s().StartCut->CutsceneTerminada = false; // never saved
        // Loading restores flags, not the switched objects. ComenzarHistoria and the frames after
        // it have to rebuild those from the flags, and that is what the comparison judges.
        s().ComenzarHistoria();
        step(2);
        eng::Json otra = Mundo(s());
        if (parte == 1) { // the bridge's first line comes again after a load: its timers are new
            EXPECT_EQ(caja(), s().queMierda);
        }
        // The tension music plays once, when the deer scene has just ended; what part 1 switched
        // on its way (the road's music and rocks, the ambush point the first appearance drew) is
        // not derived again in the parts after it.
        otra["activos"]["story.music_tension"] = mundo["activos"]["story.music_tension"];
        // The values named above are copied over so that the comparison ignores them. In part 1
        // the road's music, the rocks and the ambush point are not copied, since that part derives
        // them itself and they must match.
        if (parte > 1)
            for (const char* id : {"story.music_village", "story.music_tension",
                                   "story.falling_rocks", "spawnersComienzo"})
                otra["activos"][id] = mundo["activos"][id];
        EXPECT_EQ(otra, mundo);
        ++parte;
    }
}

// ---- mends of loaded data and the load errors --------------------------------------------------

TEST_F(Story, ShortLoadedArraysArePaddedOrReadAsNotPlaced) {
    step();
    StoryScript& h = s();
    // Ten entries, all true, make the padding visible: index 9 must keep its true and index 38
    // must be a new false. The warning reports the length as it was loaded, 10.
    h.Dialogos.assign(10, true);
    // A single slot places the first key and says nothing of the others. The fort's key at index 1
    // is past the end and must count as not placed, so it stays visible.
    h.puertaFinal->TieneLlaves = {true};
    h.ComenzarHistoria();
    ASSERT_EQ(h.Dialogos.size(), 39u);
    EXPECT_TRUE(h.Dialogos[9]);
    EXPECT_FALSE(h.Dialogos[38]);
    EXPECT_EQ(count(LogLevel::Warning, "Dialogos holds 10 entries"), 1);
    EXPECT_FALSE(h.LlaveCementerio->gameObject().activeSelf());
    EXPECT_TRUE(h.LlaveFuerteColonial->gameObject().activeSelf());
}

TEST_F(Story, BadSceneDataIsReportedWithObjectAndFieldWhenTheStoryStarts) {
    // Each case spoils one thing in a good scene and gives the message that must name the object
    // and field concerned, so that whoever edits the scene can find the spot.
    struct Caso {
        const char* que;
        void (*estropear)(eng::Scene&, StoryScript&);
        const char* mensaje;
    } casos[] = {
        {"short Dialogos", [](eng::Scene&, StoryScript& h) { h.Dialogos.resize(38); },
         "field 'Dialogos' holds 38 entries, fewer than 39"},
        {"stations of unequal lengths",
         [](eng::Scene&, StoryScript& h) { h.CaballoRot.pop_back(); },
         "field 'CaballoPos' holds 7 stations and 'CaballoRot' 6"},
        {"horse without its point",
         [](eng::Scene&, StoryScript& h) {
             // Renaming the child is enough, because the point is looked up by name; the object
             // itself is still there.
             h.Caballo->transform().find("PlayerPoint")->gameObject().setName("Otro");
         },
         "field 'Caballo': 'Caballo' has no child 'PlayerPoint'"},
        {"no ambush points", [](eng::Scene&, StoryScript& h) { h.SpawnersComienzo.clear(); },
         "field 'SpawnersComienzo' is empty"},
        {"an empty ambush point",
         [](eng::Scene&, StoryScript& h) { h.SpawnersComienzo.push_back(nullptr); },
         "field 'SpawnersComienzo' entry 1 is empty"},
        {"dog without sound",
         [](eng::Scene& e, StoryScript& h) {
             // The replacement dog gets an Animator and no sound, so the sound is the one part
             // missing. The next case does the reverse.
             h.PerroLadrador = &e.createObject("PerroMudo");
             h.PerroLadrador->addComponent<eng::Animator>();
         },
         "field 'PerroLadrador': 'PerroMudo' has no AudioSource"},
        {"dog without animator",
         [](eng::Scene& e, StoryScript& h) {
             h.PerroLadrador = &e.createObject("PerroQuieto");
             h.PerroLadrador->addComponent<eng::AudioSource>();
         },
         "field 'PerroLadrador': 'PerroQuieto' has no Animator"},
        {"map under six objectives",
         [](eng::Scene&, StoryScript& h) { h.mapa->Objetivos.resize(5); },
         "MapaInteractivoScript.Objetivos holds 5 slots, fewer than 6"},
        {"map under three roadblocks",
         [](eng::Scene&, StoryScript& h) { h.mapa->Bloqueos.resize(2); },
         "MapaInteractivoScript.Bloqueos holds 2 slots, fewer than 3"},
        {"a box past Dialogos",
         [](eng::Scene& e, StoryScript&) {
             // Entries run from 0 to 38, so 39 is the first number outside, the value a count
             // taken for an index would give.
             e.findById("story.box_boat_sighting")->get<nuevoDialogoColisionStory>()->dialogoID =
                 39;
         },
         "'DialogoVistaBarco': field 'dialogoID': 39 lies outside StoryScript.Dialogos"},
        {"a box on the veteran's entry",
         [](eng::Scene& e, StoryScript&) {
             // 3 lies within the array, so a range check alone would accept it. It is refused
             // because that entry belongs to the veteran, and a box using it would mark his talk
             // as seen.
             e.findById("story.box_port_arrival")->get<nuevoDialogoColisionStory>()->dialogoID = 3;
         },
         "field 'dialogoID': 3 is the veteran's entry"},
        {"a box on a conversation's entry",
         [](eng::Scene& e, StoryScript&) {
             e.findById("story.box_fort_arrival")->get<nuevoDialogoColisionStory>()->dialogoID = 17;
         },
         "field 'dialogoID': 17 is a conversation's own entry"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Start();
        // Drops what was logged while the scene was being built, so the count below covers the
        // frame after the damage.
        lines.clear();
        eng::Scene& escena = *engine->scene();
        // These boxes are off in the scene, and an object that is off does not start. They are
        // switched on before the damage so that their own checks run in the same frame as the
        // story's.
        for (const char* caja :
             {"story.box_boat_sighting", "story.box_port_arrival", "story.box_fort_arrival"})
            escena.findById(caja)->SetActive(true);
        c.estropear(escena, s());
        // The checks run when the components start, in this first frame, which is why the damage
        // has to be done before it.
        step();
        EXPECT_EQ(count(LogLevel::Error, c.mensaje), 1);
    }
    // And the scene as it is reports nothing.
    Start();
    // The counterpart of the cases above: checks that also complained about good data would pass
    // all of those and fail here.
    lines.clear();
    step(2);
    EXPECT_EQ(count(LogLevel::Error, "StoryScript"), 0);
    EXPECT_EQ(count(LogLevel::Error, "nuevoDialogoColisionStory"), 0);
}

TEST_F(Story, AnEmptyOptionalReferenceSkipsItsStepAndIsLoggedOnce) {
    enParte(3);
    // With all three keys placed, ComenzarHistoria has to hide each of them and so has to use the
    // reference emptied on the next line.
    s().puertaFinal->TieneLlaves = {true, true, true};
    s().LlaveCementerio = nullptr;
    s().ComenzarHistoria();
    // The second call meets the same empty field. The warning count of 1 shows that it is reported
    // once and not at each rebuild.
    s().ComenzarHistoria();
    EXPECT_EQ(count(LogLevel::Warning, "field 'LlaveCementerio' is empty"), 1);
    // The tribe's key comes after the missing one. Its being hidden shows that the empty reference
    // skips its own step without ending the work on the rest.
    EXPECT_FALSE(s().LlaveTribu->gameObject().activeSelf());
}

} // namespace

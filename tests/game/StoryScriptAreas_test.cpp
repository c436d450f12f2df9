// The five places of part 3 on the real main scene: what each derives from the flags (the
// keepers by the three cemetery flags, the fort held back until its bridge scene, the tribe's
// key shown once, the remains, the priests by the nun's outcome, the madman and his rifle), the
// key table, each notice once by its latch, and the same world derived again from the saved
// flags on a fresh scene.
#include "story_rig.hpp"

#include "Cutscenes/CutsceneLoco.hpp"
#include "Cutscenes/CutsceneMausoleo.hpp"
#include "Cutscenes/CutscenePuenteFuerte.hpp"
#include "Cutscenes/CutsceneTribu.hpp"
#include "Cutscenes/CutsceneVieja.hpp"
#include "Cutscenes/PrimeraCutsceneCatedral.hpp"
#include "Interiores/EntradaInterioresScript.hpp"
#include "Interiores/PuertaGrandeScript.hpp"
#include "Objetos e Inventario/AbrirScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Puzzles/PortonCementerioScript.hpp"
#include "Puzzles/RepararBarcoScript.hpp"

#include "engine/app/input_script.hpp"
#include "engine/persist/save_file.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the story script on the real main scene in part 3 and checks what each place makes of the
// story's flags. The tests write flags and fields directly, step some frames, then read which
// objects are on, which fields changed and how many notices were given. otraVez builds a new scene
// between table rows, so nothing latched in one row reaches the next, and the script is fetched
// again through s() after it. The last test takes a snapshot with MundoAreas, saves, loads into a
// new scene and expects an equal snapshot.
class Areas : public test::StoryRig {
protected:
    void SetUp() override {
        StoryRig::SetUp();
        enParte(3);
    }
    /// A fresh scene in part 3.
    void otraVez() {
        Start();
        enParte(3);
    }
    static bool activo(eng::GameObject* g) { return g->activeSelf(); }
    // Lets the checks take a script as readily as an object. Like the overload above, it reads the
    // object's own switch and ignores whether a parent is off.
    static bool activo(eng::Component* c) { return c->gameObject().activeSelf(); }
    /// The log holds `texto` as often as `veces`.
    int enRegistro(const std::string& texto) {
        const std::string& t = registro().RegistroContenido;
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa". An empty text would match at each position, so a notice's text
        // must not be empty.
        for (size_t i = t.find(texto); i != std::string::npos; i = t.find(texto, i + 1))
            ++n;
        return n;
    }
};

// ---- the scene as the story finds it ----------------------------------------------------------

TEST_F(Areas, ThePlacesObjectsStartAsTheStoryExpects) {
    // SetUp has already entered part 3, which switches some of these objects, so the scene is
    // built again without it to see the bare scene data.
    Start(); // before the story's first frame
    StoryScript& h = s();
    for (eng::GameObject* g : {&h.portonCemen->gameObject(),
                               h.CuidadCemen1,
                               h.CuidadCemen2,
                               h.CuidadCemen3,
                               &h.MauCut->gameObject(),
                               &h.cutFuerte->gameObject(),
                               h.BarcoIdaFuerte,
                               h.PrimerIndioGuerrero,
                               h.SegundoIndioGuerrero,
                               h.AbuelaZazoz,
                               &h.tribuCut->gameObject(),
                               &h.viejaCut->gameObject(),
                               h.EstatuillaProp,
                               &h.LlaveTribu->gameObject(),
                               &h.RestosUlbrenteza->gameObject(),
                               &h.cutCat->gameObject(),
                               h.monjaHerida,
                               h.SacerdoteMurio,
                               h.SacerdoteSobrevivio,
                               &h.cutLoco->gameObject(),
                               h.Loco1,
                               h.Loco2,
                               &h.Rifle->gameObject()})
        EXPECT_FALSE(g->activeSelf()) << g->id();
    for (eng::GameObject* g :
         {h.PrimerSacerdote, &h.repararBarco->gameObject(), &h.FotoLoco->gameObject(),
          &h.Cachaca->gameObject(), &h.Tabaco->gameObject(), h.BloqueadorAbuela,
          &h.LlaveCementerio->gameObject(), &h.LlaveFuerteColonial->gameObject()})
        EXPECT_TRUE(g->activeSelf()) << g->id();
    // Asserted, not just expected: the loop below would pass without checking anything if the list
    // were empty.
    ASSERT_EQ(h.Monjas.size(), 3u);
    for (eng::GameObject* g : h.Monjas)
        EXPECT_TRUE(g->activeSelf()) << g->id();
    EXPECT_FALSE(h.AbrirCajaCemen->puedeSerAbierto) << "the story unlocks the crypt box";
    EXPECT_EQ(h.AbrirCajaCemen->ObjetoParaAbrir, nullptr) << "no key item opens it";
    EXPECT_FALSE(h.Cachaca->PuedeSerRecogido);
    EXPECT_FALSE(h.Tabaco->PuedeSerRecogido);
    // The element type is spelled out because the pointers have different script types, from which
    // a bare braced list could not deduce a common one.
    for (eng::Component* c : std::vector<eng::Component*>{h.MauCut, h.cutFuerte, h.tribuCut,
                                                          h.viejaCut, h.cutCat, h.cutLoco})
        EXPECT_TRUE(c->gameObject().saved()) << c->gameObject().id() << ": its flags are saved";
}

// ---- the cemetery -----------------------------------------------------------------------------

TEST_F(Areas, TheKeeperStandsByTheThreeCemeteryFlagsAndTheStoryNeverHidesOne) {
    // All eight combinations of the flags. The first keeper stands unless he is known and the rum
    // is delivered; the second needs the rum delivered and the tobacco not; the third needs both.
    // With rum and tobacco delivered but the keeper not known, {false, true, true}, the first and
    // third stand together.
    struct Caso {
        bool conocio, cachaca, tabaco;
        bool k1, k2, k3;
    } casos[] = {
        {false, false, false, true, false, false}, {true, false, false, true, false, false},
        {false, true, false, true, true, false},   {true, true, false, false, true, false},
        {false, true, true, true, false, true},    {true, true, true, false, false, true},
        {false, false, true, true, false, false},  {true, false, true, true, false, false},
    };
    StoryScript& h = s();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.conocio) + std::to_string(c.cachaca) +
                     std::to_string(c.tabaco));
        // The story only ever shows keepers, so one left standing by the previous row would spoil
        // this one. The rum, the tobacco and the box are put back for the same reason, since all
        // rows share one scene.
        for (eng::GameObject* g : {h.CuidadCemen1, h.CuidadCemen2, h.CuidadCemen3})
            g->SetActive(false);
        h.Cachaca->gameObject().SetActive(true);
        h.Tabaco->gameObject().SetActive(true);
        h.AbrirCajaCemen->puedeSerAbierto = false;
        h.ConocioCuidador = c.conocio;
        h.EntregoCachaca = c.cachaca;
        h.EntregoTabaco = c.tabaco;
        step();
        EXPECT_EQ(activo(h.CuidadCemen1), c.k1);
        EXPECT_EQ(activo(h.CuidadCemen2), c.k2);
        EXPECT_EQ(activo(h.CuidadCemen3), c.k3);
        // The box and the rum depend on the same pair, the keeper known and the rum delivered. The
        // tobacco goes by another pair, rum and tobacco delivered, whether or not the keeper is
        // known.
        const bool ambas = c.conocio && c.cachaca;
        EXPECT_EQ(h.AbrirCajaCemen->puedeSerAbierto, ambas) << "the crypt box";
        EXPECT_EQ(activo(h.Cachaca), !ambas);
        EXPECT_EQ(activo(h.Tabaco), !(c.cachaca && c.tabaco));
    }
    // Each keeper's hand-over hides him: the story leaves a shown keeper standing.
    for (eng::GameObject* g : {h.CuidadCemen1, h.CuidadCemen2, h.CuidadCemen3})
        g->SetActive(false);
    // Walks through three stages in one scene: no flags shows the first keeper, known with rum the
    // second, and the tobacco added the third. No switching off comes in between, so all three
    // must still stand at the end.
    h.ConocioCuidador = h.EntregoCachaca = h.EntregoTabaco = false;
    step();
    h.ConocioCuidador = h.EntregoCachaca = true;
    step();
    h.EntregoTabaco = true;
    step();
    EXPECT_TRUE(activo(h.CuidadCemen1));
    EXPECT_TRUE(activo(h.CuidadCemen2));
    EXPECT_TRUE(activo(h.CuidadCemen3));
}

TEST_F(Areas, TheChainedGateComesBackAndTheCryptDoorOpensOnceTheGateIs) {
    StoryScript& h = s();
    step();
    EXPECT_TRUE(activo(h.portonCemen)) << "part 3 shows the chained gate";
    EXPECT_TRUE(activo(h.CajaDialogoLlegadaCemen));
    EXPECT_FALSE(h.entradaCriptaCementerio->puedeEntrar);
    // Until abrioPortonCementerio is set, the gate and its arrival box are restored by the next
    // frame, so hiding them from elsewhere doesn't last.
    h.portonCemen->gameObject().SetActive(false); // switched off by other code
    h.CajaDialogoLlegadaCemen->SetActive(false);
    step();
    EXPECT_TRUE(activo(h.portonCemen));
    EXPECT_TRUE(activo(h.CajaDialogoLlegadaCemen)) << "the arrival line comes back with it";

    // Abrir has to set the flag within the call, before any frame: if it came later, the next step
    // would show the chained gate again.
    h.portonCemen->Abrir(); // the padlock broke: the gate opens and switches itself off
    ASSERT_TRUE(h.abrioPortonCementerio);
    step();
    EXPECT_FALSE(activo(h.portonCemen));
    EXPECT_TRUE(h.entradaCriptaCementerio->puedeEntrar);
    // A passage under way shuts its door; the story does not open it again meanwhile.
    h.entradaCriptaCementerio->puedeEntrar = false;
    // Many frames, because the door is allowed once, when the gate is first found open. Setting
    // puedeEntrar on every frame would reopen it in the middle of a passage.
    step(30);
    EXPECT_FALSE(h.entradaCriptaCementerio->puedeEntrar);
}

TEST_F(Areas, RumAndTobaccoArePickableOnlyWhileTheirConversationIsDone) {
    StoryScript& h = s();
    // Entry 17 governs the rum and entry 16 the tobacco, each on its own. The last row goes back
    // to false after both were true, which shows that the permission is withdrawn again and not
    // merely granted once.
    struct Caso {
        bool d17, d16;
    } casos[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.d17) + std::to_string(c.d16));
        h.Dialogos[17] = c.d17;
        h.Dialogos[16] = c.d16;
        step();
        EXPECT_EQ(h.Cachaca->PuedeSerRecogido, c.d17);
        EXPECT_EQ(h.Tabaco->PuedeSerRecogido, c.d16);
    }
}

TEST_F(Areas, EntriesPastAShortDialogosReadAsNotHeard) {
    StoryScript& h = s();
    // Nine entries are indices 0 to 8, so 9, 12, 16 and 17 all lie past the end. Those present are
    // true, so a read clamped to the last entry would show up as heard.
    h.Dialogos.assign(9, true); // a scene under the 39 entries the game uses (an error at start)
    // With the bridge scene over, the missing entry 9 is all that still holds back the repair
    // notice.
    h.cutFuerte->terminoCutscene = true;
    step(2);
    EXPECT_FALSE(h.Cachaca->PuedeSerRecogido);
    EXPECT_FALSE(h.Tabaco->PuedeSerRecogido);
    EXPECT_FALSE(h.avisoReparaBote);
    EXPECT_TRUE(activo(h.BoxDialogoLlegadaTribu));
}

// ---- each notice once -------------------------------------------------------------------------

TEST_F(Areas, EachPlacesNoticeComesOnceWhenItsConditionHoldsAndNeverAfterItsLatch) {
    // `cumplir` makes the condition true, while `texto` and `latch` are pointers to members, so
    // one loop can read them on whichever new scene the row runs in.
    struct Caso {
        const char* que;
        std::function<void(StoryScript&)> cumplir;
        std::string StoryScript::*texto;
        bool StoryScript::*latch;
    } casos[] = {
        {"rum asked", [](StoryScript& h) { h.PidioCachaca = true; }, &StoryScript::BuscCacha,
         &StoryScript::AvisoBuscarCachaca},
        {"tobacco asked", [](StoryScript& h) { h.PidioTabaco = true; }, &StoryScript::BuscTaba,
         &StoryScript::AvisoBuscarTabaco},
        {"fort bridge seen", [](StoryScript& h) { h.cutFuerte->terminoCutscene = true; },
         &StoryScript::BuscBarc, &StoryScript::avisoBuscaBote},
        {"boat seen",
         [](StoryScript& h) {
             // avisoBuscaBote is set too because the finished bridge scene has a notice of its
             // own; without it two notices would come and the count of 1 would fail.
             h.cutFuerte->terminoCutscene = h.avisoBuscaBote = true;
             h.Dialogos[9] = true;
         },
         &StoryScript::RepBarc, &StoryScript::avisoReparaBote},
        {"tribe scene over", [](StoryScript& h) { h.tribuCut->terminoCutscene = true; },
         &StoryScript::vistAbu, &StoryScript::avisoVisitarVieja},
        {"remains carried", [](StoryScript& h) { h.RestosUlbrenteza->EnInventario = true; },
         &StoryScript::buscCasUlbr, &StoryScript::avisoBuscarCasaUlbrenteza},
        {"nun missing", [](StoryScript& h) { h.avisoHermana = true; }, &StoryScript::ObjBucHer,
         &StoryScript::dioObjetivoHermana},
        {"madman met", [](StoryScript& h) { h.cutLoco->terminoCutscene = true; },
         &StoryScript::fotLoc, &StoryScript::dioObjetivoLoco},
    };
    for (const Caso& c : casos)
        for (bool yaDado : {false, true}) {
            // Each row runs twice, on a new scene each time: with the latch clear the notice has
            // to come, and with it set the same condition has to stay silent.
            SCOPED_TRACE(std::string(c.que) + (yaDado ? ", latch set" : ""));
            otraVez();
            StoryScript& h = s();
            step(3);
            // Part 3 by itself must give no notice, otherwise the counts below would include one
            // that has nothing to do with the row.
            ASSERT_EQ(avisos(), 0) << "nothing to tell before";
            ASSERT_FALSE(h.*c.latch);
            h.*c.latch = yaDado; // as a load of a game that gave it
            c.cumplir(h);
            // Ten frames with the condition still true: a notice that ignored its latch would be
            // given again on each of them and push both counts above 1.
            step(10);
            EXPECT_TRUE(h.*c.latch);
            EXPECT_EQ(avisos(), yaDado ? 0 : 1);
            EXPECT_EQ(enRegistro(h.*c.texto), yaDado ? 0 : 1);
        }
}

// ---- the keys ---------------------------------------------------------------------------------

TEST_F(Areas, AKeyCountsWhenItReachesTheInventoryWhileItsObjectiveIsSet) {
    // `slot` is the key's place in the map's Objetivos. For the fort key it is 3, so picking it up
    // with Objetivos[3] set raises cogioLlaveFuerteColonial and clears that slot.
    struct Caso {
        const char* que;
        ObjetoScript* StoryScript::*llave;
        bool StoryScript::*bandera;
        size_t slot;
    } casos[] = {
        {"cemetery", &StoryScript::LlaveCementerio, &StoryScript::cogioLlaveCementerio, 2},
        {"fort", &StoryScript::LlaveFuerteColonial, &StoryScript::cogioLlaveFuerteColonial, 3},
        {"tribe", &StoryScript::LlaveTribu, &StoryScript::cogioLlaveIndigena, 4},
    };
    for (const Caso& c : casos)
        for (bool puesto : {true, false}) {
            SCOPED_TRACE(std::string(c.que) + (puesto ? ", objective set" : ", objective clear"));
            otraVez();
            StoryScript& h = s();
            h.cutFuerte->terminoCutscene = true; // the fort looks at its key only after it
            // All slots start clear and at most this row's is set, so any other slot found set at
            // the end was set by the story.
            mapa().Objetivos.assign(6, false);
            mapa().Objetivos[c.slot] = puesto;
            step(3);
            EXPECT_FALSE(h.*c.bandera) << "not before it is carried";
            (h.*c.llave)->EnInventario = true;
            step();
            // A key carried while its objective is clear doesn't count: the flag stays false
            // although the key is in the inventory. The slot ends clear either way.
            EXPECT_EQ(h.*c.bandera, puesto);
            EXPECT_FALSE(mapa().Objetivos[c.slot]);
            for (size_t otro : {2u, 3u, 4u})
                if (otro != c.slot) {
                    EXPECT_FALSE(mapa().Objetivos[otro]);
                }
        }
}

// ---- the fort ---------------------------------------------------------------------------------

TEST_F(Areas, TheFortWaitsForItsBridgeSceneThenAllowsTheRepairAndShowsTheBoatOnceRepaired) {
    StoryScript& h = s();
    // The objective, the key and dialogue entry 9 are all in place before the bridge scene is
    // over. The fort has reason to react to each of them, so its silence over five frames shows
    // that it is the scene it waits for.
    mapa().Objetivos[3] = true;
    h.repararBarco->puedeReparar = true; // whatever another part set
    h.LlaveFuerteColonial->EnInventario = true;
    h.Dialogos[9] = true;
    step(5);
    EXPECT_FALSE(h.repararBarco->puedeReparar);
    EXPECT_TRUE(activo(h.cutFuerte));
    for (eng::GameObject* g : {h.DialogoLlegadaFuerte, h.DialogoVistaBarco, h.DialogoLlegadaPuerto})
        EXPECT_FALSE(activo(g)) << g->id();
    EXPECT_FALSE(h.cogioLlaveFuerteColonial) << "nothing more until the scene ended";
    EXPECT_FALSE(h.avisoReparaBote);
    EXPECT_FALSE(mapa().Bloqueos[2]);

    // The key is taken out again so that the next frame shows only what the end of the scene
    // brings. The objective stays set.
    h.LlaveFuerteColonial->EnInventario = false;
    h.cutFuerte->terminoCutscene = true;
    step();
    EXPECT_TRUE(h.repararBarco->puedeReparar);
    for (eng::GameObject* g : {h.DialogoLlegadaFuerte, h.DialogoVistaBarco, h.DialogoLlegadaPuerto})
        EXPECT_TRUE(activo(g)) << g->id();
    EXPECT_TRUE(mapa().Bloqueos[2]);
    // The repair notice comes in the very first frame after the scene, since entry 9 had already
    // been heard.
    EXPECT_TRUE(h.avisoReparaBote);
    EXPECT_FALSE(activo(h.BarcoIdaFuerte));

    h.reparoBote = true;
    // Cleared by hand while reparoBote is true: the rule that allows the repair after the scene
    // must not switch it back on over the next three frames.
    h.repararBarco->puedeReparar = false;
    step(3);
    EXPECT_FALSE(activo(h.repararBarco));
    EXPECT_FALSE(h.repararBarco->puedeReparar) << "a repaired boat is not offered again";
    EXPECT_TRUE(activo(h.BarcoIdaFuerte));
    // The state dump must tell the same story as the objects. The crypt door is false in it
    // because the cemetery gate was never opened in this test.
    const eng::Json volcado = eng::StateDump::snapshot(*engine)["story"];
    EXPECT_FALSE(volcado["repararBarco"]);
    EXPECT_TRUE(volcado["BarcoIdaFuerte"]);
    EXPECT_TRUE(volcado["portonCemen"]) << "the chained gate, shown in part 3";
    EXPECT_FALSE(volcado["entradaCriptaCementerio.puedeEntrar"]);
}

// ---- the tribe --------------------------------------------------------------------------------

TEST_F(Areas, TheTribeSceneWaitsThenLiftsTheBlockerAndShowsAWarriorByTheStatuette) {
    // The scene and the blocker are on only while the scene has neither started nor ended. Once it
    // has ended, the first warrior stands until the statuette is back and the second from then on;
    // the grandmother needs only the end. The last row has an end without a start, and the end
    // alone is enough.
    struct Caso {
        bool comenzo, termino, estatuilla;
        bool escena, bloqueo, primero, segundo;
    } casos[] = {
        {false, false, false, true, true, false, false},
        {true, false, false, false, false, false, false}, // playing: nothing switched
        {true, true, false, false, false, true, false},
        {false, true, true, false, false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.comenzo) + std::to_string(c.termino) +
                     std::to_string(c.estatuilla));
        otraVez();
        StoryScript& h = s();
        // Switched off beforehand, so that the first row shows the story putting the blocker up
        // and not just leaving it as the scene data had it.
        h.BloqueadorAbuela->SetActive(false);
        h.tribuCut->comenzoCutscene = c.comenzo;
        h.tribuCut->terminoCutscene = c.termino;
        h.regresoEstatuilla = c.estatuilla;
        step();
        EXPECT_EQ(activo(h.tribuCut), c.escena);
        EXPECT_EQ(activo(h.BloqueadorAbuela), c.bloqueo);
        EXPECT_EQ(activo(h.PrimerIndioGuerrero), c.primero);
        EXPECT_EQ(activo(h.SegundoIndioGuerrero), c.segundo);
        EXPECT_EQ(activo(h.AbuelaZazoz), c.termino);
    }
    // The arrival box stays off once its line was heard.
    otraVez();
    step();
    EXPECT_TRUE(activo(s().BoxDialogoLlegadaTribu));
    s().BoxDialogoLlegadaTribu->SetActive(false);
    s().Dialogos[12] = true;
    step();
    EXPECT_FALSE(activo(s().BoxDialogoLlegadaTribu));
}

TEST_F(Areas, TheTribeKeyIsShownOnceAfterTheSceneAndNotWhenCarriedOrPlaced) {
    // `llevada` and `puesta` are the two ways the key can already be accounted for; either one
    // keeps it from being shown.
    struct Caso {
        const char* que;
        bool llevada, puesta, mostrada;
    } casos[] = {
        {"lying nowhere", false, false, true},
        {"carried", true, false, false},
        {"placed in the big gate", false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        otraVez();
        StoryScript& h = s();
        h.LlaveTribu->EnInventario = c.llevada;
        // The third entry of TieneLlaves stands for the tribe's key, so only that one varies
        // between the rows.
        h.puertaFinal->TieneLlaves = {false, false, c.puesta};
        step(2);
        EXPECT_FALSE(activo(h.LlaveTribu)) << "not before the tribe scene";
        h.tribuCut->terminoCutscene = true;
        step();
        EXPECT_EQ(activo(h.LlaveTribu), c.mostrada);
        // The latch is set only when the key is really shown, not merely because the scene is
        // over. A key that was carried or placed leaves it clear.
        EXPECT_EQ(h.entregoLlaveTribu, c.mostrada);
        h.LlaveTribu->EnInventario = false;
        h.LlaveTribu->gameObject().SetActive(false); // taken and left, or hidden by a load
        // Now the key is neither carried nor placed in any row. The first row has its latch set,
        // so the key stays hidden; the other two never showed it, so it appears now. Hence the
        // expected value is the reverse of `mostrada`.
        h.puertaFinal->TieneLlaves = {false, false, false};
        step(3);
        EXPECT_EQ(activo(h.LlaveTribu), !c.mostrada) << "shown once per run of the story";
    }
}

TEST_F(Areas, TheRemainsLieAtTheHutButArePickableOnlyAfterTheGrandmothersScene) {
    StoryScript& h = s();
    h.tribuCut->terminoCutscene = true;
    // The story has to write this field both ways: false while the grandmother's scene is pending,
    // even over a true already there, and true once it is over.
    h.RestosUlbrenteza->PuedeSerRecogido = true; // whatever the scene data said
    step();
    EXPECT_TRUE(activo(h.RestosUlbrenteza));
    EXPECT_FALSE(h.RestosUlbrenteza->PuedeSerRecogido);
    EXPECT_TRUE(activo(h.viejaCut));
    EXPECT_TRUE(activo(h.AbuelaZazoz));
    h.viejaCut->terminoCutscene = true;
    step();
    EXPECT_TRUE(h.RestosUlbrenteza->PuedeSerRecogido);
    EXPECT_TRUE(activo(h.RestosUlbrenteza));
    EXPECT_TRUE(activo(h.AbuelaZazoz));

    // Carried when the grandmother's scene is over (a load): left in the inventory, pickable.
    otraVez();
    StoryScript& g = s();
    // With both scenes over the remains would lie at the hut, but being carried outweighs that:
    // the object stays off. Its field is still set, so permission to pick it up doesn't depend on
    // the object being shown.
    g.tribuCut->terminoCutscene = g.viejaCut->terminoCutscene = true;
    g.RestosUlbrenteza->EnInventario = true;
    step();
    EXPECT_FALSE(activo(g.RestosUlbrenteza));
    EXPECT_TRUE(g.RestosUlbrenteza->PuedeSerRecogido);
}

// ---- the cathedral ----------------------------------------------------------------------------

TEST_F(Areas, ThePriestsAndTheNunsFollowTheNunsOutcome) {
    // Outcome 0 keeps the first priest, the nuns and the rope. Outcome 1 puts SacerdoteMurio in
    // the priest's place and removes the nuns; outcome 2 puts SacerdoteSobrevivio there and leaves
    // them. The rope goes with either outcome, so it can't be tied to the nuns.
    struct Caso {
        int desenlace;
        bool primero, murio, sobrevivio, monjas, cuerda;
    } casos[] = {
        {0, true, false, false, true, true},
        {1, false, true, false, false, false},
        {2, false, false, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desenlace);
        otraVez();
        StoryScript& h = s();
        h.desenlaceHermana = c.desenlace;
        step(2);
        EXPECT_EQ(activo(h.PrimerSacerdote), c.primero);
        EXPECT_EQ(activo(h.SacerdoteMurio), c.murio);
        EXPECT_EQ(activo(h.SacerdoteSobrevivio), c.sobrevivio);
        for (eng::GameObject* monja : h.Monjas)
            EXPECT_EQ(activo(monja), c.monjas);
        EXPECT_EQ(activo(h.Cuerda), c.cuerda);
        // The nuns go once, with the first priest: one shown later stays.
        h.Monjas[0]->SetActive(true);
        step();
        EXPECT_TRUE(activo(h.Monjas[0]));
    }
}

TEST_F(Areas, TheWoundedNunWaitsFromThePriestsRequestUntilSheIsLifted) {
    StoryScript& h = s();
    step();
    EXPECT_TRUE(activo(h.cutCat));
    EXPECT_FALSE(activo(h.monjaHerida));
    // Both flags are set together, the finished scene and the notice about the nun, so the test
    // doesn't tell which of them brings her out.
    h.cutCat->terminoCutscene = h.avisoHermana = true;
    step();
    EXPECT_TRUE(activo(h.monjaHerida));
    h.monjaHerida->SetActive(false); // carried up out of the ravine
    // rescatoHermana has to be set along with hiding her: the flags that brought her out are still
    // true, and without it the story would have reason to show her again.
    h.rescatoHermana = true;
    step(3);
    EXPECT_FALSE(activo(h.monjaHerida));
}

// ---- the madman -------------------------------------------------------------------------------

TEST_F(Areas, TheRifleStaysHiddenUntilThePhotoAndTheMadmanIsReplaced) {
    StoryScript& h = s();
    step();
    EXPECT_TRUE(activo(h.cutLoco));
    h.Rifle->gameObject().SetActive(true); // shown by other code
    step();
    EXPECT_FALSE(activo(h.Rifle)) << "hidden every frame until the photo";
    EXPECT_FALSE(activo(h.Loco1));

    // Started but not finished is a state of its own: the scene is not offered again, and Loco1
    // waits until terminoCutscene is set.
    h.cutLoco->comenzoCutscene = true;
    h.cutLoco->gameObject().SetActive(false); // the scene switched itself off
    step();
    EXPECT_FALSE(activo(h.cutLoco)) << "a started scene is not shown again";
    h.cutLoco->terminoCutscene = true;
    step();
    EXPECT_TRUE(activo(h.Loco1));
    EXPECT_FALSE(activo(h.Loco2));

    // The photo does three things in one frame: Loco2 takes the place of Loco1, the photo's object
    // goes off, and the rifle is no longer hidden, so from here on other code may show it.
    h.entregoFoto = true;
    step();
    EXPECT_FALSE(activo(h.Loco1));
    EXPECT_TRUE(activo(h.Loco2));
    EXPECT_FALSE(activo(h.FotoLoco));
    h.Rifle->gameObject().SetActive(true); // the madman's supplies
    step(3);
    EXPECT_TRUE(activo(h.Rifle));
}

// ---- the same flags on a fresh scene ----------------------------------------------------------

/// The places' world: every object the routines switch and every field they write.
eng::Json MundoAreas(StoryScript& h) {
    // Returns a copy in Json with no pointers into the scene, so it can still be compared after
    // that scene has been replaced. Anything the story newly switches or writes has to be added
    // here, or the comparison can't see it.
    eng::Json j;
    std::vector<eng::GameObject*> objetos = {&h.portonCemen->gameObject(),
                                             h.CajaDialogoLlegadaCemen,
                                             h.CuidadCemen1,
                                             h.CuidadCemen2,
                                             h.CuidadCemen3,
                                             &h.Cachaca->gameObject(),
                                             &h.Tabaco->gameObject(),
                                             &h.MauCut->gameObject(),
                                             &h.cutFuerte->gameObject(),
                                             &h.repararBarco->gameObject(),
                                             h.BarcoIdaFuerte,
                                             h.DialogoLlegadaPuerto,
                                             h.DialogoVistaBarco,
                                             h.DialogoLlegadaFuerte,
                                             h.BoxDialogoLlegadaTribu,
                                             h.PrimerIndioGuerrero,
                                             h.SegundoIndioGuerrero,
                                             h.AbuelaZazoz,
                                             &h.tribuCut->gameObject(),
                                             &h.viejaCut->gameObject(),
                                             &h.RestosUlbrenteza->gameObject(),
                                             &h.LlaveTribu->gameObject(),
                                             h.BloqueadorAbuela,
                                             &h.cutCat->gameObject(),
                                             h.monjaHerida,
                                             h.PrimerSacerdote,
                                             h.SacerdoteMurio,
                                             h.SacerdoteSobrevivio,
                                             &h.Cuerda->gameObject(),
                                             &h.cutLoco->gameObject(),
                                             &h.FotoLoco->gameObject(),
                                             &h.Rifle->gameObject(),
                                             h.Loco1,
                                             h.Loco2};
    objetos.insert(objetos.end(), h.Monjas.begin(), h.Monjas.end());
    // Keyed by id, so a mismatch names the object. Two objects sharing an id would overwrite each
    // other's entry.
    for (eng::GameObject* g : objetos)
        j["activos"][g->id()] = g->activeSelf();
    // These are compared by position, so a new field belongs at the end if existing failure output
    // is to stay readable.
    j["campos"] = {h.entradaCriptaCementerio->puedeEntrar,
                   h.AbrirCajaCemen->puedeSerAbierto,
                   h.Cachaca->PuedeSerRecogido,
                   h.Tabaco->PuedeSerRecogido,
                   h.repararBarco->puedeReparar,
                   h.RestosUlbrenteza->PuedeSerRecogido};
    j["objetivos"] = h.mapa->Objetivos;
    j["bloqueos"] = h.mapa->Bloqueos;
    // The whole log text is included: a notice given a second time after loading would make the
    // two worlds differ even if all the objects agreed.
    j["registro"] = h.registro->RegistroContenido;
    j["llaves"] = {h.cogioLlaveCementerio, h.cogioLlaveFuerteColonial, h.cogioLlaveIndigena};
    return j;
}

TEST_F(Areas, TheSameFlagsDeriveTheSamePlacesOnAFreshScene) {
    // `preparar` writes only the flags and fields a real game would have reached by then. What
    // follows from them is left to the story, as that is what the test compares.
    struct Hito {
        const char* que;
        void (*preparar)(StoryScript&);
    } hitos[] = {
        {"part 3 just begun", [](StoryScript&) {}},
        {"midway",
         [](StoryScript& h) {
             h.abrioPortonCementerio = h.PidioCachaca = true;
             h.ConocioCuidador = h.EntregoCachaca = h.PidioTabaco = true;
             h.MauCut->terminoCutscene = h.MauCut->comenzoCutscene = true;
             h.cutFuerte->terminoCutscene = true;
             h.Dialogos[9] = h.Dialogos[12] = h.Dialogos[17] = true;
             h.tribuCut->terminoCutscene = h.tribuCut->comenzoCutscene = true;
             h.cutCat->terminoCutscene = h.avisoHermana = true;
             h.cutLoco->terminoCutscene = h.cutLoco->comenzoCutscene = true;
             // With slot 2 set further down, the carried key raises cogioLlaveCementerio and
             // clears the slot before the save, so the loaded game has to bring back both results.
             h.LlaveCementerio->EnInventario = true;
         }},
        {"late",
         [](StoryScript& h) {
             h.abrioPortonCementerio = h.PidioCachaca = h.PidioTabaco = true;
             h.ConocioCuidador = h.EntregoCachaca = h.EntregoTabaco = true;
             h.MauCut->terminoCutscene = h.cutFuerte->terminoCutscene = true;
             h.reparoBote = h.regresoEstatuilla = true;
             h.Dialogos[9] = h.Dialogos[12] = h.Dialogos[16] = h.Dialogos[17] = true;
             h.tribuCut->terminoCutscene = h.viejaCut->terminoCutscene = true;
             h.cutCat->terminoCutscene = h.avisoHermana = h.rescatoHermana = true;
             h.desenlaceHermana = 1;
             h.cutLoco->terminoCutscene = h.entregoFoto = true;
             h.LlaveTribu->EnInventario = h.RestosUlbrenteza->EnInventario = true;
         }},
    };
    for (const Hito& hito : hitos) {
        SCOPED_TRACE(hito.que);
        otraVez();
        // Slots 2, 3 and 4 are the three key objectives. A key carried in a row clears its own
        // slot: in "late" the tribe's key clears 4, while 2 stays set.
        mapa().Objetivos = {false, false, true, true, true, false};
        hito.preparar(s());
        step(2);
        eng::Json mundo = MundoAreas(s());
        // The snapshot comes after two frames. Had anything still been moving then, the loaded
        // scene could differ merely by being read at another moment, so thirty more frames must
        // leave it unchanged.
        step(30);
        EXPECT_EQ(MundoAreas(s()), mundo) << "idle frames change nothing";
        ASSERT_TRUE(eng::SaveFiles().saveMarked(*engine->scene(), "partida.es3").ok());

        // Unlike otraVez, this doesn't enter part 3: the world has to be derived from what is
        // loaded. One frame runs before the load so that it meets a scene already started.
        Start();
        step();
        ASSERT_TRUE(eng::SaveFiles().loadMarked(*engine->scene(), "partida.es3").ok());
        // The story is started after the load, so its first frame already sees the loaded flags.
        // In the other order it could act on the new scene's blank ones, and give notices or show
        // objects that the save had already settled.
        s().ComenzarHistoria();
        step(2);
        EXPECT_EQ(MundoAreas(s()), mundo);
    }
}

} // namespace

// The conversations in the main scene, driven as the player drives them: an address, the
// answer buttons once they take clicks, the leaf, the hand-back of control and the repeat.
#include "main_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "NPCs/Conversacion.hpp"
#include "NPCs/FernandoDial.hpp"
#include "NPCs/NPC1Dial.hpp"
#include "NPCs/NPC2Dial.hpp"
#include "NPCs/NPC2DialsTemplate.hpp"
#include "NPCs/NPC3Dial.hpp"
#include "NPCs/NPC3DialsTemplate.hpp"
#include "NPCs/VeteranoDial.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using test::MainSceneTest;

// Plays whole conversations in the main scene through the same entry points the player uses:
// Interaction with a click raised, then the answer buttons. The helpers build on each other:
// address opens a conversation, answer waits out the reading time of the line on screen before
// pressing, and toFirstLeaf chains them down to a closing line. Results are read from the
// conversation's estado, the dialog box, the story's Dialogos flags and the player's cursor state.
// All waits are counted in frames, so the timing checks do not depend on how fast the machine is.
class ConversacionTest : public MainSceneTest {
protected:
    Conversacion* conv(const std::string& id) { return find<Conversacion>(id); }
    StoryScript& story() { return *find<StoryScript>("story"); }
    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    DialogScript& box() { return *find<DialogScript>("dialogBox"); }
    DecisionesScript& answers() { return *find<DecisionesScript>("decisiones"); }
    // Takes a 0-based answer; anything other than 0 or 1 yields the third button.
    eng::ui::Button* button(int i) {
        DecisionesScript& d = answers();
        return i == 0 ? d.btn1 : i == 1 ? d.btn2 : d.btn3;
    }
    /// The ray's message with the confirm action pressed this frame.
    void address(Conversacion& c) {
        // Raised only around the call, so the frames stepped later do not see a second click.
        find<GameInput>("gameServices")->clickOnce = true;
        c.Interaction();
        find<GameInput>("gameServices")->clickOnce = false;
    }
    // Adding a half rounds to the nearest frame: 2.05 seconds become 123 frames.
    void seconds(float s) { step(int(s * 60.f + 0.5f)); }
    /// Waits the line's reading time, checking that the answer is dead until then and takes
    /// a click once it has faded in, and clicks it.
    void answer(Conversacion& c, int i, const std::string& line) {
        float t = c.cooldownTime(line);
        // For very short lines there is no room for a check 0.05 seconds ahead of the reading
        // time, so it is skipped.
        if (t > 0.1f) {
            seconds(t - 0.05f);
            EXPECT_FALSE(button(i)->interactable) << "before the reading time of: " << line;
        }
        seconds(0.3f);
        // A failed assertion here leaves only this helper: the button is not pressed, but the
        // calling test carries on.
        ASSERT_TRUE(button(i)->interactable) << "after the reading time and the fade";
        button(i)->press();
    }
    /// An address and the first answer twice: the leaf Dialogo1x1 is running.
    void toFirstLeaf(Conversacion& c) {
        address(c);
        answer(c, 0, c.texto("introduccion"));
        answer(c, 0, c.texto("dialogo1"));
    }
};

// One path through a conversation: the object's id, the branch chosen first and the answer chosen
// within it.
struct Hoja {
    const char* id;
    int k, m; // 0-based branch and answer
};

// Builds the 1-based names the texts and methods use from 0-based indices: "final", 0, 1 gives
// "final1x2".
std::string Rama(const char* que, int k, int m) {
    return std::string(que) + std::to_string(k + 1) + "x" + std::to_string(m + 1);
}

// Checks the reflected fields by name and order, and the leaf methods by presence, without loading
// a scene.
TEST(ConversacionClases, EachClassKeepsItsFieldsInOrderAndOnlyItsShapesNodes) {
    const std::vector<std::string> comienzo = {"lang", "master", "input", "dialogScript",
                                               "decisiones"};
    // Builds the expected field list. Classes with a story have that field right after decisiones;
    // the others have InteraccionFinalizada after puedeInteractuar instead. The last name is a
    // parameter because the two template classes spell it fnlDialogo.
    auto campos = [&](bool story, const char* final) {
        std::vector<std::string> c = comienzo;
        if (story) c.push_back("story");
        for (const char* f : {"lookik", "anim", "puedeInteractuar"})
            c.push_back(f);
        if (!story) c.push_back("InteraccionFinalizada");
        for (const char* f : {"animarCuerpo", "animarCabeza", "ColorTexto", "originalRotation",
                              "originalAnimation"})
            c.push_back(f);
        c.push_back(final);
        return c;
    };
    struct Fila {
        const eng::ClassInfo& info;
        std::vector<std::string> campos;
        const char* ultimaHoja;
        // A method the class must not have, because its tree is smaller; an empty string means
        // there is nothing to check.
        const char* ausente;
        size_t textos;
        size_t textosEsperados;
    } filas[] = {
        {eng::classInfoOf<FernandoDial>(), campos(true, "finalDialogo"), "Dialogo2x2", "Dialogo3",
         FernandoDial::Def.campos().size(), 17},
        {eng::classInfoOf<NPC1Dial>(), campos(true, "finalDialogo"), "Dialogo3x3", "",
         NPC1Dial::Def.campos().size(), 34},
        {eng::classInfoOf<NPC2Dial>(), campos(true, "finalDialogo"), "Dialogo2x2", "Dialogo3",
         NPC2Dial::Def.campos().size(), 17},
        {eng::classInfoOf<NPC3Dial>(), campos(false, "finalDialogo"), "Dialogo2x2", "Dialogo3",
         NPC3Dial::Def.campos().size(), 17},
        {eng::classInfoOf<NPC2DialsTemplate>(), campos(false, "fnlDialogo"), "Dialogo2x2",
         "Dialogo2x3", NPC2DialsTemplate::Def.campos().size(), 17},
        {eng::classInfoOf<NPC3DialsTemplate>(), campos(false, "fnlDialogo"), "Dialogo3x3", "",
         NPC3DialsTemplate::Def.campos().size(), 34},
        {eng::classInfoOf<VeteranoDial>(), campos(true, "finalDialogo"), "Dialogo3x3", "",
         VeteranoDial::Def.campos().size(), 34},
    };
    for (const Fila& f : filas) {
        std::vector<std::string> nombres;
        // The field enabled is left out because the expected lists do not name it.
        for (const eng::FieldInfo& fi : f.info.fields)
            if (fi.name != "enabled") nombres.push_back(fi.name);
        EXPECT_EQ(nombres, f.campos) << f.info.name;
        EXPECT_TRUE(f.info.method(f.ultimaHoja)) << f.info.name;
        if (*f.ausente) {
            EXPECT_FALSE(f.info.method(f.ausente)) << f.info.name;
        }
        EXPECT_EQ(f.textos, f.textosEsperados) << f.info.name;
    }
    // These two pin a position as well as a spelling: the template classes start the name with
    // fnl, the others with final.
    EXPECT_EQ(NPC3DialsTemplate::Def.campos()[9], "fnl1x1");
    EXPECT_EQ(FernandoDial::Def.campos()[7], "final1x1");
}

// Walks 21 leaves: four for each of the three conversations with two branches, and nine for npc1.
TEST_F(ConversacionTest, EachLeafSetsOnlyItsOwnFlagStoresItsRepeatAndGivesControlBack) {
    std::vector<Hoja> hojas;
    for (int k = 0; k < 2; ++k)
        for (int m = 0; m < 2; ++m)
            for (const char* id : {"donFernando", "npc2", "npc3"})
                hojas.push_back({id, k, m});
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m)
            hojas.push_back({"npc1", k, m});

    step(2);
    for (const Hoja& h : hojas) {
        SCOPED_TRACE(std::string(h.id) + " " + Rama("Dialogo", h.k, h.m));
        // One scene for every leaf: each run starts from the scene's flags.
        story().Dialogos.assign(39, false);
        Conversacion& c = *conv(h.id);
        // Resetting the flags is not enough for a conversation that keeps its finished state in
        // itself, so that state and the stored repeat line are cleared too.
        c.InteraccionFinalizada = false;
        c.fnlDialogo.clear();
        box().LimpiarDialogo();
        std::vector<bool> antes = story().Dialogos;
        ASSERT_EQ(antes.size(), 39u);

        address(c);
        EXPECT_EQ(c.estado(), Conversacion::Estado::Hablando);
        EXPECT_TRUE(hub().usandoCursor);
        EXPECT_FALSE(Cursor::Bloqueado());
        EXPECT_EQ(box().sentencia, c.texto("introduccion"));
        answer(c, h.k, c.texto("introduccion"));
        // Branch k = 1 is answered with the text named "dialogo2".
        std::string linea = c.texto("dialogo" + std::to_string(h.k + 1));
        EXPECT_EQ(box().sentencia, linea);
        answer(c, h.m, linea);

        std::string hoja = c.texto(Rama("dialogo", h.k, h.m));
        EXPECT_EQ(box().sentencia, hoja);
        EXPECT_EQ(c.estado(), Conversacion::Estado::Cerrando);
        EXPECT_EQ(c.fnlDialogo, c.texto(Rama("final", h.k, h.m)));
        EXPECT_FALSE(c.fnlDialogo.empty());
        EXPECT_TRUE(c.Terminado());
        std::vector<bool> esperado = antes;
        int entrada = c.definicion().dialogo;
        // Propio stands in place of an index, so for such a conversation the flags must come out
        // exactly as they went in. Comparing the whole vector also catches a write to another
        // character's entry.
        if (entrada != conversacion::Propio) esperado[size_t(entrada)] = true;
        EXPECT_EQ(story().Dialogos, esperado);

        // Control comes back after the leaf line's reading time, not before.
        float t = c.cooldownTime(hoja);
        // Checked on both sides of the limit: 0.1 seconds before the reading time ends and 0.05
        // seconds after it.
        seconds(t - 0.1f);
        EXPECT_TRUE(hub().usandoCursor);
        seconds(0.15f);
        EXPECT_FALSE(hub().usandoCursor);
        EXPECT_TRUE(Cursor::Bloqueado());
        EXPECT_EQ(c.estado(), Conversacion::Estado::Descansando);

        // An address in the two seconds after: nothing.
        box().LimpiarDialogo();
        address(c);
        EXPECT_EQ(box().sentencia, "");
        // The rest lasts two seconds from the hand-back, so this wait takes the conversation past
        // it and the next address is heard.
        seconds(2.05f);
        EXPECT_EQ(c.estado(), Conversacion::Estado::Listo);
        address(c);
        EXPECT_EQ(box().sentencia, c.fnlDialogo) << "the repeat, control kept";
        EXPECT_FALSE(hub().usandoCursor);
    }
}

// The rate is 32.5 units a second, so 65 letters take two seconds. The four-byte character is a
// surrogate pair and counts as two units, while the Korean syllable counts as one; counting bytes
// would give four and three.
TEST_F(ConversacionTest, ReadingTimeCountsUtf16Units) {
    step(2);
    Conversacion& c = *conv("donFernando");
    EXPECT_FLOAT_EQ(c.cooldownTime(std::string(65, 'a')), 2.f);
    EXPECT_FLOAT_EQ(c.cooldownTime(""), 0.f);
    EXPECT_FLOAT_EQ(c.cooldownTime("\xF0\x9F\x98\x80"), 2.f / 32.5f) << "outside the BMP: 2";
    EXPECT_FLOAT_EQ(c.cooldownTime("가"), 1.f / 32.5f) << "three bytes, one unit";
}

TEST_F(ConversacionTest, AfterALoadTheRepeatIsTodaysFirstFinalLine) {
    step(2);
    // Entry 2 is the one this character's conversation sets. No leaf has run in this session, so
    // there is no stored repeat line and final1x1 is used in its place.
    story().Dialogos[2] = true; // as a save restores it
    Conversacion& c = *conv("donFernando");
    address(c);
    EXPECT_EQ(c.estado(), Conversacion::Estado::Listo) << "no conversation";
    EXPECT_EQ(box().sentencia, c.texto("final1x1"));
    EXPECT_FALSE(c.texto("final1x1").empty());
    EXPECT_FALSE(hub().usandoCursor);
}

// The finished state of npc3 is held by its component and not in the story's flags, so loading the
// scene again drops it. The component is looked up again after the load, because the earlier one
// went with the old scene.
TEST_F(ConversacionTest, NPC3StartsAnewOnAFreshScene) {
    step(2);
    conv("npc3")->InteraccionFinalizada = true;
    ASSERT_TRUE(engine.loadSceneNow("Main").ok());
    step(2);
    EXPECT_FALSE(conv("npc3")->Terminado());
    address(*conv("npc3"));
    EXPECT_EQ(conv("npc3")->estado(), Conversacion::Estado::Hablando);
}

// The conversation still runs to its resting state after the death, but it skips the hand-back:
// the cursor stays unlocked and usandoCursor stays true.
TEST_F(ConversacionTest, ADeathMidConversationLeavesTheCursorFree) {
    step(2);
    Conversacion& c = *conv("npc2");
    toFirstLeaf(c);
    hub().Muerto = true;
    seconds(c.cooldownTime(c.texto("dialogo1x1")) + 0.1f);
    EXPECT_EQ(c.estado(), Conversacion::Estado::Descansando);
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_TRUE(hub().usandoCursor);
}

// The two rows differ in how long the head takes to let go of the player and in the highest Talk
// value; the turn of the body is held to the same limits in both.
TEST_F(ConversacionTest, BothTimingSetsTurnBackAndReleaseTheHead) {
    struct Fila {
        const char* id;
        float cabeza; // seconds from full weight
        int talkMax;
    } filas[] = {{"npc1", 0.5f, 5}, {"npc2", 1.f / 3.f, 6}};
    step(2);
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.id);
        Conversacion& c = *conv(f.id);
        eng::HeadLookAt& cabeza = *find<eng::HeadLookAt>(f.id);
        // Taken before the address, because this is the rotation the character must return to at
        // the end.
        eng::Quat antes = c.transform().rotation();
        toFirstLeaf(c);
        EXPECT_GT(cabeza.weight, 0.9f) << "looking at the player";
        EXPECT_GT(eng::math::angle(antes, c.transform().rotation()), 5.f)
            << "turned toward the player";
        int talk = c.gameObject().get<eng::Animator>()->getInt("Talk");
        EXPECT_TRUE(talk >= 0 && talk <= f.talkMax);
        int frames = 0;
        // Stops after 600 frames, ten seconds, so a conversation that never closes fails the
        // checks below and does not hang the run.
        while (c.estado() != Conversacion::Estado::Descansando && frames++ < 600)
            step();
        // Brackets the release of the head. For npc1 the weight must still be above zero at 0.45
        // seconds and gone at 0.55.
        seconds(f.cabeza - 0.05f);
        EXPECT_GT(cabeza.weight, 0.f);
        seconds(0.1f);
        EXPECT_LE(cabeza.weight, 0.0001f);
        // Covers the rest of the two-second pause, after which the body has turned back and the
        // conversation is ready again.
        seconds(2.5f);
        EXPECT_LT(eng::math::angle(antes, c.transform().rotation()), 1.f) << "turned back";
        EXPECT_EQ(c.estado(), Conversacion::Estado::Listo);
    }
}

// Ten seconds of frames at time scale 0 must not use up the closing line's reading time. With the
// scale back at 1, the full reading time is waited and the conversation then closes.
TEST_F(ConversacionTest, PauseFreezesTheConversation) {
    step(2);
    Conversacion& c = *conv("npc2");
    toFirstLeaf(c);
    eng::Time::setTimeScale(0);
    seconds(10);
    EXPECT_EQ(c.estado(), Conversacion::Estado::Cerrando);
    eng::Time::setTimeScale(1);
    seconds(c.cooldownTime(c.texto("dialogo1x1")) + 0.1f);
    EXPECT_EQ(c.estado(), Conversacion::Estado::Descansando);
}

TEST_F(ConversacionTest, AShortDialogosArrayIsReportedAndNeverIndexedPast) {
    step(2);
    std::vector<std::string> errores;
    // From here on errors go to the list, and they are compared only after the old sink is back.
    eng::Log::Sink antes = eng::Log::setSink([&](eng::LogLevel nivel, const std::string& linea) {
        if (nivel == eng::LogLevel::Error) errores.push_back(linea);
    });
    story().Dialogos.assign(1, false);
    Conversacion& c = *conv("donFernando");
    // The array was shortened after the scene had started, so Start is called again by hand to run
    // its check on the new size.
    c.Start(); // the check the scene load makes
    // Entry 2 does not exist in an array of one, and the answer is then not finished, which lets
    // the conversation be played.
    EXPECT_FALSE(c.Terminado());
    toFirstLeaf(c);
    eng::Log::setSink(antes);
    // Must stop the test if it fails, since the next lines read the first two entries.
    ASSERT_GE(errores.size(), 2u);
    EXPECT_EQ(errores[0], "FernandoDial on 'DonFernando': field 'story': StoryScript.Dialogos on "
                          "'StoryScript' holds 1 entries, fewer than 39");
    EXPECT_EQ(errores[1], "FernandoDial: Dialogos[2] lies past the story's 1 entries");
    EXPECT_EQ(story().Dialogos, std::vector<bool>{false}) << "nothing written past the end";
    EXPECT_EQ(c.estado(), Conversacion::Estado::Cerrando) << "the conversation still runs";
}

// Loads a small scene of deliberately mismatched rigs and compares the logged errors with a fixed
// list, where each message names the object and the field to correct.
TEST(ConversacionEscena, ARigThatDoesNotFitTheFlagsIsAnErrorNamingObjectAndField) {
    std::vector<std::string> errores;
    {
        // Created before the scene so that errors logged while it loads and starts are caught as
        // well. The lines are copied out because the collector ends with this block.
        test::LoggedErrors capturados;
        test::GameScene escena("conversation_rigs");
        escena.start();
        errores = capturados.lines;
    }
    const std::string esperados[] = {
        "NPC1Dial on 'SinCabeza': field 'animarCabeza' is set but the object has no HeadLookAt",
        "NPC1Dial on 'SinCuerpo': field 'animarCuerpo' is set but the object has no Animator",
        "NPC1Dial on 'SinGestos': field 'animarCuerpo': the Animator's controller 'VinetaRoja' "
        "has no parameter 'Talk' for the gestures",
        "NPC1Dial on 'SinGestos': field 'animarCuerpo': the Animator's controller 'VinetaRoja' "
        "has no state 'Idle1'",
        "NPC1Dial on 'SinOriginal': field 'originalAnimation': the Animator's controller "
        "'Aldeano' has no state 'Sentado'",
    };
    // Searched by content, so the order in which the objects report does not matter.
    for (const std::string& e : esperados)
        EXPECT_NE(std::find(errores.begin(), errores.end(), e), errores.end()) << e;
    // With all five found, an equal count means there was no further error. SinGestos accounts for
    // two of them, as its controller lacks both the parameter and the state.
    EXPECT_EQ(errores.size(), std::size(esperados)) << "nothing about the rig that fits";
}

TEST_F(ConversacionTest, LanguageOutsideTheTenKeepsTheTexts) {
    step(2);
    Conversacion& c = *conv("donFernando");
    c.GenerateText();
    std::string ingles = c.texto("introduccion");
    // Valid indices run from 0 to 9, so 10 is the first one outside. GenerateText must then leave
    // the lines it loaded before and not empty them.
    c.lang->LangIndex = 10;
    c.GenerateText();
    EXPECT_EQ(c.texto("introduccion"), ingles);
}

} // namespace

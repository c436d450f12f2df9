// The debug line in the main scene: hidden at start, three lines each frame, the frame rate
// from the real frame time.
#include "main_scene_rig.hpp"

#include "Controllers/DebugScript.hpp"
#include "Controllers/GameInput.hpp"

#include "engine/app/application.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"

namespace {

class DebugLineTest : public test::MainSceneRig {};

} // namespace

TEST(DebugLine, FormatOfTheThreeLines) {
    // Each case pairs a frame time with the tail it must yield: 1 / 0.007 is 142.86 and shows as
    // 143, while a frame time of zero shows 0 instead of the result of a division.
    struct Case {
        float dt;
        int control;
        const char* fps;
    } cases[] = {
        {0.02f, 0, "FPS: 50 CurrentInput: 0"},
        {0.025f, 4, "FPS: 40 CurrentInput: 4"},
        {0.007f, 1, "FPS: 143 CurrentInput: 1"},
        {0.f, 2, "FPS: 0 CurrentInput: 2"},
        {0.5f, 0, "FPS: 2 CurrentInput: 0"},
        {1.f / 30, 0, "FPS: 30 CurrentInput: 0"}, // rounded: 29.99... is 30
        {1.f / 60, 4, "FPS: 60 CurrentInput: 4"},
        {0.0168f, 0, "FPS: 60 CurrentInput: 0"}, // 59.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugScript::Linea("1.2.3", "1280 x 720 @ 60Hz", c.dt, c.control),
                  std::string("Ulbrenteza 1.2.3<br>Res: 1280 x 720 @ 60Hz<br>") + c.fps)
            << c.dt;
}

TEST_F(DebugLineTest, HiddenAtStartThenWritesEachFrameOnRealTimeEvenWhilePaused) {
    step();
    eng::GameObject& line = object("debugLine");
    EXPECT_FALSE(line.activeSelf()) << "the options screen shows it";
    line.SetActive(true);
    // A time scale of zero stops scaled time, so the 50 expected after a 0.02 s step can only come
    // from the unscaled frame time.
    eng::Time::setTimeScale(0);
    step(1, 0.02f);
    eng::ui::Text& text = *line.get<eng::ui::Text>();
    const std::string head = std::string("Ulbrenteza ") + eng::buildVersion() + "<br>Res: ";
    EXPECT_EQ(text.text.rfind(head, 0), 0u) << text.text;
    EXPECT_NE(text.text.find(" x "), std::string::npos);
    EXPECT_NE(text.text.find("Hz<br>FPS: 50 CurrentInput: "), std::string::npos) << text.text;
    // A frame of zero length must still rewrite the text; the last line break cuts off all but the
    // frame rate and the scheme.
    step(1, 0.f);
    const std::string scheme = std::to_string(find<GameInput>("gameServices")->ControlIndex);
    EXPECT_EQ(text.text.substr(text.text.rfind("<br>")), "<br>FPS: 0 CurrentInput: " + scheme);
    // The time scale is global, so it goes back to 1 before another test runs.
    eng::Time::setTimeScale(1);
}

/*
 * Checks that key and mouse button names turn back into the values they came from, and that
 * letters, digits and function keys sit in unbroken runs in the enum. The tests walk each enum by
 * index up to its count, so a value added without a name of its own that reads back fails here.
 */
#include "engine/input/keys.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

using eng::Key;

// Scripts and logs name keys by these names, and the SDL device finds letters, digits and
// function keys by their offset from the first of each run.
TEST(Keys, EveryKeyHasItsOwnNameThatReadsBack) {
    std::set<std::string_view> seen;
    for (size_t i = 0; i < eng::KeyCount; ++i) {
        Key k = Key(i);
        std::string_view name = eng::keyName(k);
        EXPECT_TRUE(seen.insert(name).second) << "two keys named " << name;
        EXPECT_EQ(name.find("ENG_"), std::string_view::npos) << "key " << i << " is " << name;
        auto back = eng::keyFromName(name);
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(*back, k) << name;
    }
    struct Run {
        Key first;
        const char* prefix;
        char from, to;
    } runs[] = {{Key::A, "", 'A', 'Z'},
                {Key::Digit0, "Digit", '0', '9'},
                {Key::Keypad0, "Keypad", '0', '9'}};
    // For '7' in the keypad run the offset is 7, so Key(Keypad0 + 7) must be named "Keypad7".
    for (const Run& r : runs)
        for (char c = r.from; c <= r.to; ++c)
            EXPECT_EQ(eng::keyName(Key(int(r.first) + (c - r.from))), r.prefix + std::string(1, c));
    for (int f = 1; f <= 12; ++f)
        EXPECT_EQ(eng::keyName(Key(int(Key::F1) + f - 1)), "F" + std::to_string(f));
    EXPECT_EQ(eng::keyFromName("X"), Key::X);
    EXPECT_FALSE(eng::keyFromName(""));
}

TEST(Keys, MouseButtonsReadBack) {
    for (size_t i = 0; i < eng::MouseButtonCount; ++i) {
        auto b = eng::MouseButton(i);
        EXPECT_EQ(eng::mouseButtonFromName(eng::mouseButtonName(b)), b);
    }
    EXPECT_FALSE(eng::mouseButtonFromName("Thumb"));
}

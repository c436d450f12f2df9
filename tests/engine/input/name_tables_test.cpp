// Every name of every input table reads back to its value in the table's spelling, in lower
// case and in upper case; near misses read nothing.
#include "engine/input/gamepad.hpp"
#include "engine/input/keys.hpp"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

// The lambda takes unsigned char because tolower and toupper are undefined for negative char
// values.
std::string cased(std::string_view name, int (*to)(int)) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [to](unsigned char c) { return char(to(c)); });
    return s;
}

/// Checks name(v) → fromName in three casings for values 0..count-1.
template <typename E, typename NameFn, typename FromFn>
void everyNameReadsBack(size_t count, NameFn name, FromFn fromName) {
    // Relies on the enum's values running from 0 without gaps.
    for (size_t i = 0; i < count; ++i) {
        E v = static_cast<E>(i);
        std::string_view n = name(v);
        for (const std::string& spelled :
             {std::string(n), cased(n, ::tolower), cased(n, ::toupper)}) {
            auto got = fromName(spelled);
            // A failure leaves this helper but not the test that called it, so the tables after it
            // are still checked.
            ASSERT_TRUE(got) << spelled;
            EXPECT_EQ(*got, v) << spelled;
        }
    }
}

} // namespace

TEST(InputNames, EveryTableReadsBackInAnyCase) {
    everyNameReadsBack<eng::Key>(eng::KeyCount, eng::keyName, eng::keyFromName);
    everyNameReadsBack<eng::MouseButton>(eng::MouseButtonCount, eng::mouseButtonName,
                                         eng::mouseButtonFromName);
    // The number of kinds is written out here, so it has to grow with the enum for a new kind to
    // be covered.
    everyNameReadsBack<eng::GamepadKind>(3, eng::gamepadKindName, eng::gamepadKindFromName);
    everyNameReadsBack<eng::GamepadButton>(eng::GamepadButtonCount, eng::gamepadButtonName,
                                           eng::gamepadButtonFromName);
    everyNameReadsBack<eng::GamepadAxis>(eng::GamepadAxisCount, eng::gamepadAxisName,
                                         eng::gamepadAxisFromName);
    // Swapped letters, a trailing space, a doubled letter, a cut-off name and a bare prefix:
    // lookup must match the whole name. Each miss is tried on all five tables, whichever one it
    // resembles.
    for (const char* miss : {"", "Spaec", "Left ", "Xboxx", "Sout", "leftZ", "Keypad"}) {
        EXPECT_FALSE(eng::keyFromName(miss)) << miss;
        EXPECT_FALSE(eng::mouseButtonFromName(miss)) << miss;
        EXPECT_FALSE(eng::gamepadKindFromName(miss)) << miss;
        EXPECT_FALSE(eng::gamepadButtonFromName(miss)) << miss;
        EXPECT_FALSE(eng::gamepadAxisFromName(miss)) << miss;
    }
}

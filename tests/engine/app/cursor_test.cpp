/*
 * Drives the shared cursor state and records each pair the backend is told. The state is static,
 * so the test sets a known start before attaching, and detaches at the end because the callback
 * refers to a local vector.
 */
#include "engine/app/cursor.hpp"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using eng::Cursor;
using eng::CursorLockMode;

TEST(Cursor, StateIsKeptAndEachChangeReachesTheBackend) {
    std::vector<std::pair<bool, bool>> applied; // locked, visible
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    Cursor::setBackend([&](bool locked, bool visible) { applied.emplace_back(locked, visible); });
    ASSERT_EQ(applied.size(), 1u) << "the current state is applied on attaching";

    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    Cursor::setVisible(false); // no change, nothing applied
    EXPECT_TRUE(Cursor::locked());
    EXPECT_FALSE(Cursor::visible());
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    // Attaching and five setter calls make five pairs, because the repeated setVisible(false) adds
    // none.
    EXPECT_EQ(applied,
              (std::vector<std::pair<bool, bool>>{
                  {false, true}, {true, true}, {true, false}, {false, false}, {false, true}}));

    Cursor::attachWindow(nullptr); // headless: state only
    Cursor::setLockState(CursorLockMode::Locked);
    EXPECT_EQ(applied.size(), 5u);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    Cursor::setLockState(CursorLockMode::None);
}

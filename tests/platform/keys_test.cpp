/*
 * Checks the Wayland key mapping. BoxKeyOf turns an xkb keysym and the held modifiers into the key
 * a message box answers, and IsCloseKey says whether a keysym and modifiers ask to close the
 * window. A parameterised table drives BoxKeyOf, and a plain test pins IsCloseKey.
 */
#include "platform/wayland/keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace pax::wayland {
namespace {

// One row of the table: the keysym and modifiers given to BoxKeyOf, and the key it must return.
struct Case {
  std::uint32_t keysym;
  Modifiers mods;
  BoxKey key;
};

class BoxKeyTest : public testing::TestWithParam<Case> {};

TEST_P(BoxKeyTest, MapsTheKeysTheBoxAnswers) {
  EXPECT_EQ(BoxKeyOf(GetParam().keysym, GetParam().mods), GetParam().key);
}

constexpr Modifiers NONE{};
constexpr Modifiers SHIFT{.shift = true};

// Tab with Shift and ISO_Left_Tab both give BackTab. Both cases of y and n map to one key. Keys
// outside the box's set, F4 among them, give Other.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxKeyTest,
    testing::Values(Case{XKB_KEY_Return, NONE, BoxKey::Return},
                    Case{XKB_KEY_KP_Enter, NONE, BoxKey::Return},
                    Case{XKB_KEY_space, NONE, BoxKey::Space}, Case{XKB_KEY_Tab, NONE, BoxKey::Tab},
                    Case{XKB_KEY_Tab, SHIFT, BoxKey::BackTab},
                    Case{XKB_KEY_ISO_Left_Tab, SHIFT, BoxKey::BackTab},
                    Case{XKB_KEY_Left, NONE, BoxKey::Left},
                    Case{XKB_KEY_Right, NONE, BoxKey::Right}, Case{XKB_KEY_Up, NONE, BoxKey::Up},
                    Case{XKB_KEY_Down, NONE, BoxKey::Down}, Case{XKB_KEY_y, NONE, BoxKey::Y},
                    Case{XKB_KEY_Y, SHIFT, BoxKey::Y}, Case{XKB_KEY_n, NONE, BoxKey::N},
                    Case{XKB_KEY_N, SHIFT, BoxKey::N}, Case{XKB_KEY_Escape, NONE, BoxKey::Escape},
                    Case{XKB_KEY_a, NONE, BoxKey::Other}, Case{XKB_KEY_F4, NONE, BoxKey::Other},
                    Case{XKB_KEY_z, NONE, BoxKey::Other}));

// F4 closes with Alt held, whether or not Shift is also held. F4 alone, or Alt with another key,
// does not close.
TEST(CloseKeyTest, OnlyAltF4) {
  EXPECT_TRUE(IsCloseKey(XKB_KEY_F4, {.alt = true}));
  EXPECT_TRUE(IsCloseKey(XKB_KEY_F4, {.shift = true, .alt = true}));
  EXPECT_FALSE(IsCloseKey(XKB_KEY_F4, {}));
  EXPECT_FALSE(IsCloseKey(XKB_KEY_F3, {.alt = true}));
  EXPECT_FALSE(IsCloseKey(XKB_KEY_Escape, {.alt = true}));
}

}  // namespace
}  // namespace pax::wayland

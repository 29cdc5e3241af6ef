/*
 * Checks how one frame's raw key state turns into game input flags, and how the turn energy
 * counter moves. FlagsFor writes the globals lastChar, lastKey, shiftDown and shiftLastFrame,
 * calls ReadInputFlags, reads the flags back as names and then calls ClearInputFlags, so each case
 * starts from cleared flags. Tests share these globals, which is why some end by zeroing shiftDown
 * or lastKey.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/window.h"
#include "shell/game_state.h"

namespace {

// The flags set for one frame, as a string of the names that are set.
std::string FlagsFor(int ch, int vk, int shift = 0) {
  lastChar = static_cast<int8_t>(ch);
  lastKey = static_cast<int8_t>(vk);
  shiftDown = shift;
  // shiftLastFrame is zeroed so that a run left over from an earlier frame cannot leak into this
  // case; keyRun is not in the table below, so shift itself never shows a name.
  shiftLastFrame = 0;
  ReadInputFlags();
  struct Named {
    const char* name;
    int32_t value;
  };
  const Named flags[] = {{"U", keyUp},         {"D", keyDown},       {"L", keyLeft},       {"R", keyRight},
                         {"UL", keyUpLeft},    {"UR", keyUpRight},   {"DL", keyDownLeft},  {"DR", keyDownRight},
                         {"wait", keyWait},    {"cancel", keyCancel}, {"act", keyAction},  {"menu", keyMenu},
                         {"alt", keyMenuAlt},  {"ctrl", keyControl}, {"pgup", keyPageUp},  {"pgdn", keyPageDown},
                         {"yes", keyYes},      {"no", keyNo},        {"quit", keyQuit},    {"help", keyHelp}};
  std::string out;
  for (const Named& f : flags) {
    if (f.value) out += std::string(out.empty() ? "" : " ") + f.name;
  }
  // The spell number always gets a leading space, even when no other flag is set, so F1 alone
  // reads " F1".
  if (spellKey) out += " F" + std::to_string(spellKey);
  ClearInputFlags();
  return out;
}

TEST(InputFlags, KeysSetTheFlagsOfTheTable) {
  struct Case {
    int ch, vk;
    const char* flags;
  };
  // Seven and Home set both single directions plus the diagonal, so '7' reads "U L UL" in table
  // order. Upper-case Y and N set nothing, F12 gives no spell, and '0' counts as control.
  const Case cases[] = {
      {'8', 0, "U"},          {0, kVkUp, "U"},          {'2', 0, "D"},           {0, kVkDown, "D"},
      {'4', 0, "L"},          {0, kVkLeft, "L"},        {'6', 0, "R"},           {0, kVkRight, "R"},
      {'7', 0, "U L UL"},     {0, kVkHome, "U L UL"},   {'9', 0, "U R UR"},      {'1', 0, "D L DL"},
      {0, kVkEnd, "D L DL"},  {'3', 0, "D R DR"},
      // Page Up and Page Down move diagonally and scroll lists at the same time.
      {0, kVkPrior, "U R UR ctrl pgup"},  {0, kVkNext, "D R DR ctrl pgdn"},
      {'5', 0, "wait cancel"}, {0, kVkEscape, "cancel"}, {'a', 0, "act"},         {'A', 0, "act"},
      {13, kVkReturn, "act"}, {'+', 0, "menu"},         {' ', kVkSpace, "menu"}, {'z', 0, "alt"},
      {'Z', 0, "alt"},        {0, kVkControl, "ctrl"},  {'0', 0, "ctrl"},        {'y', 0, "yes"},
      {'Y', 0, ""},           {'n', 0, "no"},           {'N', 0, ""},            {'q', 0, "quit"},
      {'Q', 0, "quit"},       {'?', 0, "help"},         {0, kVkF1, " F1"},       {0, kVkF8, " F8"},
      {0, kVkF12, ""},        {'m', 'M', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FlagsFor(c.ch, c.vk), c.flags) << c.ch << "/" << c.vk;
}

TEST(InputFlags, ShiftWithAMainRowDigitCountsAsTheDigit) {
  struct Case {
    int ch, vk, shift;
    const char* flags;
  };
  // Only a shifted main-row digit counts: the same '%' without shift reads nothing, and shift with
  // '0' does not give control.
  const Case cases[] = {
      {'%', '5', 1, "wait cancel"}, {'(', '5', 1, "wait cancel"},  // a US and a French keyboard
      {'*', '8', 1, "U"},           {'!', '1', 1, "D L DL"},      {'(', '9', 1, "U R UR"},
      {'%', '5', 0, ""},            {')', '0', 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FlagsFor(c.ch, c.vk, c.shift), c.flags) << c.ch << "/" << c.vk;
  // FlagsFor leaves shiftDown at 1 after the last case; zeroing it keeps later tests free of a
  // held shift.
  shiftDown = 0;
}

TEST(InputFlags, ShiftMakesRunForThisFrameAndTheNext) {
  lastChar = 0;
  lastKey = kVkUp;
  shiftDown = 1;
  shiftLastFrame = 0;
  ReadInputFlags();
  EXPECT_TRUE(keyRun);
  // Copying shiftNow into shiftLastFrame is the step a frame takes between reads. The second read
  // still runs because the previous frame had shift down, and the third stops once both frames are
  // clear.
  shiftLastFrame = shiftNow;
  ClearInputFlags();
  EXPECT_EQ(lastChar, 0);
  EXPECT_EQ(keyUp, 0);

  shiftDown = 0;
  ReadInputFlags();
  EXPECT_TRUE(keyRun);
  EXPECT_FALSE(shiftNow);
  shiftLastFrame = shiftNow;
  ClearInputFlags();

  ReadInputFlags();
  EXPECT_FALSE(keyRun);
  ClearInputFlags();
  lastKey = 0;
}

TEST(Energy, ActionsCostAndTurnsGive) {
  // The numbers fit a gain of 100 per turn and a cost of 100 per action, with a turn due while the
  // energy is not above 0: 0, then 100, then -100 after two actions, then 0 (due), then 100 (not
  // due).
  ResetEnergy();
  EXPECT_TRUE(TurnDue());
  GainTurn();
  EXPECT_FALSE(TurnDue());
  SpendAction();
  SpendAction();
  EXPECT_EQ(playerEnergy, -100);
  EXPECT_TRUE(TurnDue());
  GainTurn();
  EXPECT_TRUE(TurnDue());  // 0 is still due
  GainTurn();
  EXPECT_FALSE(TurnDue());
  ResetEnergy();
}

}  // namespace

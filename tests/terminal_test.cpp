// The terminal front end's pure parts: keys as the window gives them, colours, glyphs.
#include <gtest/gtest.h>

#include <string>

#include "display/palette.h"
#include "display/window.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_front_end.h"
#include "terminal/terminal_keys.h"

#include <curses.h>  // last: its macros must not touch the headers above

namespace {

// A curses key code and what the translation must give: the character, the virtual key and the
// Shift flag.
struct KeyCase {
  const char* name;
  int cursesKey;
  int ch;
  int vk;
  int shift;
};

TEST(TerminalKeys, GiveWhatTheWindowGives) {
  // Named keys give character 0. All three forms of Enter give 13, and Delete gives Backspace's 8.
  // Letters keep their case in the character but have the upper-case letter as virtual key.
  // Shift+F1 arrives as F13 and comes out as F1 with Shift.
  const KeyCase cases[] = {
      {"Up", KEY_UP, 0, kVkUp, 0},
      {"Down", KEY_DOWN, 0, kVkDown, 0},
      {"Left", KEY_LEFT, 0, kVkLeft, 0},
      {"Right", KEY_RIGHT, 0, kVkRight, 0},
      {"Home", KEY_HOME, 0, kVkHome, 0},
      {"End", KEY_END, 0, kVkEnd, 0},
      {"Page Up", KEY_PPAGE, 0, kVkPrior, 0},
      {"Page Down", KEY_NPAGE, 0, kVkNext, 0},
      {"keypad 7 without NumLock", KEY_A1, 0, kVkHome, 0},
      {"keypad 9 without NumLock", KEY_A3, 0, kVkPrior, 0},
      {"keypad 5 without NumLock is Clear", KEY_B2, 0, kVkClear, 0},
      {"keypad 1 without NumLock", KEY_C1, 0, kVkEnd, 0},
      {"keypad 3 without NumLock", KEY_C3, 0, kVkNext, 0},
      {"keypad Enter", KEY_ENTER, 13, kVkReturn, 0},
      {"Enter as carriage return", '\r', 13, kVkReturn, 0},
      {"Enter as line feed", '\n', 13, kVkReturn, 0},
      {"Escape", 27, 27, kVkEscape, 0},
      {"Space", ' ', ' ', kVkSpace, 0},
      {"Backspace", KEY_BACKSPACE, 8, kVkBack, 0},
      {"Delete as Backspace", 127, 8, kVkBack, 0},
      {"Tab", '\t', 9, kVkTab, 0},
      {"a", 'a', 'a', 'A', 0},
      {"A", 'A', 'A', 'A', 0},
      {"z", 'z', 'z', 'Z', 0},
      {"digit 5", '5', '5', '5', 0},
      {"question mark", '?', '?', static_cast<int8_t>(0xBF), 0},
      {"plus", '+', '+', static_cast<int8_t>(0xBB), 0},
      {"Ctrl+c", 3, 3, 'C', 0},
      {"F1", KEY_F(1), 0, kVkF1, 0},
      {"F8", KEY_F(8), 0, kVkF8, 0},
      {"F12", KEY_F(12), 0, kVkF12, 0},
      {"Shift+F1 comes as F13", KEY_F(13), 0, kVkF1, 1},
      {"Shift+Up", KEY_SR, 0, kVkUp, 1},
      {"Shift+Down", KEY_SF, 0, kVkDown, 1},
      {"Shift+Left", KEY_SLEFT, 0, kVkLeft, 1},
      {"Shift+Right", KEY_SRIGHT, 0, kVkRight, 1},
      {"Shift+Home", KEY_SHOME, 0, kVkHome, 1},
      {"Shift+End", KEY_SEND, 0, kVkEnd, 1},
      {"Shift+Page Up", KEY_SPREVIOUS, 0, kVkPrior, 1},
      {"Shift+Page Down", KEY_SNEXT, 0, kVkNext, 1},
  };
  for (const KeyCase& c : cases) {
    // A fresh translator for each case, so a pending prefix cannot carry over from the case
    // before.
    TerminalKeys keys;
    TerminalKey key;
    ASSERT_TRUE(keys.Translate(c.cursesKey, key)) << c.name;
    // Both sides are narrowed to int8_t, so expected values above 127 compare equal to the stored
    // signed bytes.
    EXPECT_EQ(key.ch, static_cast<int8_t>(c.ch)) << c.name;
    EXPECT_EQ(key.vk, static_cast<int8_t>(c.vk)) << c.name;
    EXPECT_EQ(key.shift, c.shift) << c.name;
  }
  TerminalKeys keys;
  TerminalKey key;
  // Translate returns false for the mouse, for bytes above ASCII and for 0.
  EXPECT_FALSE(keys.Translate(KEY_MOUSE, key)) << "keys the game never sees give nothing";
  EXPECT_FALSE(keys.Translate(200, key)) << "bytes beyond ASCII give nothing";
  EXPECT_FALSE(keys.Translate(0, key));
}

// After the '.' prefix, the next key comes with Shift, and digits become keypad keys with
// character 0. Without the prefix '8' stays the plain digit, so '8' after the prefix gives kVkUp
// with Shift, and the '8' after that gives the digit without Shift.
TEST(TerminalKeys, PrefixHoldsShiftForTheNextKey) {
  struct Case {
    const char* name;
    int second;
    int ch, vk;
  } cases[] = {
      {". 5 rests: Shift + keypad 5", '5', 0, kVkClear},
      {". 8 runs up: Shift + keypad 8", '8', 0, kVkUp},
      {". 1 runs down-left", '1', 0, kVkEnd},
      {". 9 runs up-right", '9', 0, kVkPrior},
      {". Left runs left", KEY_LEFT, 0, kVkLeft},
      {". a is a with Shift", 'a', 'a', 'A'},
      {". . types the point with Shift", '.', '.', static_cast<int8_t>(0xBE)},
  };
  for (const Case& c : cases) {
    TerminalKeys keys;
    TerminalKey key;
    EXPECT_FALSE(keys.Translate('.', key)) << c.name << ": the prefix alone is no key";
    EXPECT_TRUE(keys.ShiftPending()) << c.name;
    ASSERT_TRUE(keys.Translate(c.second, key)) << c.name;
    EXPECT_EQ(key.ch, static_cast<int8_t>(c.ch)) << c.name;
    EXPECT_EQ(key.vk, static_cast<int8_t>(c.vk)) << c.name;
    EXPECT_EQ(key.shift, 1) << c.name;
    ASSERT_TRUE(keys.Translate('8', key)) << c.name;
    EXPECT_EQ(key.shift, 0) << c.name << ": Shift is held for one key only";
    EXPECT_EQ(key.ch, '8') << c.name;
  }
}

// A COLORTERM of "truecolor" or "24bit" gives direct colour whatever the count. Otherwise 256
// colours or more give the 256 palette, 88 and 16 give 16, and 8 or an unknown count gives 8. An
// empty COLORTERM acts like a missing one.
TEST(TerminalColours, PaletteFromColortermAndColourCount) {
  EXPECT_EQ(ChooseTerminalPalette("truecolor", 8), TerminalPalette::kDirect);
  EXPECT_EQ(ChooseTerminalPalette("24bit", 256), TerminalPalette::kDirect);
  EXPECT_EQ(ChooseTerminalPalette("yes", 256), TerminalPalette::k256);
  EXPECT_EQ(ChooseTerminalPalette(nullptr, 256), TerminalPalette::k256);
  EXPECT_EQ(ChooseTerminalPalette(nullptr, 16777216), TerminalPalette::k256);
  EXPECT_EQ(ChooseTerminalPalette("", 88), TerminalPalette::k16);
  EXPECT_EQ(ChooseTerminalPalette(nullptr, 16), TerminalPalette::k16);
  EXPECT_EQ(ChooseTerminalPalette(nullptr, 8), TerminalPalette::k8);
  EXPECT_EQ(ChooseTerminalPalette(nullptr, -1), TerminalPalette::k8) << "no colour count in the description";
}

TEST(TerminalColours, NearestColours) {
  EXPECT_EQ(Nearest256({0, 0, 0}), 16);
  EXPECT_EQ(Nearest256({255, 255, 255}), 231);
  EXPECT_EQ(Nearest256({255, 0, 0}), 196);
  // An even grey maps into the 256 palette's grey ramp (index 239) rather than into its colour
  // cube.
  EXPECT_EQ(Nearest256({80, 80, 80}), 239) << "greys take the grey ramp";
  EXPECT_EQ(Nearest256({165, 97, 0}), 130);
  EXPECT_EQ(NearestBasic({0, 0, 0}, 16), 0);
  EXPECT_EQ(NearestBasic({255, 255, 0}, 16), 11);
  // Bright yellow is 11 with 16 colours; with 8 colours it falls back to 3.
  EXPECT_EQ(NearestBasic({255, 255, 0}, 8), 3) << "8 colours: no bright ones";
  EXPECT_EQ(NearestBasic({200, 200, 200}, 16), 7);
  EXPECT_EQ(NearestBasic({0, 0, 128}, 8), 4);
}

// Foreground and background use the standard SGR forms: 38/48;2;r;g;b for direct colour and
// 38/48;5;n for 256 colours. With 16 colours colour 14 uses the bright codes 93 and 103; with 8 it
// uses the 30s and 40s.
TEST(TerminalColours, ParametersForEachPalette) {
  // Colour 6 is (165, 97, 0); 2 is black; 200 counts as negative and is white.
  EXPECT_EQ(TerminalColourParameters(6, false, TerminalPalette::kDirect), "38;2;165;97;0");
  EXPECT_EQ(TerminalColourParameters(2, true, TerminalPalette::kDirect), "48;2;0;0;0");
  EXPECT_EQ(TerminalColourParameters(6, false, TerminalPalette::k256), "38;5;130");
  EXPECT_EQ(TerminalColourParameters(200, true, TerminalPalette::k256), "48;5;231");
  EXPECT_EQ(TerminalColourParameters(14, false, TerminalPalette::k16), "93");
  EXPECT_EQ(TerminalColourParameters(14, true, TerminalPalette::k16), "103");
  EXPECT_EQ(TerminalColourParameters(14, false, TerminalPalette::k8), "33");
  EXPECT_EQ(TerminalColourParameters(2, true, TerminalPalette::k8), "40");
  // The high-contrast palette lifts glyphs (the dark blue 22) and leaves backgrounds alone.
  TextSetHighContrast(true);
  const ColorRGB lifted = LiftedColor(ColorCodeToRGB(22));
  EXPECT_EQ(TerminalColourParameters(22, false, TerminalPalette::kDirect),
            "38;2;" + std::to_string(lifted.r) + ";" + std::to_string(lifted.g) + ";" + std::to_string(lifted.b));
  // The background keeps its unlifted colour even with high contrast on.
  EXPECT_EQ(TerminalColourParameters(22, true, TerminalPalette::kDirect), "48;2;0;0;196");
  TextSetHighContrast(false);
}

TEST(TerminalCells, GlyphsAndSizeMessage) {
  EXPECT_EQ(TerminalGlyph('@'), '@');
  EXPECT_EQ(TerminalGlyph('~'), '~');
  // Only printable ASCII passes through; the control bytes 9 and 127 and the byte 200 become a
  // space.
  EXPECT_EQ(TerminalGlyph(9), ' ') << "the font draws control bytes as the blank";
  EXPECT_EQ(TerminalGlyph(127), ' ');
  EXPECT_EQ(TerminalGlyph(200), ' ');
  // The message names the size the game needs and the size it found.
  EXPECT_EQ(TerminalSizeMessage(60, 20), "Vorlan Didir needs 80 x 33; the terminal is 60 x 20");
}

}  // namespace

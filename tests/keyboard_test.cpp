/*
 * Checks how SDL key events become the game's key codes. TranslateKeyDown turns a keycode and
 * modifier mask, plus an optional scancode, into a `vk`/`ch` pair and an `eatsText` flag.
 * TranslateTextInput turns SDL's text events into a single character. Most checks are tables whose
 * case name is streamed into each failure message, so a broken row names itself.
 */
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "display/window_keys.h"

namespace {

// SDL modifier masks as `uint32_t`, so table rows and OR-ed combinations such as `kNum | kShift`
// share the type of the `mod` fields.
constexpr uint32_t kNone = KMOD_NONE;
constexpr uint32_t kNum = KMOD_NUM;
constexpr uint32_t kShift = KMOD_LSHIFT;

// Expected `vk` and `ch` are held as `int` but compared only after narrowing to `int8_t`, so a
// code above 127 must be written as it wraps.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  uint32_t mod;
  int vk;
  int ch;
};

// Rows cover navigation, control, modifier, function, letter, digit and keypad keys. With Alt
// held, or for a key the game does not map, both codes are 0.
TEST(Keyboard, KeyDownTable) {
  const KeyCase cases[] = {
      {"Left", SDLK_LEFT, kNone, 37, 0},
      {"Up", SDLK_UP, kNone, 38, 0},
      {"Right", SDLK_RIGHT, kNone, 39, 0},
      {"Down", SDLK_DOWN, kNone, 40, 0},
      {"Home", SDLK_HOME, kNone, 36, 0},
      {"End", SDLK_END, kNone, 35, 0},
      {"Page Up", SDLK_PAGEUP, kNone, 33, 0},
      {"Page Down", SDLK_PAGEDOWN, kNone, 34, 0},
      {"Escape", SDLK_ESCAPE, kNone, 27, 27},
      {"Enter", SDLK_RETURN, kNone, 13, 13},
      {"keypad Enter", SDLK_KP_ENTER, kNum, 13, 13},
      {"Backspace", SDLK_BACKSPACE, kNone, 8, 8},
      {"Tab", SDLK_TAB, kNone, 9, 9},
      {"Space (character comes as text)", SDLK_SPACE, kNone, 32, 0},
      {"left Control", SDLK_LCTRL, kNone, 17, 0},
      {"right Control", SDLK_RCTRL, KMOD_RCTRL, 17, 0},
      {"left Shift", SDLK_LSHIFT, kShift, 16, 0},
      {"right Shift", SDLK_RSHIFT, KMOD_RSHIFT, 16, 0},
      {"F1", SDLK_F1, kNone, 112, 0},
      {"F8", SDLK_F8, kNone, 119, 0},
      {"F12", SDLK_F12, kNone, 123, 0},
      {"a", SDLK_a, kNone, 65, 0},
      {"z with Shift", SDLK_z, kShift, 90, 0},
      {"Ctrl+c types control character 3", SDLK_c, KMOD_LCTRL, 67, 3},
      {"0", SDLK_0, kNone, 48, 0},
      {"9", SDLK_9, kNone, 57, 0},
      {"keypad + with NumLock", SDLK_KP_PLUS, kNum, 107, '+'},
      {"keypad + without NumLock", SDLK_KP_PLUS, kNone, 107, '+'},
      {"slash wraps as a signed byte", SDLK_SLASH, kNone, static_cast<int8_t>(191), 0},
      // Keypad digits type with NumLock on and Shift up...
      {"KP7 NumLock", SDLK_KP_7, kNum, 103, '7'},
      {"KP0 NumLock", SDLK_KP_0, kNum, 96, '0'},
      {"KP9 NumLock", SDLK_KP_9, kNum, 105, '9'},
      {"KP5 NumLock", SDLK_KP_5, kNum, 101, '5'},
      {"KP. NumLock", SDLK_KP_PERIOD, kNum, 110, '.'},
      // ...and are navigation keys with NumLock off...
      {"KP7 off", SDLK_KP_7, kNone, 36, 0},
      {"KP8 off", SDLK_KP_8, kNone, 38, 0},
      {"KP9 off", SDLK_KP_9, kNone, 33, 0},
      {"KP4 off", SDLK_KP_4, kNone, 37, 0},
      {"KP5 off", SDLK_KP_5, kNone, 12, 0},
      {"KP6 off", SDLK_KP_6, kNone, 39, 0},
      {"KP1 off", SDLK_KP_1, kNone, 35, 0},
      {"KP2 off", SDLK_KP_2, kNone, 40, 0},
      {"KP3 off", SDLK_KP_3, kNone, 34, 0},
      {"KP0 off", SDLK_KP_0, kNone, 45, 0},
      {"KP. off", SDLK_KP_PERIOD, kNone, 46, 0},
      // ...or with Shift held, whatever NumLock says: Shift+KP8 runs, Shift+KP5 rests.
      {"Shift KP8 NumLock", SDLK_KP_8, kNum | kShift, 38, 0},
      {"Shift KP5 NumLock", SDLK_KP_5, kNum | KMOD_RSHIFT, 12, 0},
      {"Shift KP1 off", SDLK_KP_1, kShift, 35, 0},
      // Alt turns keys into system keys the game never sees.
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, 0},
      {"Alt+x", SDLK_x, KMOD_RALT, 0, 0},
      {"Alt alone", SDLK_LALT, KMOD_LALT, 0, 0},
      {"unknown key", SDLK_VOLUMEUP, kNone, 0, 0},
  };
  // Each row goes through the default scancode path, since only the key and modifiers are passed.
  for (const KeyCase& c : cases) {
    KeyTranslation t = TranslateKeyDown(c.key, c.mod);
    // For example, the slash row expects 191, which becomes -65 as a signed byte; `t.vk` must
    // match that wrapped value.
    EXPECT_EQ(t.vk, static_cast<int8_t>(c.vk)) << c.name;
    EXPECT_EQ(t.ch, static_cast<int8_t>(c.ch)) << c.name;
  }
}

// A scancode from the main digit row overrides the keycode, so layouts whose digit keys send
// punctuation still give `vk` '0' to '9', with or without Shift.
TEST(Keyboard, MainRowDigitKeysAreDigitsOnEveryLayout) {
  // A French keyboard's "5" key sends "(" unshifted and "5" with Shift; its place decides.
  EXPECT_EQ(TranslateKeyDown(SDLK_LEFTPAREN, kShift, SDL_SCANCODE_5).vk, '5');
  EXPECT_EQ(TranslateKeyDown(SDLK_LEFTPAREN, kNone, SDL_SCANCODE_5).vk, '5');
  // A keycode outside ASCII is still replaced by the digit its scancode names.
  EXPECT_EQ(TranslateKeyDown(0xE0 /* a grave */, kNone, SDL_SCANCODE_0).vk, '0');
  EXPECT_EQ(TranslateKeyDown(SDLK_5, kShift, SDL_SCANCODE_5).vk, '5');
  // `ch` stays 0 here because the typed character arrives through the text event instead.
  EXPECT_EQ(TranslateKeyDown(SDLK_LEFTPAREN, kShift, SDL_SCANCODE_5).ch, 0);  // the text brings it
  // The scancode override applies only to main-row digits. A shifted keypad 5 stays the navigation
  // code 12.
  EXPECT_EQ(TranslateKeyDown(SDLK_KP_5, kShift, SDL_SCANCODE_KP_5).vk, 12);
}

// Keypad keys set `eatsText` whether NumLock or Shift decided their meaning, so SDL's matching
// text event is dropped. Main-row keys leave the text to pass through.
TEST(Keyboard, KeypadTextIsNotTypedTwice) {
  // SDL also sends the digit as text; the key itself decides whether the game sees one.
  EXPECT_TRUE(TranslateKeyDown(SDLK_KP_7, kNum).eatsText);
  EXPECT_TRUE(TranslateKeyDown(SDLK_KP_7, kShift).eatsText);
  EXPECT_FALSE(TranslateKeyDown(SDLK_7, kNone).eatsText);
  EXPECT_FALSE(TranslateKeyDown(SDLK_a, kNone).eatsText);
}

// Only a single printable ASCII character typed without Alt is returned. Multi-byte UTF-8, two
// characters, an empty string, DEL and Alt-held text all give 0.
TEST(Keyboard, TextInputTable) {
  struct TextCase {
    const char* text;
    uint32_t mod;
    int ch;
  } cases[] = {
      {"a", kNone, 'a'}, {"A", kShift, 'A'}, {"+", kShift, '+'}, {"?", kShift, '?'}, {" ", kNone, ' '},
      {"0", kNone, '0'}, {"9", kNone, '9'}, {"~", kNone, '~'},
      {"\xC3\xA9", kNone, 0},  // beyond plain ASCII
      {"ab", kNone, 0},        // more than one character
      {"", kNone, 0},          {"\x7F", kNone, 0}, {"x", KMOD_LALT, 0},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TranslateTextInput(c.text, c.mod), c.ch) << c.text;
  // A null text pointer is handled like empty text and returns 0.
  EXPECT_EQ(TranslateTextInput(nullptr, kNone), 0);
}

}  // namespace

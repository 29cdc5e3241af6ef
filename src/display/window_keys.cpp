#include "display/window_keys.h"

#include <SDL.h>

#include <cstring>

#include "display/window.h"

namespace {

struct KeyEntry {
  SDL_Keycode key;
  int vk;
  int ch;  // a character the key types though SDL sends no text for it
};

// Keys that are the same whatever NumLock and Shift say.
constexpr KeyEntry kKeys[] = {
    {SDLK_RETURN, kVkReturn, 13},
    {SDLK_KP_ENTER, kVkReturn, 13},
    {SDLK_ESCAPE, kVkEscape, 27},
    {SDLK_BACKSPACE, kVkBack, 8},
    {SDLK_TAB, kVkTab, 9},
    {SDLK_SPACE, kVkSpace, 0},
    {SDLK_LEFT, kVkLeft, 0},
    {SDLK_UP, kVkUp, 0},
    {SDLK_RIGHT, kVkRight, 0},
    {SDLK_DOWN, kVkDown, 0},
    {SDLK_HOME, kVkHome, 0},
    {SDLK_END, kVkEnd, 0},
    {SDLK_PAGEUP, kVkPrior, 0},
    {SDLK_PAGEDOWN, kVkNext, 0},
    {SDLK_INSERT, kVkInsert, 0},
    {SDLK_DELETE, kVkDelete, 0},
    {SDLK_CLEAR, kVkClear, 0},
    {SDLK_LSHIFT, kVkShift, 0},
    {SDLK_RSHIFT, kVkShift, 0},
    {SDLK_LCTRL, kVkControl, 0},
    {SDLK_RCTRL, kVkControl, 0},
    {SDLK_PAUSE, 19, 0},
    {SDLK_CAPSLOCK, 20, 0},
    {SDLK_PRINTSCREEN, 44, 0},
    {SDLK_LGUI, 91, 0},
    {SDLK_RGUI, 92, 0},
    {SDLK_APPLICATION, 93, 0},
    {SDLK_NUMLOCKCLEAR, 144, 0},
    {SDLK_SCROLLLOCK, 145, 0},
    {SDLK_KP_MULTIPLY, 106, '*'},
    {SDLK_KP_PLUS, kVkAdd, '+'},
    {SDLK_KP_MINUS, 109, '-'},
    {SDLK_KP_DIVIDE, 111, '/'},
    // Punctuation keys of a US layout; their codes do not fit a signed byte and wrap as stored.
    {SDLK_SEMICOLON, 186, 0},
    {SDLK_EQUALS, 187, 0},
    {SDLK_COMMA, 188, 0},
    {SDLK_MINUS, 189, 0},
    {SDLK_PERIOD, 190, 0},
    {SDLK_SLASH, 191, 0},
    {SDLK_BACKQUOTE, 192, 0},
    {SDLK_LEFTBRACKET, 219, 0},
    {SDLK_BACKSLASH, 220, 0},
    {SDLK_RIGHTBRACKET, 221, 0},
    {SDLK_QUOTE, 222, 0},
};

// The keypad's digits and point: with NumLock on and Shift up they type; otherwise they are
// the navigation keys printed on them.
struct KeypadEntry {
  SDL_Keycode key;
  int digitVk;
  int ch;
  int navigationVk;
};
constexpr KeypadEntry kKeypad[] = {
    {SDLK_KP_0, 96, '0', kVkInsert}, {SDLK_KP_1, 97, '1', kVkEnd},  {SDLK_KP_2, 98, '2', kVkDown},
    {SDLK_KP_3, 99, '3', kVkNext},   {SDLK_KP_4, 100, '4', kVkLeft}, {SDLK_KP_5, 101, '5', kVkClear},
    {SDLK_KP_6, 102, '6', kVkRight}, {SDLK_KP_7, 103, '7', kVkHome}, {SDLK_KP_8, 104, '8', kVkUp},
    {SDLK_KP_9, 105, '9', kVkPrior}, {SDLK_KP_PERIOD, 110, '.', kVkDelete},
};

int8_t Byte(int v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }

}  // namespace

KeyTranslation TranslateKeyDown(int32_t sdlKey, uint32_t sdlMod, int32_t sdlScancode) {
  KeyTranslation t{0, 0, false};
  // Keys with Alt held are system keys the game never sees (Alt+Enter switches full screen).
  if (sdlMod & KMOD_ALT) return t;
  if (sdlKey == SDLK_LALT || sdlKey == SDLK_RALT) return t;
  const bool shift = (sdlMod & KMOD_SHIFT) != 0;
  const bool ctrl = (sdlMod & KMOD_CTRL) != 0;
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
    t.vk = Byte('A' + (sdlKey - SDLK_a));
    if (ctrl) t.ch = Byte(sdlKey - SDLK_a + 1);  // control characters, as Ctrl+letter types
    return t;
  }
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
    t.vk = Byte('0' + (sdlKey - SDLK_0));
    return t;
  }
  // The main-row digit keys are the digits' virtual keys on every layout, also where the key
  // types a sign without Shift (a French keyboard's "5" types "(").
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_0) {
    t.vk = Byte(sdlScancode == SDL_SCANCODE_0 ? '0' : '1' + (sdlScancode - SDL_SCANCODE_1));
    return t;
  }
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
    t.vk = Byte(kVkF1 + (sdlKey - SDLK_F1));
    return t;
  }
  for (const KeypadEntry& k : kKeypad) {
    if (k.key != sdlKey) continue;
    t.eatsText = true;
    if ((sdlMod & KMOD_NUM) && !shift) {
      t.vk = Byte(k.digitVk);
      t.ch = Byte(k.ch);
    } else {
      t.vk = Byte(k.navigationVk);
    }
    return t;
  }
  for (const KeyEntry& k : kKeys) {
    if (k.key != sdlKey) continue;
    t.vk = Byte(k.vk);
    t.ch = Byte(k.ch);
    t.eatsText = k.ch != 0;
    return t;
  }
  return t;
}

int8_t TranslateTextInput(const char* text, uint32_t sdlMod) {
  if (text == nullptr || (sdlMod & KMOD_ALT)) return 0;
  if (std::strlen(text) != 1) return 0;  // characters beyond plain ASCII are not typed
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (c < 32 || c > 126) return 0;
  return static_cast<int8_t>(c);
}

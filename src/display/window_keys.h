#pragma once
// Turns SDL's keyboard events into the virtual-key and character codes the game reads.
// Pure functions: SDL keycodes and modifier bits in, codes out.
#include <cstdint>

struct KeyTranslation {
  int8_t vk;      // virtual-key code for lastKey; 0 when the key gives none
  int8_t ch;      // character for lastChar from the key itself (Enter, Escape, keypad...); 0 when none
  bool eatsText;  // SDL's text for this key is not a character the game sees
};

// sdlKey is an SDL_Keycode, sdlMod the SDL_Keymod bits at the time of the key, sdlScancode
// the key's place on the keyboard (SDL_Scancode; 0 when unknown).
KeyTranslation TranslateKeyDown(int32_t sdlKey, uint32_t sdlMod, int32_t sdlScancode = 0);
// The character of one SDL text event: one byte of plain text, else 0.
int8_t TranslateTextInput(const char* text, uint32_t sdlMod);

#pragma once
// Turns the keys curses reads from a terminal into the character, virtual key and Shift state
// the window gives for the same keys, so the game cannot tell where a key came from.
#include <cstdint>

struct TerminalKey {
  int8_t ch = 0;      // for lastChar
  int8_t vk = 0;      // for lastKey
  uint8_t shift = 0;  // Shift held
};

// The key that runs or rests where a terminal cannot send Shift with a key: the key after it
// comes with Shift held, and a digit after it is the keypad key with Shift (".5" rests).
constexpr int kTerminalShiftPrefix = '.';

class TerminalKeys {
 public:
  // One key as curses' getch returns it (a byte or a KEY_ code). True when the game gets a key
  // (in key); false for the Shift prefix and for keys the game never sees.
  bool Translate(int cursesKey, TerminalKey& key);
  bool ShiftPending() const { return shiftNext; }

 private:
  bool shiftNext = false;
};

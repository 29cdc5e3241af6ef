#include "terminal/terminal_keys.h"

#include <curses.h>

#include "display/window.h"

namespace {

struct NamedKey {
  int cursesKey;
  int8_t vk;
  int8_t ch;
  uint8_t shift;
};

// Terminals report the keypad without NumLock as the keys printed on it (application keypad:
// KEY_A1 is keypad 7, KEY_B2 keypad 5, ...) and most report Shift with the navigation keys.
constexpr NamedKey kNamedKeys[] = {
    {KEY_UP, kVkUp, 0, 0},        {KEY_DOWN, kVkDown, 0, 0},       {KEY_LEFT, kVkLeft, 0, 0},
    {KEY_RIGHT, kVkRight, 0, 0},  {KEY_HOME, kVkHome, 0, 0},       {KEY_END, kVkEnd, 0, 0},
    {KEY_PPAGE, kVkPrior, 0, 0},  {KEY_NPAGE, kVkNext, 0, 0},      {KEY_FIND, kVkHome, 0, 0},
    {KEY_SELECT, kVkEnd, 0, 0},   {KEY_A1, kVkHome, 0, 0},         {KEY_A3, kVkPrior, 0, 0},
    {KEY_B2, kVkClear, 0, 0},     {KEY_C1, kVkEnd, 0, 0},          {KEY_C3, kVkNext, 0, 0},
    {KEY_IC, kVkInsert, 0, 0},    {KEY_DC, kVkDelete, 0, 0},       {KEY_ENTER, kVkReturn, 13, 0},
    {KEY_BACKSPACE, kVkBack, 8, 0}, {KEY_BTAB, kVkTab, 9, 1},
    {KEY_SR, kVkUp, 0, 1},        {KEY_SF, kVkDown, 0, 1},         {KEY_SLEFT, kVkLeft, 0, 1},
    {KEY_SRIGHT, kVkRight, 0, 1}, {KEY_SHOME, kVkHome, 0, 1},      {KEY_SEND, kVkEnd, 0, 1},
    {KEY_SPREVIOUS, kVkPrior, 0, 1}, {KEY_SNEXT, kVkNext, 0, 1},
};

// The keypad's digits with Shift: the navigation key printed on them, as in the window.
constexpr int8_t kShiftedKeypad[10] = {kVkInsert, kVkEnd, kVkDown, kVkNext, kVkLeft,
                                       kVkClear,  kVkRight, kVkHome, kVkUp, kVkPrior};

bool Plain(int c, TerminalKey& key) {
  switch (c) {
    case 27: key = {27, kVkEscape, 0}; return true;
    case '\n': case '\r': key = {13, kVkReturn, 0}; return true;
    case '\t': key = {9, kVkTab, 0}; return true;
    case 8: case 127: key = {8, kVkBack, 0}; return true;
    case ' ': key = {' ', kVkSpace, 0}; return true;
    default: break;
  }
  if (c >= 1 && c <= 26) {  // Ctrl with a letter types its control character
    key = {static_cast<int8_t>(c), static_cast<int8_t>('A' + c - 1), 0};
    return true;
  }
  if (c > 32 && c < 127) {
    key = {static_cast<int8_t>(c), VirtualKeyForChar(static_cast<char>(c)), 0};
    return true;
  }
  return false;
}

bool Lookup(int c, TerminalKey& key) {
  if (c >= KEY_F(1) && c <= KEY_F(24)) {
    // Terminals report Shift+F1 as F13 and so on; the window ignores Shift with F keys.
    const int n = (c - KEY_F(1)) % 12;
    key = {0, static_cast<int8_t>(kVkF1 + n), static_cast<uint8_t>(c >= KEY_F(13))};
    return true;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (k.cursesKey == c) {
      key = {k.ch, k.vk, k.shift};
      return true;
    }
  }
  return Plain(c, key);
}

}  // namespace

bool TerminalKeys::Translate(int cursesKey, TerminalKey& key) {
  key = TerminalKey{};
  if (cursesKey == kTerminalShiftPrefix && !shiftNext) {
    shiftNext = true;
    return false;
  }
  const bool shifted = shiftNext;
  shiftNext = false;
  if (shifted && cursesKey >= '0' && cursesKey <= '9') {
    key = {0, kShiftedKeypad[cursesKey - '0'], 1};
    return true;
  }
  if (!Lookup(cursesKey, key)) return false;
  if (shifted) key.shift = 1;
  return true;
}

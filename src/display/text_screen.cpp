/*
 * Holds the global text grid: cells of character, foreground and background, plus a cursor, the
 * current colours, one saved colour pair and a left margin. Every write goes through TextPutChar,
 * since TextPuts, TextPrintf, TextFill and TextClear all call it, so clipping happens in one
 * place. Reset must run before any write, because the bounds checks rely on rows and lastIndex.
 */
#include "display/text_screen.h"

#include <cstdarg>
#include <cstdio>

CTextScreen textScreen;

void CTextScreen::Reset() {
  curChar = 0;
  curFg = 0;
  curBg = 2;
  savedFg = 0;
  savedBg = 2;
  rows = kTextRows > kTextMaxRows ? kTextMaxRows : kTextRows;
  lastIndex = rows * kTextColumns - 1;
  margin = 0;
  cursorX = 0;
  cursorY = 0;
  // Blank cells use foreground 0 and background 2, the same values the readers return outside the
  // grid.
  for (TextCell& c : cells) c = TextCell{' ', 0, 2};
}

void TextGotoXY(int x, int y) {
  textScreen.cursorX = x;
  textScreen.cursorY = y;
}

void TextColor(uint8_t code) { textScreen.curFg = code; }
void TextBackground(uint8_t code) { textScreen.curBg = code; }

void TextPutChar(uint8_t c) {
  CTextScreen& t = textScreen;
  t.curChar = c;
  // A newline moves to the margin of the next row and writes no cell.
  if (c == 10) {
    ++t.cursorY;
    t.cursorX = t.margin;
    return;
  }
  int x = t.cursorX;
  int y = t.cursorY;
  // The cursor keeps advancing past the right edge; what falls outside is dropped.
  if (t.cursorX < INT32_MAX) ++t.cursorX;
  // The position is read before the cursor advances. A write outside the grid is dropped, but the
  // cursor still moves, so a string that starts off-screen lands in the right columns once it
  // comes back on.
  if (x < 0 || x >= kTextColumns || y < 0 || y >= t.rows) return;
  int index = x + kTextColumns * y;
  if (index < 0 || index > t.lastIndex) return;
  t.cells[index] = TextCell{c, t.curFg, t.curBg};
}

void TextPuts(const char* s) {
  if (s == nullptr) return;
  for (; *s != 0; ++s) TextPutChar(static_cast<uint8_t>(*s));
}

void TextPrintf(const char* format, ...) {
  if (format == nullptr) return;
  char buffer[kTextPrintfBuffer];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts longer output to fit the buffer and always terminates it.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  TextPuts(buffer);
}

void TextSetColumn(int x) {
  textScreen.margin = x;
  textScreen.cursorX = x;
}

int TextGetX() { return textScreen.cursorX; }
int TextGetY() { return textScreen.cursorY; }

void TextClear() {
  // Cells are painted in the current colours, so clearing also sets the background to curBg.
  TextFill(0, 0, kTextColumns - 1, textScreen.rows, ' ');
  TextGotoXY(0, 0);
}

void TextFill(int x0, int y0, int x1, int y1, uint8_t c) {
  // Both ranges are inclusive. If x0 > x1 or y0 > y1, nothing is filled.
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      TextGotoXY(x, y);
      TextPutChar(c);
    }
  }
}

// Only one pair is kept, so a second save before a restore loses the first.
void TextSaveColor() {
  textScreen.savedFg = textScreen.curFg;
  textScreen.savedBg = textScreen.curBg;
}

void TextRestoreColor() {
  textScreen.curFg = textScreen.savedFg;
  textScreen.curBg = textScreen.savedBg;
}

namespace {
const TextCell* CellAt(int x, int y) {
  if (x < 0 || x >= kTextColumns || y < 0 || y >= textScreen.rows) return nullptr;
  return &textScreen.cells[x + kTextColumns * y];
}
}  // namespace

uint8_t TextCharAt(int x, int y) {
  const TextCell* c = CellAt(x, y);
  return c ? c->ch : ' ';
}

uint8_t TextForegroundAt(int x, int y) {
  const TextCell* c = CellAt(x, y);
  return c ? c->fg : 0;
}

uint8_t TextBackgroundAt(int x, int y) {
  const TextCell* c = CellAt(x, y);
  return c ? c->bg : 2;
}

std::string TextRowString(int y) {
  if (y < 0 || y >= textScreen.rows) return std::string();
  std::string row(kTextColumns, ' ');
  for (int x = 0; x < kTextColumns; ++x) row[x] = static_cast<char>(TextCharAt(x, y));
  return row;
}

std::string TextScreenDump() {
  std::string out;
  for (int y = 0; y < textScreen.rows; ++y) {
    std::string row = TextRowString(y);
    // Trailing blanks are trimmed from each row. Every row still ends with '\n', so the dump
    // always has exactly rows lines.
    size_t end = row.find_last_not_of(' ');
    out += end == std::string::npos ? std::string() : row.substr(0, end + 1);
    out += '\n';
  }
  return out;
}

// Any code not listed, including 0, gives white.
ColorRGB ColorCodeToRGB(uint8_t code) {
  switch (code) {
    case 1: return {8, 8, 8};
    case 2: return {0, 0, 0};
    case 3: return {240, 100, 0};
    case 4: return {250, 120, 100};
    case 5: return {155, 0, 155};
    case 6: return {165, 97, 0};
    case 7: return {70, 70, 70};
    case 8: return {80, 80, 80};
    case 9: return {120, 120, 120};
    case 10: return {160, 160, 160};
    case 11: return {200, 200, 200};
    case 12: return {255, 0, 255};
    case 13: return {0, 255, 255};
    case 14: return {255, 255, 0};
    case 15: return {255, 0, 0};
    case 16: return {196, 0, 0};
    case 17: return {128, 0, 0};
    case 18: return {0, 255, 0};
    case 19: return {0, 196, 0};
    case 20: return {0, 128, 0};
    case 21: return {0, 0, 255};
    case 22: return {0, 0, 196};
    case 23: return {0, 0, 128};
    case 96: return {255, 0, 0};
    case 97: return {200, 0, 0};
    case 98: return {150, 0, 0};
    case 99: return {255, 255, 155};
    case 100: return {80, 80, 250};
    case 101: return {80, 80, 80};
    case 102: return {160, 160, 160};
    case 103: return {160, 80, 0};
    default: return {255, 255, 255};
  }
}

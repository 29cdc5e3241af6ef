#pragma once
// The 80 x 40 text screen every screen of the game is written into, and its colour codes.
// Pure data: drawing the cells onto the back buffer is TextRender's job (text_render.h).
#include <cstdint>
#include <string>

constexpr int kTextColumns = 80;
constexpr int kTextRows = 40;
constexpr int kTextMaxRows = 45;  // a larger row count is cut to this
constexpr int kTextCells = 4000;
constexpr int kTextPrintfBuffer = 4000;  // TextPrintf cuts longer texts at 3999 characters

struct TextCell {
  uint8_t ch;
  uint8_t fg;
  uint8_t bg;
};

class CTextScreen {
 public:
  CTextScreen() { Reset(); }
  // Back to the start state: 40 rows, cursor and margin 0, white on black, all blanks.
  void Reset();

  TextCell cells[kTextCells];
  uint8_t curChar = 0;
  uint8_t curFg = 0;
  uint8_t curBg = 2;
  uint8_t savedFg = 0;
  uint8_t savedBg = 2;
  int32_t rows = kTextRows;
  int32_t lastIndex = kTextRows * kTextColumns - 1;
  int32_t margin = 0;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
};

extern CTextScreen textScreen;

void TextGotoXY(int x, int y);
void TextColor(uint8_t code);
// Sets the background code of cells written from now on (2 is black and is not filled).
void TextBackground(uint8_t code);
// Writes one byte at the cursor; newline (10) returns to the margin on the next row. No wrap,
// no scroll: bytes outside the grid are dropped while the cursor still advances.
void TextPutChar(uint8_t c);
void TextPuts(const char* s);
void TextPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TextSetColumn(int x);
int TextGetX();
int TextGetY();
// Fills the grid with blanks in the current colours and homes the cursor; the margin is kept.
void TextClear();
void TextFill(int x0, int y0, int x1, int y1, uint8_t c);
void TextSaveColor();
void TextRestoreColor();
// Draws every cell and the mouse pointer onto the back buffer and presents it (text_render.cpp).
void TextRender();
// Makes the next TextRender draw every row (after the back buffer, the font or the colours changed).
void TextRenderInvalidate();

// Cell reads for the renderer, tests and screen dumps. Outside the grid they give
// a blank, white (0) and black (2).
uint8_t TextCharAt(int x, int y);
uint8_t TextForegroundAt(int x, int y);
uint8_t TextBackgroundAt(int x, int y);
// One row as text (80 bytes, control bytes kept); "" outside the grid.
std::string TextRowString(int y);
// The whole screen, one line per row with trailing blanks removed.
std::string TextScreenDump();

struct ColorRGB {
  uint8_t r;
  uint8_t g;
  uint8_t b;
};
// The fixed colour table; unlisted codes and codes from 128 up are white.
ColorRGB ColorCodeToRGB(uint8_t code);
// Packs a colour as R + G * 256 + B * 65536, the form the surface layer takes.
inline uint32_t PackRGB(ColorRGB c) { return c.r + c.g * 256u + c.b * 65536u; }

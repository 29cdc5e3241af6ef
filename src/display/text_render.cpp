// Draws the text screen onto the back buffer each frame and presents it. Only the text rows
// that changed since the last frame are drawn again, and only their pixels are presented; the
// back buffer ends up exactly as a full redraw would leave it.
#include <cstring>

#include "display/font.h"
#include "display/palette.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"

namespace {
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 23;
constexpr int kPointerSize = 32;
// Text rows that reach the display (the last one only with its top pixels).
constexpr int kBands = (kDisplayHeight + kCellHeight - 1) / kCellHeight;

// What the back buffer shows, as of the last TextRender.
struct Drawn {
  bool valid = false;
  TextCell cells[kTextCells];
  int32_t rows = 0;
  int32_t mouseX = 0, mouseY = 0;
  uint32_t drawCount = 0;  // the surface layer's count right after that render
};
Drawn drawn;

void MarkPointerBands(bool* dirty, int y) {
  for (int band = y / kCellHeight; band <= (y + kPointerSize - 1) / kCellHeight; ++band)
    if (band >= 0 && band < kBands) dirty[band] = true;
}

void DrawRow(int y) {
  const int cw = kCellWidth, ch = kCellHeight;
  for (int x = 0; x < kTextColumns; ++x) {
    const TextCell& cell = textScreen.cells[x + kTextColumns * y];
    ColorRGB bg = ColorCodeToRGB(cell.bg);
    // The box reaches one pixel into the next column, which that cell paints over.
    if (bg.r != 0 || bg.g != 0 || bg.b != 0) EDFillRect(x * cw, y * ch + 1, x * cw + cw, y * ch + ch - 1, PackRGB(bg));
    ColorRGB fg = TextColorToRGB(cell.fg);
    FontDrawChar(cell.ch, x * cw, y * ch, fg.r, fg.g, fg.b);
  }
}

}  // namespace

void TextRenderInvalidate() { drawn.valid = false; }

void TextRender() {
  const int cw = kCellWidth, ch = kCellHeight;
  // Without a display (in-process tests of game logic) only the mouse cell is worked out.
  if (!kgfx.initialised) {
    DrawMouseCursor(cw, ch);
    return;
  }
  const bool whole = !drawn.valid || drawn.rows != textScreen.rows || drawn.drawCount != EDDrawCount();
  bool dirty[kBands];
  for (int band = 0; band < kBands; ++band) {
    dirty[band] = whole || (band < textScreen.rows &&
                            std::memcmp(&drawn.cells[band * kTextColumns], &textScreen.cells[band * kTextColumns],
                                        sizeof(TextCell) * kTextColumns) != 0);
  }
  if (!whole && (drawn.mouseX != MouseX || drawn.mouseY != MouseY)) {
    MarkPointerBands(dirty, drawn.mouseY);
    MarkPointerBands(dirty, MouseY);
  }
  if (whole) EDFillRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, 0);
  for (int band = 0; band < kBands; ++band) {
    if (!dirty[band]) continue;
    const int top = band * ch, bottom = top + ch - 1 < kDisplayHeight ? top + ch - 1 : kDisplayHeight - 1;
    if (!whole) EDFillRect(0, top, kDisplayWidth - 1, bottom, 0);
    if (band < textScreen.rows) DrawRow(band);
    EDMarkChanged(top, bottom);
  }
  // Drawing the pointer again where it already is changes no pixel of an unchanged row.
  DrawMouseCursor(cw, ch);
  std::memcpy(drawn.cells, textScreen.cells, sizeof drawn.cells);
  drawn.rows = textScreen.rows;
  drawn.mouseX = MouseX;
  drawn.mouseY = MouseY;
  drawn.drawCount = EDDrawCount();
  drawn.valid = true;
  EDPresentChanged();
}

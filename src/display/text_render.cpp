// Draws the text screen onto the back buffer each frame and presents it.
#include "display/font.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"

namespace {
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 23;
}  // namespace

void TextRender() {
  const int cw = kCellWidth, ch = kCellHeight;
  // Without a display (in-process tests of game logic) only the mouse cell is worked out.
  if (!kgfx.initialised) {
    DrawMouseCursor(cw, ch);
    return;
  }
  EDFillRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, 0);
  for (int y = 0; y < textScreen.rows; ++y) {
    for (int x = 0; x < kTextColumns; ++x) {
      const TextCell& cell = textScreen.cells[x + kTextColumns * y];
      ColorRGB bg = ColorCodeToRGB(cell.bg);
      // The box reaches one pixel into the next column, which that cell paints over.
      if (bg.r != 0 || bg.g != 0 || bg.b != 0)
        EDFillRect(x * cw, y * ch + 1, x * cw + cw, y * ch + ch - 1, PackRGB(bg));
      ColorRGB fg = ColorCodeToRGB(cell.fg);
      FontDrawChar(cell.ch, x * cw, y * ch, fg.r, fg.g, fg.b);
    }
  }
  DrawMouseCursor(cw, ch);
  EDFlipBlit();
}

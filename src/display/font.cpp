/*
 * Draws characters of a bitmap font whose grid is described by an ini file. FontInit needs
 * InitAutoSurf to have run, since AutoSurf otherwise reports a fatal error and returns -1;
 * FontLoad then reads the grid. Each slot is a copy of the bitmap with its white pixels recoloured
 * to one colour, so FontDrawChar picks or loads a slot for the wanted colour and copies one cell
 * from it.
 */
#include "display/font.h"
#include "display/text_screen.h"

#include <cstdio>
#include <cstring>

#include "display/surface.h"
#include "foundation/log.h"
#include "shell/config_file.h"

CGlyphFont glyphFont;

namespace {

void BitmapName(char* out, size_t size) { std::snprintf(out, size, "%s.bmp", glyphFont.base); }

// The bitmap is loaded again on every slot load, so the copy is white before EDReplaceColor
// recolours it; an evicted slot 0 would otherwise no longer have white pixels to replace. Once one
// load reports width 0, later loads skip the bitmap.
void LoadSlot(int i, uint8_t r, uint8_t g, uint8_t b) {
  GlyphSlot& slot = glyphFont.slots[i];
  ++glyphFont.slotLoads;
  if (!glyphFont.bitmapFailed) {
    char name[kFontNameSize + 8];
    BitmapName(name, sizeof name);
    EDLoadSurface(slot.surfaceId, name);
    int width = EDSurfaceWidth(slot.surfaceId);
    int height = EDSurfaceHeight(slot.surfaceId);
    if (width == 0) {
      glyphFont.bitmapFailed = 1;
    } else if (!glyphFont.sizeWarned && (static_cast<long long>(glyphFont.w) * glyphFont.cx > width ||
                                         static_cast<long long>(glyphFont.h) * glyphFont.cy > height)) {
      // Glyphs past the bitmap's edge are simply not drawn; say it once.
      glyphFont.sizeWarned = 1;
      EDFatalError("[Font] The font bitmap is smaller than its description.");
    }
    EDSetColorKey(slot.surfaceId, 0);
  }
  slot.r = r;
  slot.g = g;
  slot.b = b;
  slot.valid = 1;
  // Runs even after a failed load, and the slot is still marked valid, so that colour is not tried
  // again.
  EDReplaceColor(slot.surfaceId, 255, 255, 255, r, g, b);
}

// Slots only ever become valid from index 0 up and are cleared together, so the first invalid slot
// means no later one holds the colour. With all slots taken, each new colour reloads slot 0.
int PickSlot(uint8_t r, uint8_t g, uint8_t b) {
  for (int i = 0; i < glyphFont.slotCount; ++i) {
    GlyphSlot& slot = glyphFont.slots[i];
    if (!slot.valid) {
      LoadSlot(i, r, g, b);
      return i;
    }
    if (slot.r == r && slot.g == g && slot.b == b) return i;
  }
  // Every slot holds another colour: slot 0 gives way.
  LoadSlot(0, r, g, b);
  return 0;
}

}  // namespace

void FontInit() {
  glyphFont.slotCount = kFontSlots;
  for (int i = 0; i < glyphFont.slotCount; ++i) {
    glyphFont.slots[i].surfaceId = AutoSurf();
    glyphFont.slots[i].valid = 0;
  }
}

void FontLoad(const char* base) {
  if (base == nullptr) base = "";
  std::snprintf(glyphFont.base, sizeof glyphFont.base, "%s", base);
  char ini[kFontNameSize + 8];
  std::snprintf(ini, sizeof ini, "%s.ini", glyphFont.base);
  // The font description is read without disturbing the game's own configuration file.
  ConfigFile saved = configFile;
  SetFile(ini);
  SetSection("font");
  glyphFont.w = GetInt("w");
  glyphFont.h = GetInt("h");
  glyphFont.cx = GetInt("cx");
  glyphFont.cy = GetInt("cy");
  configFile = saved;
  glyphFont.bitmapFailed = 0;
  glyphFont.sizeWarned = 0;
  TextRenderInvalidate();
  LogPrintf("[Debug] Font Load %s,%d,%d,%d,%d\n", ini, glyphFont.w, glyphFont.h, glyphFont.cx, glyphFont.cy);
}

void FontDrawChar(uint8_t c, int px, int py, uint8_t r, uint8_t g, uint8_t b) {
  if (c == 32) return;
  const CGlyphFont& f = glyphFont;
  // Control bytes and bytes from 128 up (negative as signed) show the blank glyph.
  long long n = static_cast<int8_t>(c) < 32 ? 1 : c - 31;
  int slot = PickSlot(r, g, b);
  if (f.w <= 0 || f.h <= 0 || f.cx <= 0 || f.cy <= 0) return;
  if (n > static_cast<long long>(f.cx) * f.cy) return;
  long long column = (n - 1) % f.cx;
  long long row = (n - 1) / f.cx;
  long long left = f.w * column, top = f.h * row;
  long long right = left + f.w - 1, bottom = top + f.h - 1;
  if (right > 0x7FFFFFFF || bottom > 0x7FFFFFFF) return;
  EDBltKeyed(f.slots[slot].surfaceId, px, py, static_cast<int>(left), static_cast<int>(top),
             static_cast<int>(right), static_cast<int>(bottom));
}

void FontInvalidate() {
  TextRenderInvalidate();
  for (int i = 0; i < kFontSlotRoom; ++i) glyphFont.slots[i].valid = 0;
}

void FontReset() {
  glyphFont = CGlyphFont();
  TextRenderInvalidate();
}

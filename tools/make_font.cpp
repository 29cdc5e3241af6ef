// Renders the game's bitmap font from a TrueType font: white glyphs on black, 16 to a row,
// glyph 1 the blank for code 32, then codes 33 to 127 in order. Writes the BMP and its .ini.
//
//   make_font FONT.ttf PIXEL_SIZE GLYPH_W GLYPH_H BASELINE OUT_BASE
//
// Strokes are rendered as one-bit pixels (hinted for monochrome), because the game recolours
// only pure white and keys out pure black.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 16;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 127;

void Put16(std::FILE* f, uint16_t v) {
  std::fputc(v & 255, f);
  std::fputc(v >> 8, f);
}

void Put32(std::FILE* f, uint32_t v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

bool WriteBmp(const std::string& name, int w, int h, const std::vector<uint8_t>& grey) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return false;
  int rowBytes = (w * 3 + 3) & ~3;
  uint32_t imageSize = static_cast<uint32_t>(rowBytes * h);
  std::fputc('B', f);
  std::fputc('M', f);
  Put32(f, 54 + imageSize);
  Put32(f, 0);
  Put32(f, 54);
  Put32(f, 40);
  Put32(f, static_cast<uint32_t>(w));
  Put32(f, static_cast<uint32_t>(h));
  Put16(f, 1);
  Put16(f, 24);
  Put32(f, 0);
  Put32(f, imageSize);
  Put32(f, 2835);
  Put32(f, 2835);
  Put32(f, 0);
  Put32(f, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint8_t v = grey[static_cast<size_t>(y) * w + x];
      std::fputc(v, f);
      std::fputc(v, f);
      std::fputc(v, f);
    }
    for (int pad = w * 3; pad < rowBytes; ++pad) std::fputc(0, f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: make_font FONT.ttf PIXEL_SIZE GLYPH_W GLYPH_H BASELINE OUT_BASE\n");
    return 2;
  }
  const char* fontFile = argv[1];
  int pixelSize = std::atoi(argv[2]);
  int gw = std::atoi(argv[3]);
  int gh = std::atoi(argv[4]);
  int baseline = std::atoi(argv[5]);
  std::string out = argv[6];
  if (pixelSize <= 0 || gw <= 0 || gh <= 0 || baseline <= 0 || baseline > gh) {
    std::fprintf(stderr, "make_font: sizes must be positive and the baseline inside the glyph\n");
    return 2;
  }
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, fontFile, 0, &face) != 0) {
    std::fprintf(stderr, "make_font: cannot open %s\n", fontFile);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  int count = kLastCode - kFirstCode + 1;
  int rows = (count + kColumns - 1) / kColumns;
  int w = kColumns * gw, h = rows * gh;
  std::vector<uint8_t> grey(static_cast<size_t>(w) * h, 0);
  for (int code = kFirstCode + 1; code < kLastCode; ++code) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    int index = code - kFirstCode;
    int ox = (index % kColumns) * gw, oy = (index / kColumns) * gh;
    // Centre the advance in the cell, so narrow fonts keep their spacing.
    int advance = static_cast<int>(g->advance.x >> 6);
    int left = ox + (gw - advance) / 2 + g->bitmap_left;
    int top = oy + baseline - g->bitmap_top;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned by = 0; by < bm.rows; ++by) {
      for (unsigned bx = 0; bx < bm.width; ++bx) {
        const uint8_t* row = bm.buffer + static_cast<long>(by) * bm.pitch;
        bool on = (row[bx >> 3] >> (7 - (bx & 7))) & 1;
        int x = left + static_cast<int>(bx), y = top + static_cast<int>(by);
        // Strokes that overhang the cell are cut, so no glyph bleeds into its neighbour.
        if (!on || x < ox || x >= ox + gw || y < oy || y >= oy + gh) continue;
        grey[static_cast<size_t>(y) * w + x] = 255;
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (!WriteBmp(out + ".bmp", w, h, grey)) {
    std::fprintf(stderr, "make_font: cannot write %s.bmp\n", out.c_str());
    return 1;
  }
  std::FILE* ini = std::fopen((out + ".ini").c_str(), "wb");
  if (ini == nullptr) return 1;
  std::fprintf(ini, "[font]\r\nw=%d\r\nh=%d\r\ncx=%d\r\ncy=%d\r\n", gw, gh, kColumns, rows);
  std::fclose(ini);
  return 0;
}

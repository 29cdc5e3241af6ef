// Cells to pixels: the text screen drawn onto the 1024 x 768 RGB565 back buffer, against
// libtcod's software rendering of the same console with a tileset of the same size.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <libtcod/console.h>
#include <libtcod/tileset.h>
#include <libtcod/tileset_render.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "display/font.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "shell/game_main.h"

namespace {

constexpr int kCellWidth = 12;
constexpr int kCellHeight = 23;

// A screen of play as the game draws it: messages, the map of a real floor, the status bar.
bool DrawPlayScreen() {
  if (!BenchNewGame(3)) return false;
  MainFrame();
  return true;
}

// 3200 glyphs, every third row on a background: the worst screen for ours.
void FillFullScreen() {
  textScreen.Reset();
  for (int y = 0; y < kTextRows; ++y) {
    TextGotoXY(0, y);
    TextColor(static_cast<uint8_t>(1 + y % 23));
    TextBackground(static_cast<uint8_t>(y % 3 == 0 ? 1 : 2));
    for (int x = 0; x < kTextColumns; ++x) TextPutChar(static_cast<uint8_t>(33 + (x + y) % 94));
  }
}

// Every row drawn again each time, as when the whole screen changed.
void BM_TextRenderFullScreen(benchmark::State& state) {
  if (!BenchStartDisplay()) return state.SkipWithError("no game folder with the font");
  FillFullScreen();
  for (auto _ : state) {
    TextRenderInvalidate();
    TextRender();
  }
  BenchStopDisplay();
}
BENCHMARK(BM_TextRenderFullScreen)->Unit(benchmark::kMicrosecond);

void BM_TextRenderPlayScreen(benchmark::State& state) {
  if (!DrawPlayScreen() || !BenchStartDisplay()) return state.SkipWithError("no game folder");
  TextRender();  // the glyph cache filled, as after the first frame of the game
  for (auto _ : state) {
    TextRenderInvalidate();
    TextRender();
  }
  BenchStopDisplay();
}
BENCHMARK(BM_TextRenderPlayScreen)->Unit(benchmark::kMicrosecond);

// libtcod's tileset made from the game's own font: each glyph at the top-left of a 12 x 23
// tile, white where the bitmap is lit, transparent elsewhere.
TCOD_Tileset* TcodTilesetFromFont() {
  SDL_Surface* raw = SDL_LoadBMP("data/DXData/font10x18.bmp");
  if (raw == nullptr) return nullptr;
  SDL_Surface* font = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (font == nullptr) return nullptr;
  TCOD_Tileset* tileset = TCOD_tileset_new(kCellWidth, kCellHeight);
  const CGlyphFont& f = glyphFont;
  std::vector<TCOD_ColorRGBA> tile(kCellWidth * kCellHeight);
  for (int code = 32; code < 128; ++code) {
    int n = code - 31;
    int left = f.w * ((n - 1) % f.cx), top = f.h * ((n - 1) / f.cx);
    for (auto& p : tile) p = TCOD_ColorRGBA{255, 255, 255, 0};
    for (int y = 0; y < f.h && y < kCellHeight && top + y < font->h; ++y)
      for (int x = 0; x < f.w && x < kCellWidth && left + x < font->w; ++x) {
        const uint8_t* px = static_cast<const uint8_t*>(font->pixels) + (top + y) * font->pitch + (left + x) * 4;
        bool lit = px[0] != 0 || px[1] != 0 || px[2] != 0;
        tile[y * kCellWidth + x].a = lit ? 255 : 0;
      }
    (void)TCOD_tileset_set_tile_(tileset, code, tile.data());
  }
  SDL_FreeSurface(font);
  return tileset;
}

// The game's text screen copied into a libtcod console of `rows` rows.
TCOD_Console* TcodConsoleFromScreen(int rows) {
  TCOD_Console* console = TCOD_console_new(kTextColumns, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kTextColumns; ++x) {
      const TextCell& cell = textScreen.cells[x + kTextColumns * y];
      ColorRGB fg = ColorCodeToRGB(cell.fg), bg = ColorCodeToRGB(cell.bg);
      TCOD_console_put_char_ex(console, x, y, cell.ch, TCOD_ColorRGB{fg.r, fg.g, fg.b},
                               TCOD_ColorRGB{bg.r, bg.g, bg.b});
    }
  return console;
}

// rows 40: the whole console; rows 33: only the rows the game's display shows.
void TcodRender(benchmark::State& state) {
  TCOD_Tileset* tileset = TcodTilesetFromFont();
  if (tileset == nullptr) return state.SkipWithError("font bitmap unreadable");
  TCOD_Console* console = TcodConsoleFromScreen(static_cast<int>(state.range(0)));
  SDL_Surface* surface = nullptr;
  (void)TCOD_tileset_render_to_surface(tileset, console, nullptr, &surface);  // the surface made
  for (auto _ : state) {
    // No cache console: every tile is drawn, as ours draws every cell.
    (void)TCOD_tileset_render_to_surface(tileset, console, nullptr, &surface);
    benchmark::DoNotOptimize(surface);
  }
  SDL_FreeSurface(surface);
  TCOD_console_delete(console);
  TCOD_tileset_delete(tileset);
  BenchStopDisplay();
}

void BM_TcodRenderPlayScreen(benchmark::State& state) {
  if (!DrawPlayScreen() || !BenchStartDisplay()) return state.SkipWithError("no game folder");
  TcodRender(state);
}
BENCHMARK(BM_TcodRenderPlayScreen)->Arg(40)->Arg(33)->Unit(benchmark::kMicrosecond);

// The same full screen of glyphs as BM_TextRenderFullScreen.
void BM_TcodRenderFullScreen(benchmark::State& state) {
  if (!BenchStartDisplay()) return state.SkipWithError("no game folder with the font");
  FillFullScreen();
  TcodRender(state);
}
BENCHMARK(BM_TcodRenderFullScreen)->Arg(40)->Arg(33)->Unit(benchmark::kMicrosecond);

// The floor of the machine: clearing a buffer the size of the back buffer.
void BM_MemsetBackBuffer(benchmark::State& state) {
  std::vector<uint16_t> buffer(kDisplayWidth * kDisplayHeight);
  for (auto _ : state) {
    std::memset(buffer.data(), 0, buffer.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size() * 2));
}
BENCHMARK(BM_MemsetBackBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

// A whole frame of the text screen drawn onto the back buffer, as every frame of the game does.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "display/font.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/game_path.h"

namespace {

bool StartDisplay() {
  char exe[PATH_MAX] = {};
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string folder = FindGameFolder(n > 0 ? exe : nullptr);
  if (folder.empty() || ::chdir(folder.c_str()) != 0) return false;
  EDSetWindow(nullptr);
  if (!EDInit()) return false;
  InitAutoSurf(51, 199);
  EDSetClipRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1);
  FontInit();
  FontLoad(kFontBase);
  return true;
}

void BM_TextRenderFullScreen(benchmark::State& state) {
  if (!StartDisplay()) {
    state.SkipWithError("no game folder with the font");
    return;
  }
  textScreen.Reset();
  for (int y = 0; y < kTextRows; ++y) {
    TextGotoXY(0, y);
    TextColor(static_cast<uint8_t>(1 + y % 23));
    TextBackground(static_cast<uint8_t>(y % 3 == 0 ? 1 : 2));
    for (int x = 0; x < kTextColumns; ++x) TextPutChar(static_cast<uint8_t>(33 + (x + y) % 94));
  }
  for (auto _ : state) TextRender();
  EDShutdown();
}
BENCHMARK(BM_TextRenderFullScreen)->Unit(benchmark::kMillisecond);

}  // namespace

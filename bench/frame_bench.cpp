// Whole frames without a player: the game's frame, the rendering and the presentation to an
// SDL software renderer, in play and in the menu; and a soak of random keys.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "bench_support.h"
#include "creatures/creature.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/random.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"

namespace {

// A hidden window on SDL's dummy video driver, whose renderer is the software one.
SDL_Window* BenchWindow() {
  static SDL_Window* window = nullptr;
  if (window != nullptr) return window;
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
  return window;
}

void Frames(benchmark::State& state, const char* keys, bool redraw = false) {
  if (!BenchNewGame(5)) return state.SkipWithError("no game folder");
  if (keys[0] != 0 && !BenchDriver().Play(keys)) return state.SkipWithError("the keys ended the game");
  SDL_Window* window = BenchWindow();
  if (window == nullptr || !BenchStartDisplay(window)) return state.SkipWithError("no display");
  int mode = gameMode;
  // A frame of the game and the window's drawing of it; with redraw, every cell is drawn
  // afresh as if the screen had changed.
  const auto frame = [redraw] {
    MainFrame();
    if (redraw) TextRenderInvalidate();
    TextRender();
  };
  frame();  // the glyph cache and the pointer loaded, as after the first frame
  for (auto _ : state) frame();
  if (gameMode != mode) state.SkipWithError("the screen changed during the run");
  BenchStopDisplay();
}

void BM_FramePlay(benchmark::State& state) { Frames(state, ""); }
void BM_FrameMenu(benchmark::State& state) { Frames(state, "<Space>"); }
// Every row drawn and presented again, as when the whole screen changed.
void BM_FramePlayRedrawn(benchmark::State& state) { Frames(state, "", true); }
BENCHMARK(BM_FramePlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePlayRedrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMenu)->Unit(benchmark::kMicrosecond);

// Random play, rendered and presented: a frame per key, a new run when the hero dies.
void BM_SoakFrame(benchmark::State& state) {
  static const char* const kKeys[] = {"Up",   "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "5",
                                      "a",    "idle", "Space", "Esc",  "i",    "z",   "f",    "F1",   "S-Right"};
  constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
  uint32_t seed = 7;
  if (!BenchNewGame(seed)) return state.SkipWithError("no game folder");
  SDL_Window* window = BenchWindow();
  if (window == nullptr || !BenchStartDisplay(window)) return state.SkipWithError("no display");
  uint32_t pick = 12345;
  long runs = 1;
  for (auto _ : state) {
    if (gameMode != MODE_PLAY && gameMode != MODE_MENU && gameMode != MODE_TARGET) {
      BenchNewGame(++seed);
      ++runs;
    }
    pick = pick * 1103515245u + 12345u;
    ScriptKey key;
    std::string token = kKeys[(pick >> 16) % kKeyCount];
    ParseKeyToken(token.size() == 1 ? token : "<" + token + ">", key);
    HeadlessDriver& driver = BenchDriver();
    driver.render = true;
    driver.Frame(key);
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
  state.counters["runs"] = static_cast<double>(runs);
  BenchStopDisplay();
}
BENCHMARK(BM_SoakFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Sets up shared state for the benchmarks: a scratch working folder holding a copy of the source
 * tree's data, a display and font for the rendering benchmarks, one persistent headless driver,
 * and a cached set of generated floors. BenchGameFolder does its setup once, and the calls that
 * start a game or a display check it first, so relative data paths resolve before any file is
 * read. BenchFloors generates its floors once through a started game and keeps snapshots of the
 * map grid. BenchLoadFloor copies a snapshot back into the global map, so a benchmark can switch
 * floors without generating them again.
 */
#include "bench_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "creatures/creature.h"
#include "display/font.h"
#include "display/surface.h"
#include "foundation/random.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "world/location.h"

namespace {
constexpr int kFloorSeeds = 8;
constexpr int kSpotsPerFloor = 8;
}  // namespace

bool BenchGameFolder() {
  // -1 means not yet tried, 0 means failed or in progress, and 1 means ready. A failure is
  // remembered, so later calls return false without trying again.
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready = 0;
  std::filesystem::path data = std::filesystem::path(VORLAN_SOURCE_DIR) / "data";
  if (!std::filesystem::is_directory(data)) return false;
  // mkdtemp rewrites the XXXXXX in place, so afterwards pattern holds the path of the folder it
  // created.
  char pattern[] = "/tmp/vorlan_bench_XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return false;
  std::error_code error;
  std::filesystem::copy(data, std::filesystem::path(pattern) / "data", std::filesystem::copy_options::recursive,
                        error);
  if (error || ::chdir(pattern) != 0) return false;
  // The copy goes when the benchmarks end, so smoke runs leave nothing behind.
  static std::string folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  ready = 1;
  return true;
}

bool BenchStartDisplay(SDL_Window* window) {
  if (!BenchGameFolder()) return false;
  EDSetWindow(window);
  if (!EDInit()) return false;
  InitAutoSurf(51, 199);
  EDSetClipRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1);
  FontReset();
  FontInit();
  FontLoad(kFontBase);
  return true;
}

void BenchStopDisplay() {
  EDShutdown();
  EDSetWindow(nullptr);
  FontReset();
}

HeadlessDriver& BenchDriver() {
  static HeadlessDriver driver;
  return driver;
}

bool BenchNewGame(uint32_t seed) {
  if (!BenchGameFolder()) return false;
  HeadlessDriver& driver = BenchDriver();
  driver.render = false;
  driver.Start(seed);
  return driver.Play("<Down> <Enter>") && gameMode == MODE_PLAY;
}

const std::vector<BenchFloor>& BenchFloors() {
  static std::vector<BenchFloor> floors;
  // If the game cannot start, the empty vector is returned and the next call tries again. Once
  // filled, the floors are returned as they are.
  if (!floors.empty() || !BenchNewGame(1)) return floors;
  for (int seed = 1; seed <= kFloorSeeds; ++seed) {
    // Seeding before each generation makes floor n come out the same on every run.
    RandomSeed(static_cast<uint32_t>(seed));
    tower.MoveToLocation();
    BenchFloor floor;
    floor.cells.assign(&map[0][0], &map[0][0] + MAP_WIDTH * MAP_HEIGHT);
    std::vector<MapPoint> open;
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x)
        if (map[x][y].passable) open.push_back({x, y});
    // The first spot is the player's position after generation.
    floor.spots.push_back({playerX, playerY});
    for (int i = 1; i < kSpotsPerFloor && !open.empty(); ++i)
      floor.spots.push_back(open[open.size() * i / kSpotsPerFloor]);
    floors.push_back(std::move(floor));
  }
  return floors;
}

void BenchLoadFloor(const BenchFloor& floor) {
  // This copies sizeof map bytes, which relies on cells holding exactly MAP_WIDTH * MAP_HEIGHT
  // entries, as BenchFloors stores them.
  std::memcpy(&map[0][0], floor.cells.data(), sizeof map);
}

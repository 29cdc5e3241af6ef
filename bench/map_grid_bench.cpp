// The map of one play frame: the field of view is recomputed from scratch every frame and the
// level is drawn into the text screen.
#include <benchmark/benchmark.h>

#include <string>

#include "creatures/creature.h"
#include "shell/game_state.h"
#include "world/map_grid.h"

namespace {

// An open level with pillars: the worst case for the line walks is a long unobstructed view.
void OpenLevel() {
  creatures.Clear();
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      bool edge = x == 0 || y == 0 || x == MAP_WIDTH - 1 || y == MAP_HEIGHT - 1;
      bool pillar = x % 7 == 3 && y % 5 == 2;
      SetMap(x, y, edge || pillar ? 1 : 0);
    }
  }
  Creature& hero = creatures.At(playerIndex);
  hero.lifeState = LIFE_ACTIVE;
  hero.party = 1;
  hero.glyph = '@';
  hero.x = playerX = 40;
  hero.y = playerY = 10;
  mapRebuildCreatures();
}

void BM_ComputeFov(benchmark::State& state) {
  OpenLevel();
  for (auto _ : state) {
    mapComputeFov();
    benchmark::DoNotOptimize(map[1][1].visible);
  }
}
BENCHMARK(BM_ComputeFov);

void BM_DrawMap(benchmark::State& state) {
  OpenLevel();
  for (auto _ : state) DrawMap(0, 6);
}
BENCHMARK(BM_DrawMap);

}  // namespace

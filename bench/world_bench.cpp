// Costs that grow with the work: a world turn with more and more creatures, and a floor's
// generation (build, write, load, populate).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "foundation/random.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "world/location.h"

namespace {

// Fills the floor up to `count` creatures (the hero included) with orcs on open cells, several
// to a cell once every open cell has one.
void Populate(int count) {
  for (int i = 2; i < dvector<Creature>::kCapacity; ++i) creatures.At(i).lifeState = LIFE_FREE;
  std::vector<MapPoint> open;
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (mapIsPassable(x, y)) open.push_back({x, y});
  for (int i = 0; i + 1 < count && !open.empty(); ++i) {
    MapPoint p = open[(i * 7) % open.size()];
    SpawnCreature(19, p.x, p.y);
  }
  mapRebuildCreatures();
}

// The hero outlasts any number of turns, so every turn is one of play.
void Immortal() {
  Creature& hero = creatures.At(playerIndex);
  hero.baseStat[STAT_MAX_HP] = hero.stat[STAT_MAX_HP] = hero.stat[STAT_HP] = 1000000000;
  hero.lifeState = LIFE_ACTIVE;
}

void BM_WorldTurn(benchmark::State& state) {
  if (!BenchNewGame(9)) return state.SkipWithError("no game folder");
  Populate(static_cast<int>(state.range(0)));
  int alive = 0;
  for (int i = 1; i < dvector<Creature>::kCapacity; ++i) alive += creatures.At(i).lifeState != 0;
  for (auto _ : state) {
    Immortal();
    WorldTurn();
  }
  state.counters["creatures"] = alive;
}
BENCHMARK(BM_WorldTurn)->Arg(1)->Arg(100)->Arg(511)->Unit(benchmark::kMicrosecond);

void BM_FloorGeneration(benchmark::State& state) {
  if (!BenchNewGame(11)) return state.SkipWithError("no game folder");
  for (auto _ : state) tower.MoveToLocation();
}
BENCHMARK(BM_FloorGeneration)->Unit(benchmark::kMicrosecond);

}  // namespace

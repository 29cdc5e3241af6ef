// Field of view on real generated floors: ours against libtcod's on the same transparency map.
#include <benchmark/benchmark.h>
#include <libtcod/fov.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "shell/game_state.h"

namespace {

// The thread's own processor time: other work on a shared machine does not count.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are combined into one nanosecond count; for example, 2 s and 500 ns
    // give 2000000500.
    return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
  }
};

struct TcodMapDeleter {
  // Lets unique_ptr free each libtcod map when the vector holding it is destroyed.
  void operator()(TCOD_Map* m) const { TCOD_map_delete(m); }
};
using TcodMap = std::unique_ptr<TCOD_Map, TcodMapDeleter>;

// One libtcod map per floor, built from the grid's own transparency and passability.
std::vector<TcodMap> TcodFloors() {
  std::vector<TcodMap> maps;
  for (const BenchFloor& floor : BenchFloors()) {
    // The floor is loaded first so that mapIsTransparent and mapIsOpen read this floor. The last
    // floor stays loaded afterwards.
    BenchLoadFloor(floor);
    TcodMap m(TCOD_map_new(MAP_WIDTH, MAP_HEIGHT));
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x)
        TCOD_map_set_properties(m.get(), x, y, mapIsTransparent(x, y) != 0, mapIsOpen(x, y) != 0);
    // maps[f] is built from floors[f], and TcodFov relies on that pairing of indices.
    maps.push_back(std::move(m));
  }
  return maps;
}

int Scenarios() {
  int n = 0;
  // This counts every spot on every floor: 8 floors with 8 spots each give 64. A floor has fewer
  // spots only when it has no passable cells, and it always keeps the player's spot.
  for (const BenchFloor& floor : BenchFloors()) n += static_cast<int>(floor.spots.size());
  return n;
}

// An iteration computes every floor's every standing cell; the counter gives one of them.
void PerFov(benchmark::State& state) {
  state.counters["fovs"] = Scenarios();
  // An iteration-invariant rate is the value times iterations divided by time. Inverting it
  // reports time per field of view rather than fields of view per second.
  state.counters["per_fov"] = benchmark::Counter(Scenarios(), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_FovOurs(benchmark::State& state) {
  const auto& floors = BenchFloors();
  if (floors.empty()) return state.SkipWithError("no generated floors");
  for (auto _ : state) {
    // Only the time inside the field-of-view loops is added up, so the floor copies are left out
    // of the reported time.
    Clock::duration spent{};
    for (const BenchFloor& floor : floors) {
      BenchLoadFloor(floor);
      auto start = Clock::now();
      for (MapPoint p : floor.spots) {
        playerX = p.x;
        playerY = p.y;
        mapComputeFov();
      }
      spent += Clock::now() - start;
    }
    // Keeps the writes to the visibility grid from being optimised away.
    benchmark::DoNotOptimize(map[0][0].visible);
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  PerFov(state);
}
// UseManualTime makes the time passed to SetIterationTime the reported time, instead of wall time.
BENCHMARK(BM_FovOurs)->UseManualTime()->Unit(benchmark::kMicrosecond);

template <TCOD_fov_algorithm_t algorithm>
void TcodFov(benchmark::State& state) {
  const auto& floors = BenchFloors();
  if (floors.empty()) return state.SkipWithError("no generated floors");
  // The libtcod maps are built once, outside the timed loop.
  std::vector<TcodMap> maps = TcodFloors();
  // Cells whose visibility differs from ours, over every floor and standing cell.
  long differ = 0;
  // The agreement check runs before timing, with our result in the global map and libtcod's in its
  // own map for the same floor and spot.
  for (size_t f = 0; f < floors.size(); ++f) {
    BenchLoadFloor(floors[f]);
    for (MapPoint p : floors[f].spots) {
      playerX = p.x;
      playerY = p.y;
      mapComputeFov();
      // Radius 0 and light_walls true, with the same arguments as the timed loop below.
      TCOD_map_compute_fov(maps[f].get(), p.x, p.y, 0, true, algorithm);
      for (int y = 0; y < MAP_HEIGHT; ++y)
        for (int x = 0; x < MAP_WIDTH; ++x)
          if ((map[x][y].visible != 0) != TCOD_map_is_in_fov(maps[f].get(), x, y)) ++differ;
    }
  }
  for (auto _ : state) {
    auto start = Clock::now();
    for (size_t f = 0; f < floors.size(); ++f)
      for (MapPoint p : floors[f].spots) TCOD_map_compute_fov(maps[f].get(), p.x, p.y, 0, true, algorithm);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  PerFov(state);
  state.counters["differing_cells"] = static_cast<double>(differ);
  // This cannot divide by zero, since a non-empty floor list means at least one spot per floor.
  state.counters["differing_per_fov"] = static_cast<double>(differ) / Scenarios();
}

// Each algorithm is its own template instance, so the algorithm is fixed at compile time inside
// the loop.
void BM_FovTcodBasic(benchmark::State& state) { TcodFov<FOV_BASIC>(state); }
void BM_FovTcodSymmetricShadowcast(benchmark::State& state) { TcodFov<FOV_SYMMETRIC_SHADOWCAST>(state); }
BENCHMARK(BM_FovTcodBasic)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FovTcodSymmetricShadowcast)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

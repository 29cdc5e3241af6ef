// The saved run: writing it (to a temporary file, flushed and renamed) and reading it back
// (read, checked, loaded), on a run in play; the size is reported beside.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "save/save_file.h"
#include "save/save_state.h"
#include "play/headless_driver.h"

namespace {

bool StartedRun() {
  if (!BenchNewGame(21)) return false;
  return BenchDriver().Play("<Right>*5 <Down>*3 <Space> <Right> <Esc>");
}

void BM_SaveWrite(benchmark::State& state) {
  if (!StartedRun()) return state.SkipWithError("no game folder");
  std::string why;
  for (auto _ : state)
    if (!SaveWrite(why)) return state.SkipWithError(why.c_str());
  state.counters["bytes"] = static_cast<double>(SaveEncode().size());
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);

void BM_SaveResume(benchmark::State& state) {
  if (!StartedRun()) return state.SkipWithError("no game folder");
  std::string why;
  if (!SaveWrite(why)) return state.SkipWithError(why.c_str());
  for (auto _ : state) {
    std::vector<uint8_t> file;
    size_t at = 0;
    if (!SaveRead(file, why) || !SaveDecode(file, at, why) || !SaveStateLoad(file.data() + at, file.size() - at, why))
      return state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_SaveResume)->Unit(benchmark::kMillisecond);

// What a replay pays per checked frame: the state captured and hashed.
void BM_CheckValue(benchmark::State& state) {
  if (!StartedRun()) return state.SkipWithError("no game folder");
  for (auto _ : state) benchmark::DoNotOptimize(SaveStateCapture());
}
BENCHMARK(BM_CheckValue)->Unit(benchmark::kMicrosecond);

}  // namespace

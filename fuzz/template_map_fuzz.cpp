// The template map builder on a fuzzed "Data/GenMap.txt" (the first two bytes pick the seed),
// followed by loading what it wrote, as every new floor does.
#include <cstdlib>

#include "foundation/file_rw.h"
#include "fuzz_support.h"
#include "levelgen/template_map.h"
#include "world/map_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  int seed = 1;
  if (size >= 2) {
    seed = 1 + (data[0] | data[1] << 8) % 20000;
    data += 2;
    size -= 2;
  }
  FuzzWriteFile("data/GenMap.txt", data, size);
  FuzzWriteFile("data/temp.txt", nullptr, 0);
  lgBuildTemplateMap(seed);
  mapLoadText("data/temp.txt", 0);
  return 0;
}

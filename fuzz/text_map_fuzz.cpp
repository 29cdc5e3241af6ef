// The text-map loader on a fuzzed "data/temp.txt", plain and extended.
#include "fuzz_support.h"
#include "world/map_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  int extended = size > 0 ? data[0] & 1 : 0;
  FuzzWriteFile("data/temp.txt", data, size);
  mapLoadText("data/temp.txt", extended);
  return 0;
}

// The INI reader and writer on a fuzzed "data/config.ini": reading never fails, and a value
// written is read back while the other settings stay as they were.
#include <cstdlib>

#include "fuzz_support.h"
#include "shell/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  FuzzWriteFile("data/config.ini", data, size);
  SetFile("data/config.ini");
  SetSection("difficulty");
  int start = GetInt("levelstart");
  int progress = GetInt("levelprogress");
  SetSection("test");
  int id = GetInt("gameid");
  int next = id == 2147483647 ? 0 : id + 1;
  SetInt("gameid", next);
  if (GetInt("gameid") != next) std::abort();
  SetSection("difficulty");
  if (GetInt("levelstart") != start || GetInt("levelprogress") != progress) std::abort();
  return 0;
}

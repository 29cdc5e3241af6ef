// The saved-game reader: any bytes are a whole file (refused with a reason unless sound) and a
// state body (loaded whole or not at all); a state it takes is played for a few frames.
#include <cstdlib>
#include <string>
#include <vector>

#include "display/window.h"
#include "fuzz_support.h"
#include "save/save_file.h"
#include "save/save_state.h"
#include "shell/game_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  static bool started = false;
  if (!started) {
    started = true;
    ResetGameState();
    InitGame();
  }
  const std::vector<uint8_t> file(data, data + size);
  size_t at = 0;
  std::string why;
  if (!SaveDecode(file, at, why) && why.empty()) std::abort();
  why.clear();
  if (!SaveStateLoad(data, size, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  for (const char key : {'\0', '6', '5', ' ', '\0'}) {
    lastChar = key;
    lastKey = 0;
    MainFrame();
  }
  return 0;
}

// The dialogue runner on a fuzzed "data/talk.lua": a script runs under its instruction and
// memory limits and leaves the game running, whatever it does.
#include "fuzz_support.h"
#include "items/container.h"
#include "items/item.h"
#include "script/dialogue.h"
#include "shell/message_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool kinds = false;
  FuzzGameFolder();
  if (!kinds) {
    kinds = true;
    iInit();
  }
  FuzzWriteFile("data/talk.lua", data, size);
  MeetNPC(size > 0 ? data[size - 1] % 4 : 1);
  iClearHeroItems();
  MessageLogReset();
  return 0;
}

// The text-art loader on a fuzzed picture, drawn where the title draws its castle.
#include "display/text_art.h"
#include "display/text_screen.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  FuzzWriteFile("data/ascii/castle.txt", data, size);
  TextClear();
  if (ascii.Load(kAsciiCastle, "data/ascii/castle.txt")) ascii.Draw(kAsciiCastle, 23, 0);
  TextSetColumn(0);
  ascii.Clear();
  return 0;
}

// The font description and bitmap loading: the first byte of the input says how many of the
// following bytes are the font's .ini; the rest is the font bitmap, also used as the mouse
// pointer. Then a line of text in two colours and the pointer are drawn from them.
#include "display/font.h"
#include "display/surface.h"
#include "display/window.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  size_t iniSize = size > 0 ? data[0] : 0;
  if (size > 0) {
    ++data;
    --size;
  }
  if (iniSize > size) iniSize = size;
  FuzzWriteFile("data/DXData/font10x18.ini", data, iniSize);
  FuzzWriteFile("data/DXData/font10x18.bmp", data + iniSize, size - iniSize);
  FuzzWriteFile("data/DXData/mouse.bmp", data + iniSize, size - iniSize);
  // No screen or back buffer: each takes 1.5 MB, which would cost more than the rest together.
  // The blits then find no target and are refused; the decoding and recolouring all run.
  kgfx.initialised = 1;
  EDResetFatalErrors();
  InitAutoSurf(51, 199);
  FontReset();
  FontInit();
  FontLoad(kFontBase);
  const char text[] = "Vorlan Didir ~\x7f\x01\xff";
  for (int i = 0; text[i] != 0; ++i) {
    FontDrawChar(static_cast<uint8_t>(text[i]), i * 12, 0, 255, 255, 255);
    FontDrawChar(static_cast<uint8_t>(text[i]), 1020, 760, 10, 200, 30);
  }
  ResetWindowInput();
  MouseX = 1000;
  MouseY = 750;
  DrawMouseCursor(12, 23);
  // Everything let go before the next input, so the leak check sees a balanced run.
  EDShutdown();
  return 0;
}

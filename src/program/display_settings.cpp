/*
 * Builds the window's options from the display section of data/config.ini, then lets --windowed
 * and --fullscreen override the configured full-screen choice and sets the text palette.
 * SaveDisplaySettings writes back only the full-screen state and window size that the window
 * reports the player changed, so settings left alone stay as the file has them.
 */
#include "program/display_settings.h"

#include <cstdlib>
#include <string>

#include "display/palette.h"
#include "foundation/log.h"
#include "shell/config_file.h"

namespace {

constexpr int kLargestWindow = 16384;

}  // namespace

WindowOptions ReadDisplaySettings(const CommandLine& cl) {
  WindowOptions options;
  bool highContrast = cl.highContrast;
  SetFile("data/config.ini");
  SetSection("display");
  std::string value;
  if (GetString("fullscreen", value)) {
    if (value == "0" || value == "1") options.windowed = value == "0";
    else LogPrintf("[Config] display fullscreen=%s is neither 0 nor 1; full screen is used\n", value.c_str());
  }
  // --fullscreen is tested last, so when both flags are given the run is full screen.
  if (cl.windowed) options.windowed = true;
  if (cl.fullscreen) options.windowed = false;
  auto side = [&](const char* key, int least, int& out) {
    if (!GetString(key, value)) return;
    const int v = std::atoi(value.c_str());
    // A value outside least..16384 leaves out unchanged, and the log line reports that kept value.
    if (v >= least && v <= kLargestWindow) out = v;
    else LogPrintf("[Config] display %s=%s is no window size; %d is used\n", key, value.c_str(), out);
  };
  side("width", kWindowMinWidth, options.width);
  side("height", kWindowMinHeight, options.height);
  if (GetString("palette", value)) {
    // Either the configuration or --high-contrast turns the palette on; palette=standard cannot
    // undo the flag.
    if (value == "high-contrast") highContrast = true;
    else if (value != "standard") LogPrintf("[Config] display palette=%s is unknown; the standard palette is used\n", value.c_str());
  }
  options.integerScale = cl.integerScale;
  TextSetHighContrast(highContrast);
  return options;
}

void SaveDisplaySettings() {
  const WindowPlacement p = WindowGetPlacement();
  // With nothing changed the configuration file is not touched at all.
  if (!p.fullScreenChosen && !p.sizeChosen) return;
  SetFile("data/config.ini");
  SetSection("display");
  if (p.fullScreenChosen) SetInt("fullscreen", p.fullScreen ? 1 : 0);
  if (p.sizeChosen) {
    SetInt("width", p.width);
    SetInt("height", p.height);
  }
}


// The display section of the configuration, the command line's display options and the
// high-contrast palette.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/palette.h"
#include "program/command_line.h"
#include "shell/config_file.h"
#include "program/display_settings.h"
#include "support/temp_folder.h"

namespace {

CommandLine Parse(std::vector<const char*> args) {
  // The parser expects a program name in argv[0], so one is put first; the casts only satisfy the
  // char* signature and rely on the parser not writing into the literals.
  std::vector<char*> argv = {const_cast<char*>("vorlan")};
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Hue in degrees of a colour with some saturation.
double Hue(ColorRGB c) {
  const double r = c.r, g = c.g, b = c.b;
  // atan2(√3(g − b), 2r − g − b) gives the hue angle; adding 360 and taking fmod maps it into 0 to
  // 360; for a grey both arguments are 0, so callers compare hues only for coloured values.
  return std::fmod(std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180.0 / M_PI + 360.0, 360.0);
}

TEST(DisplaySettings, ConfigurationChoosesAndTheCommandLineOverridesForItsRun) {
  struct Case {
    const char* file;  // the display section's lines
    std::vector<const char*> args;
    bool windowed;
    int width, height;
    bool highContrast;
  };
  // With no display lines the result is full screen at 1024 x 768; sizes outside the accepted
  // range fall back to both defaults, 320 x 240 is accepted, an unknown palette leaves the
  // standard one, and the command-line flags win over the file for that run.
  const Case cases[] = {
      {"", {}, false, 1024, 768, false},
      {"fullscreen=0\nwidth=700\nheight=525\n", {}, true, 700, 525, false},
      {"fullscreen=0\n", {"--fullscreen"}, false, 1024, 768, false},
      {"fullscreen=1\n", {"--windowed"}, true, 1024, 768, false},
      {"width=100\nheight=99999\n", {}, false, 1024, 768, false},  // no window sizes: the defaults
      {"width=320\nheight=240\n", {}, false, 320, 240, false},
      {"palette=high-contrast\n", {}, false, 1024, 768, true},
      {"palette=standard\n", {"--high-contrast"}, false, 1024, 768, true},
      {"palette=neon\n", {}, false, 1024, 768, false},
      {"fullscreen=no\n", {}, false, 1024, 768, false},  // neither 0 nor 1: full screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempGameFolder folder;
    // A [test] section comes first so the settings must be read from the [display] section and not
    // from the start of the file.
    folder.WriteFile("data/config.ini", std::string("[test]\ngameid=3\n[display]\n") + c.file);
    const WindowOptions o = ReadDisplaySettings(Parse(c.args));
    EXPECT_EQ(o.windowed, c.windowed);
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(TextHighContrast(), c.highContrast);
    if (std::string(c.file) == "fullscreen=no\n") {
      EXPECT_NE(folder.Log().find("[Config] display fullscreen=no is neither 0 nor 1; full screen is used"),
                std::string::npos);
    }
  }
  // High contrast is global state, so it is switched off to leave the standard palette for later
  // tests.
  TextSetHighContrast(false);
}

TEST(DisplaySettings, TextValuesAreWrittenInPlaceAndReadBackQuietly) {
  TempGameFolder folder;
  folder.WriteFile("data/config.ini", "[display]\n; the palette\npalette=standard\n[test]\ngameid=1\n");
  SetFile("data/config.ini");
  SetSection("display");
  std::string value;
  EXPECT_FALSE(GetString("width", value));
  SetString("palette", "high-contrast");
  SetInt("width", 800);
  EXPECT_TRUE(GetString("palette", value));
  EXPECT_EQ(value, "high-contrast");
  // An existing key is replaced on its own line, keeping the comment above it, and a new key is
  // added at the end of its section, before the next section starts.
  EXPECT_EQ(folder.ReadFile("data/config.ini"),
            "[display]\n; the palette\npalette=high-contrast\nwidth=800\n[test]\ngameid=1\n");
}

TEST(DisplaySettings, CommandLineOptions) {
  const CommandLine cl = Parse({"--max-fps", "30", "--integer-scale", "--high-contrast", "--fullscreen"});
  EXPECT_EQ(cl.error, "");
  EXPECT_TRUE(cl.hasMaxFps);
  EXPECT_EQ(cl.maxFps, 30u);
  EXPECT_TRUE(cl.integerScale);
  EXPECT_TRUE(cl.highContrast);
  EXPECT_TRUE(cl.fullscreen);
  // 0 is inside the accepted range 0 to 1000; with the value missing, the message has no quoted
  // value.
  EXPECT_EQ(Parse({"--max-fps", "0"}).maxFps, 0u);
  EXPECT_EQ(Parse({"--max-fps", "1001"}).error, "--max-fps needs a whole number from 0 to 1000, not '1001'");
  EXPECT_EQ(Parse({"--max-fps"}).error, "--max-fps needs a whole number from 0 to 1000");
  EXPECT_EQ(Parse({"--windowed", "--fullscreen"}).error, "--windowed and --fullscreen cannot be combined");
}

TEST(Palette, HighContrastLiftsEveryColourTo4Point5KeepingItsHueAndTheDefaultStays) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const ColorRGB c = ColorCodeToRGB(static_cast<uint8_t>(code));
    TextSetHighContrast(false);
    const ColorRGB standard = TextColorToRGB(static_cast<uint8_t>(code));
    EXPECT_TRUE(standard.r == c.r && standard.g == c.g && standard.b == c.b);
    TextSetHighContrast(true);
    const ColorRGB lifted = TextColorToRGB(static_cast<uint8_t>(code));
    // Pure black is kept unlifted, since it is the colour for text on light boxes.
    if (c.r == 0 && c.g == 0 && c.b == 0) {
      EXPECT_TRUE(lifted.r == 0 && lifted.g == 0 && lifted.b == 0);  // text on light boxes
      continue;
    }
    EXPECT_GE(ContrastAgainstBlack(lifted), kHighContrastMinimum);
    // A colour that already reaches the minimum contrast must come back unchanged.
    if (ContrastAgainstBlack(c) >= kHighContrastMinimum) {
      EXPECT_TRUE(lifted.r == c.r && lifted.g == c.g && lifted.b == c.b);
    }
    if (c.r == c.g && c.g == c.b) {
      EXPECT_TRUE(lifted.r == lifted.g && lifted.g == lifted.b);
    } else {
      EXPECT_NEAR(Hue(lifted), Hue(c), 1.5);
    }
  }
  TextSetHighContrast(false);
  // The colours a player could not read.
  EXPECT_LT(ContrastAgainstBlack(ColorCodeToRGB(22)), 2.0);
  EXPECT_LT(ContrastAgainstBlack(ColorCodeToRGB(7)), 2.5);
}

}  // namespace

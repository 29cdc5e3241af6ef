// Pixel tests of the surface layer, the font and the text renderer on the real back buffer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/font.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> boxes;
void RecordBox(const char* caption, const char* text) { boxes.push_back(std::string(caption) + "|" + text); }

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kWhite = 0xFFFF;

// Writes a 24-bit BMP; pixels are packed R + G * 256 + B * 65536, row by row.
void WriteBmp(const char* name, int w, int h, const std::vector<uint32_t>& pixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      SDL_Rect r{x, y, 1, 1};
      SDL_FillRect(s, &r, SDL_MapRGB(s->format, p & 255, (p >> 8) & 255, (p >> 16) & 255));
    }
  }
  ASSERT_EQ(SDL_SaveBMP(s, name), 0);
  SDL_FreeSurface(s);
}

// The display started as the window does, in a fresh game folder.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes.clear();
    EDResetFatalErrors();
    EDSetFatalBoxHook(RecordBox);
    EDSetWindow(nullptr);
    ResetWindowInput();
    textScreen.Reset();
    FontReset();
  }
  void TearDown() override {
    EDShutdown();
    EDSetFatalBoxHook(nullptr);
    EDResetFatalErrors();
    FontReset();
    ResetWindowInput();
    textScreen.Reset();
  }
  // Starts the layer with the shipped font (unless a test wrote its own) and pointer.
  void Start(bool shippedData = true) {
    if (shippedData) folder.CopyShipped("data/DXData");
    ASSERT_EQ(EDInit(), 1);
    InitAutoSurf(51, 199);
    EDSetClipRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1);
    FontInit();
    FontLoad(kFontBase);
    // The pointer sits far off the text unless a test moves it.
    MouseX = 1000;
    MouseY = 740;
  }
  uint16_t Pixel(int x, int y) { return EDGetPixel(kSurfaceBackBuffer, x, y); }
  // Number of pixels of the given value inside a rectangle of the back buffer.
  int Count(int x0, int y0, int x1, int y1, uint16_t value) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += Pixel(x, y) == value;
    return n;
  }
  TempGameFolder folder;
};

TEST_F(DisplayTest, PackedColoursConvertToRgb565) {
  Start();
  EXPECT_EQ(EDConvertColor(0xFFFFFF), 0xFFFF);
  EXPECT_EQ(EDConvertColor(0x0000FF), kRed);
  EXPECT_EQ(EDConvertColor(0x00FF00), 0x07E0);
  EXPECT_EQ(EDConvertColor(0xFF0000), 0x001F);
  EXPECT_EQ(EDConvertColor(0x080808), 0x0841);
}

TEST_F(DisplayTest, GlyphIsDrawnInItsColourWithBlackTransparent) {
  Start();
  // The glyph for 'A' as the font bitmap holds it.
  ASSERT_EQ(EDLoadSurface(40, "data/DXData/font10x18.bmp"), 1);
  int glyph = 'A' - 31, cx = glyphFont.cx;
  int sx = ((glyph - 1) % cx) * glyphFont.w, sy = ((glyph - 1) / cx) * glyphFont.h;
  TextColor(15);
  TextBackground(1);
  TextGotoXY(2, 1);
  TextPutChar('A');
  TextRender();
  int strokes = 0;
  const uint16_t background = EDConvertColor(0x080808);
  for (int y = 0; y < glyphFont.h; ++y) {
    for (int x = 0; x < glyphFont.w; ++x) {
      bool white = EDGetPixel(40, sx + x, sy + y) == kWhite;
      int px = 24 + x, py = 23 + y;
      // The background box leaves the cell's top row unfilled.
      uint16_t under = y == 0 ? 0 : background;
      ASSERT_EQ(Pixel(px, py), white ? kRed : under) << x << "," << y;
      strokes += white;
    }
  }
  EXPECT_GT(strokes, 10);
  // The presented picture is the back buffer.
  EXPECT_EQ(EDGetPixel(kSurfaceScreen, 24 + 5, 23 + 9), Pixel(24 + 5, 23 + 9));
}

TEST_F(DisplayTest, BackgroundBoxesAndBlackCells) {
  Start();
  TextBackground(1);
  TextGotoXY(1, 1);
  TextPutChar(' ');
  TextBackground(2);
  TextPutChar(' ');
  TextRender();
  const uint16_t dark = EDConvertColor(0x080808);
  // Cell (1, 1) spans x 12..23, y 23..45; its box is x 12..24, y 24..45: one pixel shorter
  // and one wider.
  EXPECT_EQ(Count(12, 24, 24, 45, dark), 13 * 22);
  EXPECT_EQ(Pixel(12, 23), 0);
  EXPECT_EQ(Pixel(12, 46), 0);
  EXPECT_EQ(Pixel(25, 30), 0);  // the black cell beside it is not filled
  EXPECT_EQ(Pixel(11, 30), 0);
}

TEST_F(DisplayTest, ControlBytesDrawTheBlankGlyphAndRowsPastTheDisplayAreNotDrawn) {
  Start();
  TextColor(14);
  TextGotoXY(0, 0);
  TextPuts("\t\r");
  TextPutChar(200);
  // Row 33 reaches past the bottom of the display.
  TextBackground(1);
  TextGotoXY(0, 33);
  TextPuts("WWWW");
  TextRender();
  EXPECT_EQ(Count(0, 0, 35, 22, EDConvertColor(0x00FFFF)), 0);
  EXPECT_EQ(Count(0, 759, 60, 767, EDConvertColor(0x080808)), 0);
  EXPECT_EQ(Count(0, 759, 60, 767, EDConvertColor(0xFFFFFF)), 0);
}

TEST_F(DisplayTest, The33rdColourReloadsSlotZero) {
  Start();
  for (int i = 0; i < 32; ++i) FontDrawChar('#', 0, 0, static_cast<uint8_t>(i + 1), 0, 0);
  EXPECT_EQ(glyphFont.slotLoads, 32);
  FontDrawChar('#', 0, 0, 1, 0, 0);  // a colour already held: no load
  EXPECT_EQ(glyphFont.slotLoads, 32);
  FontDrawChar('#', 100, 100, 0, 0, 255);
  EXPECT_EQ(glyphFont.slotLoads, 33);
  EXPECT_EQ(glyphFont.slots[0].b, 255);
  EXPECT_GT(Count(100, 100, 109, 117, 0x001F), 0);
  // The first colour lost its slot and is loaded into slot 0 again.
  FontDrawChar('#', 0, 0, 1, 0, 0);
  EXPECT_EQ(glyphFont.slotLoads, 34);
  EXPECT_EQ(glyphFont.slots[0].r, 1);
  EXPECT_EQ(glyphFont.slots[0].b, 0);
  FontInvalidate();
  FontDrawChar('#', 0, 0, 1, 0, 0);
  EXPECT_EQ(glyphFont.slotLoads, 35);
}

TEST_F(DisplayTest, KeyedBlitAcrossTheEdgeDrawsNothingButTheClippedOneDrawsTheVisiblePart) {
  Start();
  ASSERT_EQ(EDCreateSurface(40, 8, 8), 1);
  kgfx.drawTarget = 40;
  EDFillRect(0, 0, 7, 7, 0x00FFFF);
  EDFillRect(0, 0, 0, 7, 0);  // a black, keyed column
  kgfx.drawTarget = kSurfaceBackBuffer;
  EDSetColorKey(40, 0);
  const uint16_t yellow = EDConvertColor(0x00FFFF);
  EDBltKeyed(40, 1020, 100, 0, 0, 7, 7);
  EXPECT_EQ(Count(1016, 96, 1023, 111, yellow), 0);
  EDBltKeyed(40, -2, 200, 0, 0, 7, 7);
  EXPECT_EQ(Count(0, 200, 10, 207, yellow), 0);
  EDBltKeyed(40, 1016, 100, 0, 0, 7, 7);  // wholly on the display
  EXPECT_EQ(Count(1016, 100, 1023, 107, yellow), 7 * 8);

  EDBltClippedKeyed(40, 1020, 300, 0, 0, 7, 7);
  EXPECT_EQ(Count(1020, 300, 1023, 307, yellow), 3 * 8);  // column 0 is keyed out
  EXPECT_EQ(Pixel(1020, 300), 0);
  EDBltClippedKeyed(40, -3, 764, 0, 0, 7, 7);
  EXPECT_EQ(Count(0, 764, 7, 767, yellow), 5 * 4);
  EDBltClippedKeyed(40, 2000, 2000, 0, 0, 7, 7);  // wholly outside: nothing, no fault
  EDBltClippedKeyed(40, -100, -100, 0, 0, 7, 7);
}

TEST_F(DisplayTest, ReplaceColourTurnsWhiteRedAndLeavesBlack) {
  Start();
  ASSERT_EQ(EDLoadSurface(40, "data/DXData/font10x18.bmp"), 1);
  int w = EDSurfaceWidth(40), h = EDSurfaceHeight(40);
  int white = 0, black = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint16_t p = EDGetPixel(40, x, y);
      white += p == kWhite;
      black += p == 0;
    }
  ASSERT_GT(white, 0);
  ASSERT_EQ(white + black, w * h);  // the shipped font is pure white on pure black
  EXPECT_EQ(EDReplaceColor(40, 255, 255, 255, 255, 0, 0), kEdOk);
  int red = 0, black2 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint16_t p = EDGetPixel(40, x, y);
      red += p == kRed;
      black2 += p == 0;
    }
  EXPECT_EQ(red, white);
  EXPECT_EQ(black2, black);
  EXPECT_EQ(EDReplaceColor(41, 255, 255, 255, 255, 0, 0), kEdInvalidArg);
}

TEST_F(DisplayTest, AutomaticSurfaceIdsAndFatalBoxes) {
  InitAutoSurf(51, 199);
  for (int expected = 52; expected <= 200; ++expected) ASSERT_EQ(AutoSurf(), expected);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(AutoSurf(), -1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "RAVOD: Fatal Error|AutoSurf: Out of surfaces");

  InitAutoSurf(51, 201);
  EXPECT_EQ(boxes.back(), "RAVOD: Fatal Error|InitAutoSurf: Invalid surface id. (max ID=100 (EDSURFMAX))");
  EXPECT_EQ(AutoSurf(), -1);  // not initialised: the third box
  EXPECT_EQ(boxes.back(), "RAVOD: Fatal Error|AutoSurf: Not initiated");
  InitAutoSurf(7, 100);  // a fourth fatal error shows no box
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(EDFatalErrorCount(), 4);
  EXPECT_NE(folder.Log().find("[EDFatalError] AutoSurf: Not initiated\n"), std::string::npos);
  EXPECT_EQ(folder.Log().find("min ID=8"), std::string::npos);

  EDResetFatalErrors();
  boxes.clear();
  InitAutoSurf(7, 100);
  EXPECT_EQ(boxes.back(), "RAVOD: Fatal Error|InitAutoSurf: Invalid surface id. (min ID=8)");
  InitAutoSurf(51, 200);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(AutoSurf(), 52);
}

TEST_F(DisplayTest, LoadingAMissingBitmapShowsABoxAndLeavesTheSurfaceEmpty) {
  Start();
  EXPECT_EQ(EDLoadSurface(40, "data/nothing.bmp"), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "RAVOD: Fatal Error|[LoadSurface] File Not Found.");
  EXPECT_EQ(EDSurfaceWidth(40), 0);
  EDBltKeyed(40, 0, 0, 0, 0, 7, 7);
  EDBltClippedKeyed(40, 0, 0, 0, 0, 7, 7);
  EXPECT_NE(folder.Log().find("ED DEBUG: EDLoadSurface, 1040 ED_NOBITMAP\n"), std::string::npos);
  EXPECT_EQ(EDLoadSurface(1, "data/DXData/mouse.bmp"), 1);  // the back buffer is not a bitmap slot
  EXPECT_EQ(EDSetColorKey(4999, 0), kEdNoSurface);
  EXPECT_NE(folder.Log().find("ED DEBUG: EDSetColorKey, 1020 ED_NOSURFACE\n"), std::string::npos);
}

TEST_F(DisplayTest, RestoringAfterADeviceResetReloadsBitmapsAndEmptiesTheGlyphCache) {
  Start();
  ASSERT_EQ(EDLoadSurface(40, "data/DXData/mouse.bmp"), 1);
  EDReplaceColor(40, 255, 0, 255, 0, 0, 0);
  EXPECT_EQ(EDRestoreSurfaces(), 0);
  EDMarkLost();
  EXPECT_EQ(EDRestoreSurfaces(), 1);
  EXPECT_EQ(kgfx.surfaces[40].restored, 1);
  EXPECT_EQ(EDGetPixel(40, 31, 0), EDConvertColor(0xFF00FF));  // reloaded from its file
  // The frame loop's poll empties the glyph cache and redraws at once.
  AppActive = 1;
  TextColor(15);
  TextPuts("X");
  TextRender();
  ASSERT_TRUE(glyphFont.slots[0].valid);
  EDMarkLost();
  PollInput();
  EXPECT_TRUE(glyphFont.slots[0].valid);  // reloaded by the redraw
  EXPECT_EQ(glyphFont.slotLoads, 2);
}

TEST_F(DisplayTest, MousePointerIsClippedAndGivesTheCell) {
  Start();
  MouseX = 1023;
  MouseY = 767;
  TextRender();
  EXPECT_EQ(MouseCellX, 85);
  EXPECT_EQ(MouseCellY, 33);
  EXPECT_EQ(Pixel(1023, 767), 0);  // the pointer's black outline tip
  MouseX = 100;
  MouseY = 100;
  TextRender();
  EXPECT_EQ(Pixel(100, 100), 0);
  EXPECT_EQ(Pixel(101, 103), kWhite);  // inside the arrow
  EXPECT_EQ(Pixel(131, 100), 0);       // magenta is transparent
  EXPECT_EQ(Count(100, 100, 131, 131, EDConvertColor(0xFF00FF)), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DisplayTest, RenderingWithoutADisplayOnlyFindsTheMouseCell) {
  TextPuts("game logic tests run without a window");
  MouseX = 30;
  MouseY = 50;
  TextRender();
  EXPECT_EQ(MouseCellX, 2);
  EXPECT_EQ(MouseCellY, 2);
  EXPECT_EQ(folder.Log(), "");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DisplayTest, TheFirstFrameLastsNoTime) {
  FrameTiming();
  EXPECT_EQ(FrameSeconds, 0.0f);
  EXPECT_EQ(TotalSeconds, 0.0f);
  SDL_Delay(2);
  FrameTiming();
  EXPECT_GT(FrameSeconds, 0.001f);
  EXPECT_GT(FramesPerSecond, 0.0f);
  EXPECT_EQ(TotalSeconds, FrameSeconds);
}

// Bad font descriptions: nothing drawn, no fault, whatever the numbers.
TEST_F(DisplayTest, BadFontDescriptionsDrawNothing) {
  const char* inis[] = {
      nullptr,
      "[font]\nw=0\nh=0\ncx=0\ncy=0\n",
      "[font]\nw=10\nh=18\ncx=0\ncy=6\n",
      "[font]\nw=-10\nh=-18\ncx=-16\ncy=-6\n",
      "[font]\nw=2147483647\nh=2147483647\ncx=2147483647\ncy=2147483647\n",
      "[font]\nw=100000\nh=100000\ncx=1\ncy=1\n",
  };
  for (const char* ini : inis) {
    SCOPED_TRACE(ini ? ini : "missing");
    TempGameFolder local;
    local.CopyShipped("data/DXData/font10x18.bmp");
    local.CopyShipped("data/DXData/mouse.bmp");
    if (ini != nullptr) local.WriteFile("data/DXData/font10x18.ini", ini);
    Start(false);
    textScreen.Reset();
    TextColor(15);
    TextPuts("Hello\t");
    TextRender();
    EXPECT_EQ(Count(0, 0, 100, 22, kRed), 0);
    EDShutdown();
    FontReset();
  }
  EXPECT_LE(boxes.size(), 3u);
}

TEST_F(DisplayTest, BadFontOrPointerBitmapsShowOneBoxAndPlayGoesOn) {
  // File header, then an information header of 40 bytes: 1048576 x 1048576 pixels, 32 bits.
  const std::string kHugeBitmap("BM\x36\0\0\0\0\0\0\0\x36\0\0\0"
                                "\x28\0\0\0\0\0\x10\0\0\0\x10\0\x01\0\x20\0\0\0\0\0"
                                "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                                54);
  struct Case {
    const char* name;
    bool present;  // false: the files are missing
    std::string fontContent;
    std::string pointerContent;
  } cases[] = {
      {"missing", false, "", ""},
      {"empty", true, "", ""},
      {"not a bitmap", true, "this is text", "BM but not really"},
      // A damaged header that claims a million pixels a side must not make the decoder ask
      // for terabytes.
      {"huge header", true, kHugeBitmap, kHugeBitmap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameFolder local;
    local.CopyShipped("data/DXData/font10x18.ini");
    if (c.present) local.WriteFile("data/DXData/font10x18.bmp", c.fontContent);
    if (c.present) local.WriteFile("data/DXData/mouse.bmp", c.pointerContent);
    boxes.clear();
    EDResetFatalErrors();
    Start(false);
    for (int frame = 0; frame < 3; ++frame) {
      for (int code = 0; code < 40; ++code) {
        TextColor(static_cast<uint8_t>(code));
        TextPutChar('A');
      }
      TextRender();
    }
    EXPECT_EQ(Count(0, 0, 1023, 767, 0), 1024 * 768);
    ASSERT_EQ(boxes.size(), 2u);  // one for the font, one for the pointer
    EDShutdown();
    FontReset();
    ResetWindowInput();
    MouseX = 1000;
  }
}

TEST_F(DisplayTest, BitmapsOfTheWrongSizeShowOneBoxAndDrawWhatTheyCan) {
  folder.CopyShipped("data/DXData/font10x18.ini");
  // A font bitmap of one row of glyphs: the first 16 codes draw, the rest do not.
  std::vector<uint32_t> font(160 * 18, 0);
  for (int x = 0; x < 160; ++x) font[static_cast<size_t>(5) * 160 + x] = 0xFFFFFF;
  WriteBmp("data/DXData/font10x18.bmp", 160, 18, font);
  std::vector<uint32_t> pointer(16 * 16, 0xFFFFFF);
  WriteBmp("data/DXData/mouse.bmp", 16, 16, pointer);
  Start(false);
  MouseX = 500;
  MouseY = 500;
  TextColor(15);
  TextPuts("!A");
  TextRender();
  EXPECT_EQ(Count(0, 5, 11, 5, kRed), 10);   // '!' is glyph 2, in the first row
  EXPECT_EQ(Count(12, 0, 23, 22, kRed), 0);  // 'A' lies past the bitmap
  EXPECT_EQ(Count(500, 500, 531, 531, kWhite), 16 * 16);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "RAVOD: Fatal Error|[Font] The font bitmap is smaller than its description.");
  EXPECT_EQ(boxes[1], "RAVOD: Fatal Error|[Mouse] The pointer bitmap is not 32 x 32 pixels.");
}

}  // namespace

// The back buffer a full redraw makes, for comparing with what the row-by-row render left.
std::vector<uint16_t> FullRedraw() {
  TextRenderInvalidate();
  TextRender();
  std::vector<uint16_t> pixels(kDisplayWidth * kDisplayHeight);
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) pixels[y * kDisplayWidth + x] = EDGetPixel(kSurfaceBackBuffer, x, y);
  return pixels;
}

TEST_F(DisplayTest, OnlyChangedRowsAreDrawnAndPresentedAndThePictureIsTheFullRedrawsOwn) {
  Start();
  TextColor(14);
  TextBackground(15);
  TextGotoXY(0, 0);
  TextPuts("first row");
  TextBackground(2);
  TextRender();
  // An unchanged frame converts, copies and presents nothing.
  const EDPresentStats before = EDGetPresentStats();
  TextRender();
  EXPECT_EQ(EDGetPresentStats().presents, before.presents);
  EXPECT_EQ(EDGetPresentStats().rowsCopied, before.rowsCopied);
  struct Step {
    const char* what;
    int x, y;         // where text is written (y < 0: nothing)
    int mouseX, mouseY;
    long rows;        // pixel rows presented
  };
  const Step steps[] = {
      {"one text row", 5, 3, 1000, 740, 23},
      {"the last row on the display, cut at its bottom", 0, 32, 1000, 740, 23},
      {"a row below the display", 0, 36, 1000, 740, 0},
      // The pointer is 32 pixels high: the rows under its old and its new place (row 33 has 9
      // pixel rows on the display).
      {"the pointer moves up", 0, -1, 1000, 700, 23 * 3 + 9},
      {"the pointer jumps to the top", 0, -1, 300, 20, 23 * 5},
      {"the pointer over the bottom edge", 0, -1, 300, 760, 23 * 3 + 9},
      {"text away from the pointer", 24, 1, 300, 760, 23},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.y >= 0) {
      TextGotoXY(step.x, step.y);
      TextColor(static_cast<uint8_t>(3 + step.y % 20));
      TextPuts("changed \x01 text");
    }
    MouseX = step.mouseX;
    MouseY = step.mouseY;
    const EDPresentStats was = EDGetPresentStats();
    TextRender();
    std::vector<uint16_t> partial(kDisplayWidth * kDisplayHeight);
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) partial[y * kDisplayWidth + x] = Pixel(x, y);
    EXPECT_EQ(EDGetPresentStats().rowsCopied - was.rowsCopied, step.rows);
    EXPECT_TRUE(partial == FullRedraw());
  }
  // Drawing into the back buffer behind the renderer's back makes the next frame whole again.
  EDFillRect(500, 300, 510, 310, 0xFFFFFF);
  const EDPresentStats was = EDGetPresentStats();
  TextRender();
  EXPECT_EQ(EDGetPresentStats().rowsCopied - was.rowsCopied, kDisplayHeight);
  EXPECT_EQ(Pixel(505, 305), 0);
}

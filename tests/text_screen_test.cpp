/*
 * Exercises the global text screen: a grid of cells, each holding a byte and a foreground and
 * background colour code. Text is written at a cursor that neither wraps nor scrolls, with a left
 * margin that newlines return to and a colour save one level deep. The colour code table and RGB
 * packing are checked last.
 */
#include "display/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { textScreen.Reset(); }
  void TearDown() override { textScreen.Reset(); }
};

// After a reset each cell is a space with foreground code 0 and background code 2, which the
// colour table maps to white and black.
TEST_F(TextScreenTest, StartsHomedWithWhiteOnBlackBlanks) {
  EXPECT_EQ(TextGetX(), 0);
  EXPECT_EQ(TextGetY(), 0);
  for (int y = 0; y < kTextRows; ++y) {
    for (int x = 0; x < kTextColumns; ++x) {
      ASSERT_EQ(TextCharAt(x, y), ' ');
      ASSERT_EQ(TextForegroundAt(x, y), 0);
      ASSERT_EQ(TextBackgroundAt(x, y), 2);
    }
  }
}

TEST_F(TextScreenTest, PastColumn79IsDroppedWhileTheCursorAdvances) {
  // From column 78 only 'a' and 'b' fit; 'c' is dropped, yet the cursor still counts it and ends
  // at 81.
  TextGotoXY(78, 0);
  TextPuts("abc");
  EXPECT_EQ(TextCharAt(78, 0), 'a');
  EXPECT_EQ(TextCharAt(79, 0), 'b');
  EXPECT_EQ(TextCharAt(0, 1), ' ');  // no wrap
  EXPECT_EQ(TextGetX(), 81);
}

TEST_F(TextScreenTest, NewlineReturnsToTheMargin) {
  TextGotoXY(0, 5);
  // Setting the margin also moves the cursor to column 40, so 'x' lands at 40 and the newline
  // brings 'y' back to 40 on the next row.
  TextSetColumn(40);
  TextPuts("x\ny");
  EXPECT_EQ(TextCharAt(40, 5), 'x');
  EXPECT_EQ(TextCharAt(40, 6), 'y');
  EXPECT_EQ(TextCharAt(41, 5), ' ');  // the newline itself writes nothing
}

TEST_F(TextScreenTest, BelowTheLastRowIsDroppedWithoutScrolling) {
  // The newline takes the cursor to row 40, past the last row; 'z' is dropped but x still advances
  // to 1.
  TextGotoXY(0, 39);
  TextPuts("\nz");
  EXPECT_EQ(TextGetY(), 40);
  EXPECT_EQ(TextGetX(), 1);
  EXPECT_EQ(TextScreenDump(), std::string(40, '\n'));
}

TEST_F(TextScreenTest, NegativeCursorAndHugeCoordinatesWriteNothing) {
  TextGotoXY(-1, 0);
  TextPutChar('q');
  TextGotoXY(0, -1);
  TextPutChar('q');
  TextGotoXY(5, 1000000);
  TextPutChar('q');
  EXPECT_EQ(TextScreenDump(), std::string(40, '\n'));
  // Reads outside the grid give a blank cell or an empty row rather than failing.
  EXPECT_EQ(TextCharAt(-1, 0), ' ');
  EXPECT_EQ(TextRowString(40), "");
}

TEST_F(TextScreenTest, ControlBytesAreStoredAndColoursGoWithTheCell) {
  TextColor(200);
  TextBackground(1);
  TextGotoXY(3, 2);
  TextPuts("\t\r");
  EXPECT_EQ(TextCharAt(3, 2), 9);
  EXPECT_EQ(TextCharAt(4, 2), 13);
  EXPECT_EQ(TextForegroundAt(3, 2), 200);
  EXPECT_EQ(TextBackgroundAt(3, 2), 1);
}

TEST_F(TextScreenTest, SaveRestoreKeepsOneLevel) {
  TextColor(4);
  // The second save overwrites the first, so restoring gives 15, not 4.
  TextSaveColor();
  TextColor(15);
  TextSaveColor();
  TextColor(7);
  TextRestoreColor();
  TextPutChar('a');
  EXPECT_EQ(TextForegroundAt(0, 0), 15);
}

TEST_F(TextScreenTest, ClearUsesCurrentColoursAndKeepsTheMargin) {
  TextPuts("hello");
  TextSetColumn(10);
  TextColor(14);
  TextBackground(23);
  TextClear();
  EXPECT_EQ(TextGetX(), 0);
  EXPECT_EQ(TextGetY(), 0);
  EXPECT_EQ(TextCharAt(0, 0), ' ');
  EXPECT_EQ(TextForegroundAt(79, 39), 14);
  EXPECT_EQ(TextBackgroundAt(0, 0), 23);
  TextPuts("\nk");
  EXPECT_EQ(TextCharAt(10, 1), 'k');
}

TEST_F(TextScreenTest, FillLeavesTheCursorAfterTheLastCell) {
  // Fills columns 2-4 of rows 3-5; the cursor ends one past the last cell filled, at (5, 5).
  TextFill(2, 3, 4, 5, '#');
  EXPECT_EQ(TextRowString(3).substr(0, 6), "  ### ");
  EXPECT_EQ(TextRowString(5).substr(0, 6), "  ### ");
  EXPECT_EQ(TextRowString(6).substr(0, 6), "      ");
  EXPECT_EQ(TextGetX(), 5);
  EXPECT_EQ(TextGetY(), 5);
}

TEST_F(TextScreenTest, PrintfFormatsAndCutsLongTextAndIgnoresNull) {
  TextPrintf("%d:%s", 42, "ok");
  EXPECT_EQ(TextRowString(0).substr(0, 5), "42:ok");
  TextPrintf(nullptr);
  TextPuts(nullptr);
  EXPECT_EQ(TextGetX(), 5);
  TextGotoXY(0, 1);
  std::string longText(5000, 'w');
  // 5000 characters of formatted text advance the cursor by only 3999, so the output is cut there.
  TextPrintf("%s", longText.c_str());
  EXPECT_EQ(TextGetX(), 3999);
}

TEST(ColorCodes, TableAndUnlistedCodes) {
  struct Case {
    int code;
    ColorRGB rgb;
  } cases[] = {
      {0, {255, 255, 255}},  {1, {8, 8, 8}},        {2, {0, 0, 0}},       {15, {255, 0, 0}},
      {23, {0, 0, 128}},     {24, {255, 255, 255}}, {95, {255, 255, 255}}, {96, {255, 0, 0}},
      {103, {160, 80, 0}},   {104, {255, 255, 255}}, {127, {255, 255, 255}}, {200, {255, 255, 255}},
      {255, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    // Besides the listed colours, the cases from 24 to 95 and from 104 up all expect white.
    ColorRGB got = ColorCodeToRGB(static_cast<uint8_t>(c.code));
    EXPECT_EQ(got.r, c.rgb.r) << c.code;
    EXPECT_EQ(got.g, c.rgb.g) << c.code;
    EXPECT_EQ(got.b, c.rgb.b) << c.code;
  }
  // Red goes in the high byte, as 0xRRGGBB.
  EXPECT_EQ(PackRGB({255, 0, 255}), 0xFF00FFu);
}

}  // namespace

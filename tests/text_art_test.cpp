/*
 * Checks how CAscii loads text pictures into numbered slots, draws them on the shared text screen
 * from a chosen column, logs each refusal in call order and caps the file size. It also checks
 * that the shipped pictures fit where the game draws them. The screen is global, so every test
 * resets it before and after.
 */
#include "display/text_art.h"

#include <gtest/gtest.h>

#include <string>

#include "display/text_screen.h"
#include "support/temp_folder.h"

namespace {

class TextArtTest : public ::testing::Test {
 protected:
  void SetUp() override { textScreen.Reset(); }
  void TearDown() override { textScreen.Reset(); }
  TempGameFolder folder;
  CAscii art;
};

TEST_F(TextArtTest, DrawsEveryLineFromItsColumnAndKeepsTheMargin) {
  // The second line ends in \r\n, so its \r is kept and drawn as a cell of its own.
  folder.WriteFile("data/ascii/pic.txt", "ab\ncd\r\n");
  ASSERT_EQ(art.Load(1, "data/ascii/pic.txt"), 1);
  TextColor(5);
  // Drawn from column 23 on row 2, "ab" lands in columns 23-24 of row 2 and "cd\r" in columns
  // 23-25 of row 3; the final newline leaves the cursor on row 4 at column 23.
  art.Draw(1, 23, 2);
  EXPECT_EQ(TextRowString(2).substr(23, 3), "ab ");
  EXPECT_EQ(TextCharAt(23, 3), 'c');
  EXPECT_EQ(TextCharAt(25, 3), '\r');  // a Windows line end leaves a carriage return cell
  EXPECT_EQ(TextForegroundAt(23, 2), 5);
  TextColor(7);
  // The drawing's column stays the margin afterwards, so this newline moves from row 4 to row 5
  // and z lands at column 23.
  TextPuts("\nz");
  EXPECT_EQ(TextCharAt(23, 5), 'z');
}

TEST_F(TextArtTest, Errors) {
  folder.WriteFile("data/ascii/a.txt", "first");
  folder.WriteFile("data/ascii/b.txt", "second");
  folder.WriteFile("data/ascii/empty.txt", "");
  EXPECT_EQ(art.Load(-1, "data/ascii/a.txt"), 0);
  EXPECT_EQ(art.Load(256, "data/ascii/a.txt"), 0);
  art.Draw(256, 0, 0);
  EXPECT_EQ(art.Create(300, 10), 0);
  // A missing file logs two lines, the file reader's open error first and then CAscii's own.
  EXPECT_EQ(art.Load(4, "data/ascii/none.txt"), 0);
  art.Draw(4, 0, 0);
  ASSERT_EQ(art.Load(1, "data/ascii/a.txt"), 1);
  EXPECT_EQ(art.Load(1, "data/ascii/b.txt"), 0);  // the first image stays
  EXPECT_STREQ(art.Text(1), "first");
  ASSERT_EQ(art.Load(2, "data/ascii/empty.txt"), 1);
  art.Draw(2, 0, 0);
  EXPECT_EQ(TextScreenDump(), std::string(40, '\n'));
  const std::string log = folder.Log();
  const char* expected =
      "CAscii: Invalid id\n"
      "CAscii: Invalid id\n"
      "CAscii: Invalid id\n"
      "CAscii: Invalid id\n"
      "[CFileRW] file open error (data/ascii/none.txt)\n"
      "CAscii: File not found\n"
      "CAscii: Image not created\n"
      "CAscii: Image already created\n"
      "CAscii: Can't create image\n";
  EXPECT_EQ(log, expected);
}

TEST_F(TextArtTest, HugeImagesAreRefused) {
  folder.WriteFile("data/ascii/huge.txt", std::string(kAsciiMaxBytes + 1, 'x'));
  folder.WriteFile("data/ascii/max.txt", std::string(kAsciiMaxBytes, 'y'));
  EXPECT_EQ(art.Load(1, "data/ascii/huge.txt"), 0);
  // A refused load leaves slot 1 empty, so Text gives nullptr; the cap is inclusive, as the file
  // of exactly kAsciiMaxBytes loads.
  EXPECT_EQ(art.Text(1), nullptr);
  EXPECT_NE(folder.Log().find("CAscii: Image too large (65537 bytes, at most 65536): data/ascii/huge.txt\n"),
            std::string::npos);
  EXPECT_EQ(art.Load(2, "data/ascii/max.txt"), 1);
}

TEST_F(TextArtTest, ShippedPicturesFitWhereTheyAreDrawn) {
  struct Picture {
    const char* file;
    int column;
    int maxRows;  // rows left for the text drawn below it
  } pictures[] = {
      {"data/ascii/castle.txt", 23, 33},
      {"data/ascii/dragon.txt", 0, 24},
      {"data/ascii/king.txt", 0, 24},
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.file);
    folder.CopyShipped(p.file);
    // A new CAscii for each picture, since loading into a slot that already holds an image fails.
    CAscii local;
    ASSERT_EQ(local.Load(1, p.file), 1);
    std::string text = local.Text(1);
    int rows = 0;
    size_t start = 0;
    // A final newline adds no empty row, because the loop ends once start reaches the end of the
    // text.
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      EXPECT_LE(static_cast<int>(end - start) + p.column, kTextColumns) << "row " << rows;
      // A \r found at or past end belongs to a later row, so only one before end fails this row.
      EXPECT_EQ(text.find('\r', start) < end, false);
      ++rows;
      start = end + 1;
    }
    EXPECT_LE(rows, p.maxRows);
  }
}

}  // namespace

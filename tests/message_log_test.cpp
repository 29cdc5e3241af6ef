/*
 * Tests the message ring. Message stores a whole line, while MessageBegin, MessageAppend and
 * MessageCommit build one in parts, each character keeping the colour set when it was appended.
 * DrawMessages writes the newest lines from the cursor down, oldest first. The fixture resets the
 * log and the screen before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/text_screen.h"
#include "shell/message_log.h"

namespace {

class MessageLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageLogReset();
    textScreen.Reset();
  }
  void TearDown() override { MessageLogReset(); }
};

// Trailing spaces are trimmed; an all-blank row gives npos + 1, which is 0, and so an empty
// string.
std::string Row(int y) {
  std::string row = TextRowString(y);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST_F(MessageLogTest, RingKeepsTheNewestTwentyOneLines) {
  for (int i = 1; i <= 22; ++i) Message("line %d", i);
  EXPECT_STREQ(MessageLineText(0), "line 22");
  EXPECT_STREQ(MessageLineText(20), "line 2");  // line 1 was overwritten
  TextGotoXY(0, 0);
  DrawMessages(6);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(Row(y), "line " + std::to_string(17 + y));
  EXPECT_EQ(TextGetY(), 6);
}

// With one line and three rows asked, the two upper rows stay empty and the line lands on the
// bottom row, 4.
TEST_F(MessageLogTest, FewerLinesThanAskedLeaveEmptyRowsAtTheTop) {
  Message("only");
  TextGotoXY(0, 2);
  DrawMessages(3);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "only");
}

// 250 characters fit; a 251-character line is still stored, but as an empty line, pushing the
// older one to index 1.
TEST_F(MessageLogTest, LinesOverTwoHundredFiftyAreDroppedWhole) {
  Message("%s", std::string(250, 'a').c_str());
  EXPECT_EQ(std::string(MessageLineText(0)), std::string(250, 'a'));
  Message("%s", std::string(251, 'b').c_str());
  EXPECT_STREQ(MessageLineText(0), "");
  EXPECT_EQ(std::string(MessageLineText(1)), std::string(250, 'a'));

  // Appending: the text that would pass the limit is dropped, the rest stays.
  MessageBegin();
  MessageAppend("%s", std::string(200, 'c').c_str());
  // 200 + 51 would pass 250, so the 'd' part is dropped; the 50 'e' characters then fit exactly.
  MessageAppend("%s", std::string(51, 'd').c_str());
  MessageAppend("%s", std::string(50, 'e').c_str());
  MessageCommit();
  EXPECT_EQ(std::string(MessageLineText(0)), std::string(200, 'c') + std::string(50, 'e'));

  Message(nullptr);
  EXPECT_EQ(std::string(MessageLineText(0)), std::string(200, 'c') + std::string(50, 'e'));
}

TEST_F(MessageLogTest, AppendedPartsKeepTheirOwnColours) {
  SetMessageColour(14);
  MessageBegin();
  MessageAppend("You hit");
  SetMessageColour(3);
  MessageAppend(" %d", 12);
  MessageCommit();
  SetMessageColour(0);
  EXPECT_STREQ(MessageLineText(0), "You hit 12");
  EXPECT_EQ(MessageLineColours(0)[0], 14);
  EXPECT_EQ(MessageLineColours(0)[6], 14);
  // Index 7 is the space that starts the " 12" part, so it already carries colour 3.
  EXPECT_EQ(MessageLineColours(0)[7], 3);

  TextGotoXY(0, 0);
  DrawMessages(1);
  EXPECT_EQ(TextForegroundAt(0, 0), 14);
  EXPECT_EQ(TextForegroundAt(8, 0), 3);
  EXPECT_EQ(textScreen.curFg, 0);

  // A commit does not empty the pending line: committing again repeats it.
  MessageCommit();
  EXPECT_STREQ(MessageLineText(0), "You hit 12");
}

// 120 characters in two slots: row 0 is the empty older slot; row 1 shows the first 80 characters,
// and the rest is cut, not wrapped onto row 2.
TEST_F(MessageLogTest, LongLinesAreCutAtTheScreenEdge) {
  Message("%s", (std::string(80, 'x') + std::string(40, 'y')).c_str());
  TextGotoXY(0, 0);
  DrawMessages(2);
  EXPECT_EQ(Row(1), std::string(80, 'x'));
  EXPECT_EQ(Row(2), "");
}

}  // namespace

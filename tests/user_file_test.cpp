#include "foundation/user_file.h"

#include <gtest/gtest.h>

#include <string>

#include "play/autopilot.h"
#include "support/temp_folder.h"

TEST(UserFile, ReadsWholeFilesAndStopsAtTheCap) {
  TempGameFolder folder;
  folder.WriteFile("keys.txt", "<Down> <Enter>\n");
  std::string text, why;
  ASSERT_TRUE(ReadUserFile("keys.txt", text, why)) << why;
  EXPECT_EQ(text, "<Down> <Enter>\n");
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"missing.txt", "cannot be read (No such file or directory)"},
      {"data", "cannot be read (Is a directory)"},
      {"/dev/zero", "is larger than 32 MiB"},  // an endless file ends in a message, not in all the memory
  };
  for (const Case& c : cases) {
    text = "old";
    EXPECT_FALSE(ReadUserFile(c.name, text, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    EXPECT_EQ(text, "");
  }
}

TEST(UserFile, QuotedWordsAreShortAndHarmless) {
  EXPECT_EQ(QuoteWord("<Nope>"), "<Nope>");
  EXPECT_EQ(QuoteWord(std::string(40, 'a')), std::string(40, 'a'));
  EXPECT_EQ(QuoteWord(std::string(50000000, 'a')), std::string(40, 'a') + "...");
  EXPECT_EQ(QuoteWord("\x1b]0;owned\x07"), "?]0;owned?");
  // A cut never splits a character: 39 letters and an e-acute (two bytes) keep 39 letters.
  EXPECT_EQ(QuoteWord(std::string(39, 'a') + "\xc3\xa9xyz"), std::string(39, 'a') + "...");
}

TEST(PlanFile, TheKeyCapHoldsForTheWholePlan) {
  // Ten lines of a million keys fit; the eleventh line's key goes past ten million.
  std::string text;
  for (int i = 0; i < 10; ++i) text += "keys <Down>*1000000\n";
  Plan plan;
  std::string error;
  EXPECT_TRUE(PlanParse(text, plan, error)) << error;
  text += "keys <Up>\n";
  EXPECT_FALSE(PlanParse(text, plan, error));
  EXPECT_EQ(error, "line 11: the script is longer than 10000000 keys");

  EXPECT_FALSE(PlanParse("auto " + std::string(100000, 'q') + "\n", plan, error));
  EXPECT_EQ(error, "line 1: unknown goal '" + std::string(40, 'q') + "...'");
}

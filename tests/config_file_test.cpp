/*
 * Checks the settings-file helpers: SetFile and SetSection pick the file and section, GetInt reads
 * a key and SetInt writes one. CountStart reads the start counter, adds one and writes it back,
 * the same path a game start takes. The tests expect path, section and key names to match
 * regardless of case, a number to be read from its leading digits, and untouched lines to be kept
 * byte for byte. Damaged, odd or blocked files must read as 0 and must not crash the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/config_file.h"
#include "support/temp_folder.h"

namespace {

// What InitGame does with the start counter.
int CountStart() {
  SetFile("data/config.ini");
  SetSection("test");
  // A missing file or key reads as 0, so the first start in a fresh folder counts 1.
  int id = GetInt("gameid") + 1;
  SetInt("gameid", id);
  return id;
}

}  // namespace

TEST(ConfigFile, StartCounterCreatesAndIncrements) {
  TempGameFolder folder;
  EXPECT_EQ(CountStart(), 1);
  // The first write creates the file with its section header, and each written line ends with a
  // newline.
  EXPECT_EQ(folder.ReadFile("data/config.ini"), "[test]\ngameid=1\n");
  EXPECT_EQ(CountStart(), 2);
  EXPECT_EQ(folder.ReadFile("data/config.ini"), "[test]\ngameid=2\n");
}

TEST(ConfigFile, ReadingRules) {
  TempGameFolder folder;
  folder.WriteFile("data/config.ini",
                   "; settings\n[Other]\nlevelstart=99\n[ DIFFICULTY ]\n  LevelStart =  -12abc\n"
                   "levelprogress=+7\nbroken line\nempty=\nword=abc\n[test]\ngameid=x5");
  // The mixed-case path still reaches the lower-case file, and "difficulty" matches the padded,
  // upper-case header "[ DIFFICULTY ]".
  SetFile("Data/Config.INI");
  SetSection("difficulty");
  // "  LevelStart =  -12abc" reads its leading number after the spaces, giving -12; "+7" on the
  // next line gives 7.
  EXPECT_EQ(GetInt("levelstart"), -12);
  EXPECT_EQ(GetInt("LEVELPROGRESS"), 7);
  EXPECT_EQ(GetInt("empty"), 0);
  EXPECT_EQ(GetInt("word"), 0);
  // A line without '=' defines no key, so asking for its text returns 0.
  EXPECT_EQ(GetInt("broken line"), 0);
  EXPECT_EQ(GetInt("missing"), 0);
  SetSection("nosuch");
  EXPECT_EQ(GetInt("levelstart"), 0);
  // A non-numeric counter reads as 0, so the next start writes 1; all other lines stay as they were.
  EXPECT_EQ(CountStart(), 1);
  // Only the counter's value changes, and the file's missing final newline stays missing.
  EXPECT_EQ(folder.ReadFile("data/config.ini"),
            "; settings\n[Other]\nlevelstart=99\n[ DIFFICULTY ]\n  LevelStart =  -12abc\n"
            "levelprogress=+7\nbroken line\nempty=\nword=abc\n[test]\ngameid=1");
}

TEST(ConfigFile, WritesAddKeysAndSections) {
  TempGameFolder folder;
  folder.WriteFile("data/config.ini", "[difficulty]\nlevelstart=3\n\n[keep]\na=1\n");
  SetFile("data/config.ini");
  SetSection("difficulty");
  SetInt("levelprogress", 4);
  // Replacing a key keeps its spelling from the file ("levelstart"). A new key goes after the
  // section's last key and before the blank line, and a new section is added at the end.
  SetInt("LevelStart", -8);
  SetSection("test");
  SetInt("gameid", 5);
  EXPECT_EQ(folder.ReadFile("data/config.ini"),
            "[difficulty]\nlevelstart=-8\nlevelprogress=4\n\n[keep]\na=1\n[test]\ngameid=5\n");
  // The write must leave no temporary file beside the settings file.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/data/config.ini.tmp"));
}

TEST(ConfigFile, BadFilesReadAsZeroAndNeverCrash) {
  struct Case {
    const char* name;
    std::string content;
  };
  std::string garbage;
  // A fixed byte pattern, so every run feeds the same garbage.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
  const Case cases[] = {
      {"empty", ""},
      {"garbage", garbage},
      {"megabyte line", std::string(1 << 20, 'k')},
      {"no newline", "[test]\ngameid=41"},
      {"no equals", "[test]\ngameid 41\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameFolder folder;
    folder.WriteFile("data/config.ini", c.content);
    // Only "no newline" holds a readable counter (41), so it counts 42; every other case reads 0
    // and writes 1.
    int expected = std::string(c.name) == "no newline" ? 42 : 1;
    EXPECT_EQ(CountStart(), expected);
    std::string after = folder.ReadFile("data/config.ini");
    // For "no newline" only "[test]\n" (7 bytes) is compared, because its counter line is
    // rewritten. In the other cases the whole old content must survive as a prefix.
    EXPECT_EQ(after.substr(0, std::string(c.name) == "no newline" ? 7 : c.content.size()),
              c.content.substr(0, std::string(c.name) == "no newline" ? 7 : c.content.size()));
    EXPECT_NE(after.find("gameid=" + std::to_string(expected)), std::string::npos);
  }
  TempGameFolder folder;  // a directory where the file should be: reads 0, the write is dropped
  // A directory at the file's path: the read gives 0 and the directory is left in place.
  std::filesystem::create_directories(folder.Path() + "/data/config.ini");
  EXPECT_EQ(CountStart(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/data/config.ini"));
}

/*
 * Exercises the scripted, windowless way of running the game at three levels. ParseKeyScript turns
 * script text into ScriptKey records (character, virtual key, shift, idle, source line) and
 * reports a bad token with its line. The Scenario fixture copies the shipped data into a temporary
 * game folder, starts a HeadlessDriver with seed 1 and feeds it scripts through Play, which
 * returns false once the game has ended. Tests then read the global game state, the text screen
 * and the log. The Program test runs the built executable with --headless and checks its exit
 * codes, error text and screen dumps.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "shell/message_log.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "ui/game_menu.h"
#include "world/map_grid.h"
#include "world/player_actions.h"

namespace {

TEST(KeyScript, TokensNamesShiftRepeatsAndComments) {
  std::vector<ScriptKey> keys;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("  # a comment line <Nope>\n"
                             "a <Up> <S-Up>*2 <S-KP5>\n"
                             "<KP8> <Enter> <F12> <idle> <S-c> < # ?*3 \n"
                             "<S-5> <S-8> <S-;> <S-%> <S-A>\n",
                             keys, error))
      << error;
  struct Expect {
    int ch, vk, shift, idle, line;
  };
  // A repeat expands into separate records: <S-Up>*2 gives two shifted Up keys and ?*3 gives three
  // '?' keys. <S-c> upper-cases the letter, and <S-%> reads the same as <S-5>.
  const Expect expected[] = {
      {'a', 'A', 0, 0, 2},   {0, kVkUp, 0, 0, 2},     {0, kVkUp, 1, 0, 2},   {0, kVkUp, 1, 0, 2},
      {0, kVkClear, 1, 0, 2}, {'8', 104, 0, 0, 3},    {13, kVkReturn, 0, 0, 3}, {0, kVkF12, 0, 0, 3},
      {0, 0, 0, 1, 3},       {'C', 'C', 1, 0, 3},     {'<', -68, 0, 0, 3},   {'#', '3', 0, 0, 3},
      {'?', -65, 0, 0, 3},   {'?', -65, 0, 0, 3},     {'?', -65, 0, 0, 3},
      // Shift sends what a US keyboard types with it.
      {'%', '5', 1, 0, 4},   {'*', '8', 1, 0, 4},     {':', -70, 1, 0, 4},   {'%', '5', 1, 0, 4},
      {'A', 'A', 1, 0, 4},
  };
  // The size check comes first so the loop below never indexes past either array.
  ASSERT_EQ(keys.size(), std::size(expected));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].ch, expected[i].ch) << i;
    EXPECT_EQ(keys[i].vk, expected[i].vk) << i;
    EXPECT_EQ(keys[i].shift, expected[i].shift) << i;
    EXPECT_EQ(keys[i].idle, expected[i].idle) << i;
    EXPECT_EQ(keys[i].line, expected[i].line) << i;
  }
}

TEST(KeyScript, RepeatCountsReadAlikeWhateverTheirLeadingZeros) {
  // Only the value counts: the longest form has 17 digits but still means 2.
  for (const char* script : {"<Down>*2", "<Down>*02", "<Down>*0000002", "<Down>*00000000000000002"}) {
    std::vector<ScriptKey> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(script, keys, error)) << script << ": " << error;
    EXPECT_EQ(keys.size(), 2u) << script;
  }
}

TEST(KeyScript, BadTokensNameTheirLine) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"a <Nope>", "line 1: unknown token '<Nope>'"},
      {"\n\n  ab", "line 3: unknown token 'ab'"},
      {"<F13>", "line 1: unknown token '<F13>'"},
      {"<KP0> <F1>", "line 1: unknown token '<KP0>'"},
      {"<up>", "line 1: unknown token '<up>'"},
      {"<S->", "line 1: unknown token '<S->'"},
      {"*3", "line 1: unknown token '*3'"},
      {"<Up>*0", "line 1: bad repeat count in '<Up>*0' (1 to 1000000)"},
      {"<Up>*99999999999", "line 1: bad repeat count in '<Up>*99999999999' (1 to 1000000)"},
      {"\xe9", "line 1: unknown token '\xe9'"},
      {"<Up>*000000000", "line 1: bad repeat count in '<Up>*000000000' (1 to 1000000)"},
      // A long token is quoted cut, so a huge one does not make a huge message.
      {"<" + std::string(5000, 'x') + ">", "line 1: unknown token '<" + std::string(39, 'x') + "...'"},
      {"\x1b[2J", "line 1: unknown token '?[2J'"},
      {"a*1000000 b*1000000 c*1000000 d*1000000 e*1000000 f*1000000 g*1000000 h*1000000 i*1000000\n"
       "j*1000000 k*1",
       "line 2: the script is longer than 10000000 keys"},
  };
  for (const Case& c : cases) {
    // The vector starts with three records so that the last check can show a failed parse leaves
    // the caller's output as it was.
    std::vector<ScriptKey> keys(3);
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, keys, error)) << c.script;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(keys.size(), 3u);  // untouched
  }
}

// A 20-line text map: rows padded with '#' to 80 characters, missing rows are walls.
std::string TextMap(const std::vector<std::string>& rows) {
  // Rows beyond the given ones start empty and become all '#', and resize pads or cuts every row
  // to MAP_WIDTH.
  std::string out;
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
    row.resize(MAP_WIDTH, '#');
    out += row + "\n";
  }
  return out;
}

class Scenario : public ::testing::Test {
 protected:
  // Each scenario starts on the title screen with seed 1, reading data from the fresh copy.
  void SetUp() override {
    folder.CopyShipped("data");
    driver.Start(1);
  }
  // The game keeps its state in globals, so each test resets it for the next one.
  void TearDown() override { ResetGameState(); }

  bool Play(const std::string& script) { return driver.Play(script); }
  // Trims the row's trailing blanks.
  static std::string Row(int y) {
    std::string row = ScreenRow(y);
    // For an all-blank row, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // an empty string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }
  static bool ScreenHas(const std::string& text) { return ScreenDump().find(text) != std::string::npos; }
  // A new run ("New Game"), then a walled room without monsters or items, the hero at (10, 5).
  void StartInRoom() {
    // From the title, one Down reaches "New Game".
    ASSERT_TRUE(Play("<Down> <Enter>"));
    ASSERT_EQ(gameMode, MODE_PLAY);
    // Rows 1 to 6 hold '*' from x 1 to 17 between walls; row 0, row 7 and every row below are all
    // wall.
    folder.WriteFile("data/room.txt", TextMap({"", "#*****************#", "#*****************#",
                                               "#*****************#", "#*****************#",
                                               "#*****************#", "#*****************#", ""}));
    mapLoadText("data/room.txt", 0);
    PlaceCreature(playerIndex, 10, 5);
    // An idle frame lets the game draw the new map and position before the test looks at them.
    ASSERT_TRUE(Play("<idle>"));
  }
  static const Creature& Hero() { return creatures.At(playerIndex); }

  TempGameFolder folder;
  HeadlessDriver driver;
};

TEST_F(Scenario, TitleMenuMovesStopsAtTheEndsAndShowsTheIntroduction) {
  // The title menu lists four entries on screen rows 5 to 8, with "->" marking the chosen one.
  EXPECT_EQ(Row(1).substr(8, 12), "Vorlan Didir");
  EXPECT_EQ(Row(2).substr(8, 15), " version: v0.13");
  EXPECT_EQ(Row(5).substr(0, 14), "->Introduction");
  EXPECT_EQ(Row(8).substr(0, 6), "| Exit");
  ASSERT_TRUE(Play("<Up>"));
  EXPECT_EQ(Row(5).substr(0, 14), "->Introduction");
  // Five Downs from the top stop at Exit, the fourth entry; three Ups from there come back to
  // Introduction.
  ASSERT_TRUE(Play("<Down>*5"));
  EXPECT_EQ(Row(8).substr(0, 6), "->Exit");
  ASSERT_TRUE(Play("<Up>*3 a"));
  EXPECT_EQ(gameMode, MODE_INTRO);
  EXPECT_EQ(Row(0), "Introduction.");
  EXPECT_EQ(Row(2), "Reach the top of the tower and defeat The Evil Sorcerer.");
  ASSERT_TRUE(Play("<Enter> x"));  // only a space leaves
  EXPECT_EQ(gameMode, MODE_INTRO);
  ASSERT_TRUE(Play("<Space>"));
  EXPECT_EQ(gameMode, MODE_TITLE);
  EXPECT_EQ(Row(1).substr(8, 12), "Vorlan Didir");
}

TEST_F(Scenario, TitleExitEndsTheProgram) {
  // Three Downs pick Exit. The last <Down> is never read because the program has already ended, so
  // Play returns false.
  EXPECT_FALSE(Play("<Down>*3 <Enter> <Down>"));
  EXPECT_FALSE(driver.Running());
  EXPECT_NE(folder.Log().find("[TimeStamp] 'Quit' T:0"), std::string::npos);
}

TEST_F(Scenario, DevModeSetsTheRunModeFlagsAndNewGameKeepsTheCheat) {
  // Two Downs pick the third entry, which starts a game with wizard mode, debug display and the
  // cheat all on, as the log line W:1 T:1 C:1 shows.
  ASSERT_TRUE(Play("<Down>*2 <Enter>"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(wizardMode + debugDisplay + cheatEnabled, 3);
  std::string log = folder.Log();
  EXPECT_NE(log.find("[InitGame] Game ID: 1\n"), std::string::npos);
  EXPECT_NE(log.find("[NewGame] Mode: W:1 T:1 C:1\n"), std::string::npos);
  EXPECT_NE(log.find("[TimeStamp] 'NewGame' T:0 PCL:1 LN:Entrance LL:1\n"), std::string::npos);
  EXPECT_EQ(Row(31).substr(0, 5), "FPS: ");
  EXPECT_EQ(Row(30).substr(0, 4), "hpc:");
  EXPECT_EQ(gameRecord.dungeonLevel, 1);
  EXPECT_EQ(Row(27).substr(63), "Entrance 1/1");

  // Back to the title by dying; "New Game" clears wizard and debug but keeps the cheat.
  creatures.At(playerIndex).lifeState = 0;
  ASSERT_TRUE(Play("<idle>"));
  EXPECT_EQ(gameMode, MODE_DEFEAT);
  // Space leaves the defeat screen for the title, and one Up from where the menu was left picks
  // "New Game".
  ASSERT_TRUE(Play("<Space> <Up> <Enter>"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(wizardMode + debugDisplay, 0);
  EXPECT_EQ(cheatEnabled, 1);
  creatures.At(playerIndex).lifeState = 0;
  ASSERT_TRUE(Play("<idle>"));
  EXPECT_TRUE(ScreenHas("Press 'c' to cheat."));
  // Pressing 'c' on the defeat screen brings the hero back active with full HP.
  ASSERT_TRUE(Play("c"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(Hero().lifeState, LIFE_ACTIVE);
  EXPECT_EQ(Hero().stat[STAT_HP], Hero().stat[STAT_MAX_HP]);
}

TEST_F(Scenario, DirectionKeysMoveTheHeroAndOneWorldTurnFollows) {
  StartInRoom();
  struct Case {
    const char* key;
    int dx, dy;
  };
  const Case cases[] = {
      {"<Up>", 0, -1},  {"8", 0, -1},    {"<KP8>", 0, -1},  {"<Down>", 0, 1},  {"2", 0, 1},
      {"<Left>", -1, 0}, {"4", -1, 0},   {"<Right>", 1, 0}, {"6", 1, 0},       {"<Home>", -1, -1},
      {"7", -1, -1},    {"<PgUp>", 1, -1}, {"9", 1, -1},    {"<End>", -1, 1},  {"1", -1, 1},
      {"<PgDn>", 1, 1}, {"3", 1, 1},     {"<KP3>", 1, 1},
  };
  for (const Case& c : cases) {
    // Starting at (10, 4) keeps all eight neighbours on floor inside the room.
    PlaceCreature(playerIndex, 10, 4);
    int turns = gameRecord.turns;
    ASSERT_TRUE(Play(c.key));
    EXPECT_EQ(Hero().x, 10 + c.dx) << c.key;
    EXPECT_EQ(Hero().y, 4 + c.dy) << c.key;
    EXPECT_EQ(playerX, Hero().x);
    EXPECT_EQ(gameRecord.turns, turns + 1) << c.key;
    EXPECT_FALSE(TurnDue());
    // The map is drawn 6 rows down and not shifted sideways, so map (10, 3) shows at row 9, column
    // 10.
    EXPECT_EQ(Row(10 + c.dy)[10 + c.dx], '@') << c.key;
  }
}

TEST_F(Scenario, WallBumpCostsNothingAndFiveWaitsOneTurn) {
  StartInRoom();
  PlaceCreature(playerIndex, 1, 1);
  int energy = playerEnergy;
  // From (1, 1), Up, Left and 7 each hit a wall, so no turn passes and no energy is spent.
  ASSERT_TRUE(Play("<Up> <Left> 7"));
  EXPECT_EQ(Hero().x, 1);
  EXPECT_EQ(Hero().y, 1);
  EXPECT_EQ(gameRecord.turns, 0);
  EXPECT_EQ(playerEnergy, energy);

  ASSERT_TRUE(Play("5"));
  EXPECT_EQ(gameRecord.turns, 1);
  EXPECT_EQ(Hero().x, 1);
  ASSERT_TRUE(Play("<idle>*3"));  // nothing happens without a key
  EXPECT_EQ(gameRecord.turns, 1);
  // The status line on row 27 shows the turn count.
  EXPECT_EQ(Row(27).substr(52, 8), "Turn: 1 ");

  // The numbers line shows the values as they are.
  creatures.At(playerIndex).stat[STAT_HP] = -5;
  ASSERT_TRUE(Play("<idle>"));
  std::string hp = "H: -5(" + std::to_string(Hero().stat[STAT_MAX_HP]) + ")";
  EXPECT_EQ(Row(27).substr(12, hp.size()), hp);
}

TEST_F(Scenario, QuitQuestionWantsLowerCaseAnswers) {
  StartInRoom();
  ASSERT_TRUE(Play("q"));
  EXPECT_EQ(gameMode, MODE_QUIT_CONFIRM);
  EXPECT_EQ(Row(11).substr(21, 30), "Are you sure you want to quit?");
  EXPECT_EQ(Row(11)[60], '|');
  EXPECT_EQ(Row(12).substr(21, 16), "             Y/N");
  // Upper-case N and Y, and other keys, leave the question open.
  ASSERT_TRUE(Play("N Y <Up>"));
  EXPECT_EQ(gameMode, MODE_QUIT_CONFIRM);
  ASSERT_TRUE(Play("n"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  ASSERT_TRUE(Play("Q"));
  EXPECT_EQ(gameMode, MODE_QUIT_CONFIRM);
  // Play returns false because answering 'y' ends the game.
  EXPECT_FALSE(Play("y"));
  EXPECT_NE(folder.Log().find("[TimeStamp] 'Quit'"), std::string::npos);
}

TEST_F(Scenario, HelpKeyOpensTheMenuOnItsHelpPageAndSpaceOnTheLastPage) {
  StartInRoom();
  // Setting another page first shows that '?' moves to the help page rather than keeping the page
  // last shown.
  menuPage = kMenuPageMagic;
  ASSERT_TRUE(Play("?"));
  EXPECT_EQ(gameMode, MODE_MENU);
  EXPECT_EQ(menuPage, kMenuPageHelp);
  // After <Right> and Space close the menu, Space reopens it, and after one idle frame the page
  // reads as the stats page.
  ASSERT_TRUE(Play("<Right> <Space>"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  ASSERT_TRUE(Play("<Space>"));
  EXPECT_EQ(gameMode, MODE_MENU);
  ASSERT_TRUE(Play("<idle>"));
  EXPECT_EQ(menuPage, kMenuPageStats);
}

TEST_F(Scenario, ScriptedEscapeLogsWhatTheWindowLogs) {
  ASSERT_TRUE(Play("<Esc>"));
  // Escape on the title writes the window's destroy and quit messages to the log, yet Play still
  // returns true.
  EXPECT_NE(folder.Log().find("[Debug] WM_DESTROY\n[Debug] inside WM_QUIT\n"), std::string::npos) << folder.Log();
  ASSERT_TRUE(Play("<Enter> <Space> <idle>"));
  // Searching from the first "inside WM_QUIT" finds no second WM_DESTROY, so the later keys log no
  // further shutdown.
  EXPECT_EQ(folder.Log().find("[Debug] WM_DESTROY", folder.Log().find("inside WM_QUIT")), std::string::npos);
}

TEST_F(Scenario, F12EndsFromEveryMode) {
  EXPECT_FALSE(Play("<F12>"));  // title
  // The scripts reach play, the menu (Space in play), the quit question and the introduction.
  // Start(1) restarts the driver after the previous run has ended.
  for (const char* script : {"<Down> <Enter> <F12>", "<Down> <Enter> <Space> <F12>", "<Down> <Enter> q <F12>",
                             "<Enter> <F12>"}) {
    driver.Start(1);
    EXPECT_FALSE(Play(script)) << script;
  }
}

TEST_F(Scenario, WizardPanelShowsWhileTheLeftButtonIsHeld) {
  ASSERT_TRUE(Play("<Down>*2 <Enter>"));
  const Creature& hero = Hero();
  // The 6-row map offset turns the hero's map position into the screen cell the mouse points at.
  // The third argument is the button state: 1 for the left button, 2 for the right.
  driver.SetMouse(hero.x, hero.y + 6, 1);
  ASSERT_TRUE(Play("<idle>"));
  EXPECT_EQ(Row(0).substr(0, 13), "<Wizard Mode>");
  EXPECT_NE(Row(2).find("Creature ID:1  Name:"), std::string::npos);
  driver.SetMouse(hero.x, hero.y + 6, 2);  // the right button shows nothing
  ASSERT_TRUE(Play("<idle>"));
  EXPECT_NE(Row(0).substr(0, 13), "<Wizard Mode>");
  driver.SetMouse(0, 0, 0);

  int hp = hero.stat[STAT_HP];
  // hero is a reference into the creature store, so it sees what 'h' and 'm' change: 500 more HP,
  // and the vision cheat with its message.
  ASSERT_TRUE(Play("h m"));
  EXPECT_EQ(hero.stat[STAT_HP], hp + 500);
  EXPECT_EQ(visionCheat, 1);
  EXPECT_STREQ(MessageLineText(0), "Vision");
  EXPECT_EQ(MessageLineColours(0)[0], 4);
}

TEST_F(Scenario, VictoryWinsOverDefeatInTheSameFrame) {
  StartInRoom();
  // lifeState 1 is the value the ghost test uses to reach the defeat screen. With victory also
  // set, the victory screen wins, and both events are logged.
  creatures.At(playerIndex).lifeState = 1;
  gameRecord.victory = 1;
  ASSERT_TRUE(Play("<idle>"));
  EXPECT_EQ(gameMode, MODE_VICTORY);
  EXPECT_TRUE(ScreenHas("You have won!"));
  EXPECT_TRUE(ScreenHas("Game results"));
  std::string log = folder.Log();
  EXPECT_NE(log.find("'Game Over'"), std::string::npos);
  EXPECT_NE(log.find("'Victory'"), std::string::npos);
  ASSERT_TRUE(Play("<Space>"));
  EXPECT_EQ(gameMode, MODE_TITLE);
}

bool IsGhostTalk(const std::string& line) {
  // GhostTalkLine is asked for draws 1 to 10; a line that matches none of them counts as no talk.
  for (int r = 1; r <= 10; ++r) {
    if (line == GhostTalkLine(r)) return true;
  }
  return false;
}

TEST_F(Scenario, GhostTalkOnlyWhenTheHeroIsFoundDead) {
  ASSERT_TRUE(Play("<Down>*2 <Enter>"));  // with the cheat, to come back each time
  int talked = 0;
  for (int i = 0; i < 60; ++i) {
    // lifeState 2 does not lead to defeat, so no ghost line may appear; lifeState 1 does lead to
    // defeat.
    creatures.At(playerIndex).lifeState = 2;
    ASSERT_TRUE(Play("x"));
    EXPECT_FALSE(IsGhostTalk(MessageLineText(0)));
    creatures.At(playerIndex).lifeState = 1;
    ASSERT_TRUE(Play("x"));
    ASSERT_EQ(gameMode, MODE_DEFEAT);
    if (IsGhostTalk(MessageLineText(0))) {
      ++talked;
      EXPECT_EQ(MessageLineColours(0)[0], 3);
    }
    ASSERT_TRUE(Play("c"));
    ASSERT_EQ(gameMode, MODE_PLAY);
  }
  // One chance in seven, and two of the twelve draws say nothing.
  EXPECT_GT(talked, 0);
  // About 60 × 1/7 × 10/12 ≈ 7 talks are expected, so the bounds of 1 to 29 are loose.
  EXPECT_LT(talked, 30);
}

TEST_F(Scenario, ScreenDumpIsFortyLinesOfEighty) {
  std::string dump = ScreenDump();
  // 40 rows of 80 characters plus a newline each make 3240 characters.
  ASSERT_EQ(dump.size(), 40u * 81u);
  for (int y = 0; y < 40; ++y) EXPECT_EQ(dump[y * 81 + 80], '\n');
  // Characters 7 and 200 are written straight into the cells to show that ScreenRow turns them
  // into blanks.
  textScreen.cells[0].ch = 7;
  textScreen.cells[1].ch = 200;
  EXPECT_EQ(ScreenRow(0).substr(0, 2), "  ");
}

}  // namespace

namespace {

struct RunResult {
  int status;
  std::string err;
};

RunResult RunProgram(const std::string& arguments) {
  // The global RunProgram needs the "::" because this namespace declares its own RunProgram, which
  // hides it. Every run is headless, with seed 1, in the current folder.
  ProgramResult run = ::RunProgram(".", "--headless --seed 1 " + arguments);
  return {run.status, run.err};
}

TEST(Program, KeyScriptsAndScreenDumps) {
  // The test skips itself when the game executable is not there to run.
  if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
  TempGameFolder folder;
  folder.CopyShipped("data");

  folder.WriteFile("bad.txt", "<Down>\n# fine\n<Down> <Bogus>*2\n");
  RunResult bad = RunProgram("--keys bad.txt --dump-screen bad-dump.txt");
  EXPECT_EQ(bad.status, 2);
  // The key script is read and checked before any frame runs. A bad script therefore gives exit
  // status 2, an error naming the file and line, an empty screen dump and an empty log.
  EXPECT_EQ(bad.err, "vorlan: key script 'bad.txt', line 3: unknown token '<Bogus>*2'\n");
  EXPECT_EQ(folder.ReadFile("bad-dump.txt"), "");  // no frame ran
  EXPECT_EQ(folder.Log(), "");

  EXPECT_EQ(RunProgram("--keys missing.txt").status, 2);

  // Without a display the game says it needs one, and names --headless only for scripted runs.
  {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    // Both variables are saved and put back after the run, so later tests still see the caller's
    // display settings.
    std::string saved[2];
    bool had[2];
    for (int i = 0; i < 2; ++i) {
      const char* v = std::getenv(names[i]);
      had[i] = v != nullptr;
      saved[i] = v != nullptr ? v : "";
      ::unsetenv(names[i]);
    }
    // Without --headless the program looks for a display and, finding none, exits with status 1.
    ProgramResult noDisplay = ::RunProgram(".", "--seed 1");
    for (int i = 0; i < 2; ++i)
      if (had[i]) ::setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(noDisplay.status, 1);
    EXPECT_EQ(noDisplay.err,
              "vorlan: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); the game needs a graphical "
              "display (--headless only runs key scripts, plans and replays)\n");
  }

  // Introduction and back, then "Exit": the game ends itself before the script is used up.
  folder.WriteFile("exit.txt", "<Enter> <Space> <Down>*3 <Enter> <Up>*40\n");
  // Enter opens the introduction, Space returns, three Downs reach Exit and Enter quits. The 40
  // Ups are never read, and the status is 0.
  RunResult exited = RunProgram("--keys exit.txt --dump-screen exit-dump.txt");
  EXPECT_EQ(exited.status, 0);
  EXPECT_EQ(exited.err, "");
  std::string dump = folder.ReadFile("exit-dump.txt");
  ASSERT_EQ(dump.size(), 40u * 81u);
  // Row 1 starts at offset 81 in the dump, so column 8 of row 1 holds the title.
  EXPECT_EQ(dump.substr(81 + 8, 12), "Vorlan Didir");
  EXPECT_EQ(dump.substr(81 * 8, 6), "->Exit");
  EXPECT_NE(folder.Log().find("[TimeStamp] 'Quit'"), std::string::npos);

  // A new game from standard input; the last frame shows the play screen.
  folder.WriteFile("play.txt", "<Down> <Enter>\n");
  // With "-", the key script is taken from standard input, here fed from play.txt.
  RunResult stdinRun = RunProgram("--keys - --dump-screen play-dump.txt < play.txt");
  EXPECT_EQ(stdinRun.status, 0);
  dump = folder.ReadFile("play-dump.txt");
  ASSERT_EQ(dump.size(), 40u * 81u);
  // Row 28 of the play screen lists the spells, starting with F1.
  EXPECT_EQ(dump.substr(81 * 28, 16), "F1-Magic missile");
}

}  // namespace

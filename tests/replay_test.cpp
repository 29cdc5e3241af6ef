/*
 * Tests game recordings and the command line. Every committed .rec file is replayed in a forked
 * child to its end. Changed or cut copies must fail with a message that places the divergence. The
 * parser must clamp forged values, cap the frame count and refuse damaged text with the offending
 * line. The writer must not keep a file it could not write whole. The command-line cases check
 * which option combinations are accepted or refused with an exact message.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/safe_write.h"
#include "program/command_line.h"
#include "shell/game_state.h"
#include "play/recording.h"
#include "support/temp_folder.h"

namespace {

// Collects the stems of all .rec files in the source tree's tests/replays, sorted so that test
// names and the first recording are stable. Passing an error_code means a missing folder yields an
// empty list instead of throwing.
std::vector<std::string> CommittedRecordings() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VORLAN_SOURCE_DIR) + "/tests/replays", ec))
    if (entry.path().extension() == ".rec") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

Recording LoadCommitted(const std::string& name) {
  Recording r;
  std::string error;
  const std::string path = std::string(VORLAN_SOURCE_DIR) + "/tests/replays/" + name + ".rec";
  // A load failure is recorded as a test failure, but the default Recording is still returned, so
  // the caller's asserts on it report the damage.
  EXPECT_TRUE(RecordingLoad(path.c_str(), r, error)) << error;
  return r;
}

// Plays the recording in a child process, so that it starts from a fresh program's state as
// the recording did (menus, lists and spells keep theirs between runs of one process).
bool ReplayInChild(const Recording& r, std::string& message) {
  int fds[2];
  // The pipe carries the replay's message from the child to the parent. The child's exit code
  // carries success.
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string m;
    const bool ok = ReplayHeadless(r, m);
    (void)!::write(fds[1], m.data(), m.size());
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  message.clear();
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  // A child killed by a signal produced no exit code, so the note is appended and the result is
  // false.
  if (!WIFEXITED(status)) message += " (the replay crashed)";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class Replay : public testing::TestWithParam<std::string> {};

// Every committed recording plays back to its end with every check value matching.
TEST_P(Replay, MatchesEveryCheckValue) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  const Recording r = LoadCommitted(GetParam());
  ASSERT_TRUE(r.hasEnd);
  ASSERT_FALSE(r.frames.empty());
  // Turns of all the runs in it: a new game starts the counter again.
  const auto turns = std::count_if(r.frames.begin(), r.frames.end(), [](const RecordedFrame& f) { return f.hasCheck; });
  EXPECT_GE(turns, 300) << "a recording covers at least 300 turns of play";
  std::string message;
  EXPECT_TRUE(ReplayInChild(r, message)) << message;
}

INSTANTIATE_TEST_SUITE_P(Committed, Replay, testing::ValuesIn(CommittedRecordings()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           // gtest test names allow only letters, digits and underscores, so every
                           // other character of the recording name becomes '_'.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A changed recording is caught at the first frame whose outcome differs, with frame and turn.
TEST(ReplayCheck, TamperedRecordingsDivergeWhereTheyWereChanged) {
  const std::vector<std::string> names = CommittedRecordings();
  ASSERT_FALSE(names.empty());
  const Recording original = LoadCommitted(names.front());
  size_t checkFrame = 0;  // the 20th frame that carries a check value
  // Finds the index of the 20th frame with a check value. The expected message gives 1-based frame
  // numbers, so an index of 57 is reported as frame 58, together with that frame's recorded turn.
  for (size_t i = 0, seen = 0; i < original.frames.size(); ++i)
    if (original.frames[i].hasCheck && ++seen == 20) checkFrame = i;
  ASSERT_GT(checkFrame, 0u);
  const std::string at = "replay diverged at frame " + std::to_string(checkFrame + 1) + ", turn " +
                         std::to_string(original.frames[checkFrame].turn);

  struct Case {
    const char* what;
    void (*change)(Recording&, size_t);
    std::string expected;  // the message starts with this
  };
  // Each case changes the recording at the chosen frame and gives the start of the message it must
  // produce. Flipping the check's low bit, shifting the turn, dropping the check and ending the
  // recorded game early must all name that same frame. A different seed diverges wherever the game
  // first differs, so only the common prefix is checked.
  const Case cases[] = {
      {"check value", [](Recording& r, size_t i) { r.frames[i].check ^= 1; }, at + " (the game state differs)"},
      {"turn number", [](Recording& r, size_t i) { r.frames[i].turn += 1; }, at + " (the recording is at turn"},
      {"missing turn", [](Recording& r, size_t i) { r.frames[i].hasCheck = false; },
       at + " (a turn passed that was not recorded)"},
      {"ended early", [](Recording& r, size_t i) {
         r.frames.resize(i + 1);
         r.gameEnded = true;
       },
       at + " (the recorded game ended here)"},
      {"different seed", [](Recording& r, size_t) { r.seed += 1; }, "replay diverged at frame "},
  };
  for (const Case& c : cases) {
    TempGameFolder folder;
    folder.CopyShipped("data");
    Recording r = LoadCommitted(names.front());
    c.change(r, checkFrame);
    std::string message;
    EXPECT_FALSE(ReplayInChild(r, message)) << c.what;
    // rfind with position 0 matches only at the start of the message, so this checks that the
    // message begins with the expected text.
    EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.what << ": " << message;
  }
}

TEST(ReplayCheck, CutRecordingsNeverMatch) {
  std::string text;
  std::string why;
  {
    TempGameFolder folder;
    folder.CopyShipped("tests/replays/wizard_keys.rec");
    // The folder is scoped so that its copy is removed once the text has been read.
    text = folder.ReadFile("tests/replays/wizard_keys.rec");
  }
  ASSERT_GT(text.size(), 1000u);
  const size_t endLine = text.rfind("end ");
  ASSERT_NE(endLine, std::string::npos);
  // Cuts at line ends and inside lines, the last one just before the end line: a cut file is
  // refused or its replay fails, never matched.
  const std::vector<size_t> cuts = {endLine / 3, text.rfind('\n', endLine * 2 / 3) + 1, endLine};
  for (size_t cut : cuts) {
    Recording r;
    std::string error;
    if (!RecordingParse(text.substr(0, cut), r, error)) continue;
    TempGameFolder folder;
    folder.CopyShipped("data");
    std::string message;
    EXPECT_FALSE(ReplayInChild(r, message)) << "cut at byte " << cut;
    EXPECT_EQ(message.find("matched"), std::string::npos) << "cut at byte " << cut << ": " << message;
    if (cut == endLine) {
      // Cut just before the end line, every frame is present, so the replay plays all 1296 frames
      // and then fails for the missing end.
      EXPECT_EQ(message, "the recording is incomplete (it has no end line): 1296 frames played");
    }
  }
  // The end line's turn count is checked too.
  Recording r;
  std::string error;
  ASSERT_TRUE(RecordingParse(text, r, error)) << error;
  // With every frame intact, only the end line's turn count differs, so the replay fails at the
  // end rather than at a frame.
  r.endTurns += 1;
  TempGameFolder folder;
  folder.CopyShipped("data");
  std::string message;
  EXPECT_FALSE(ReplayInChild(r, message));
  EXPECT_EQ(message.rfind("replay diverged at the end: the recording ends at turn", 0), 0u) << message;
}

TEST(ReplayCheck, ForgedValuesAreKeptToWhatAWindowReports) {
  Recording r;
  std::string error;
  ASSERT_TRUE(RecordingParse("VORLAN-RECORDING 2\nseed 1\nm -2147483648 2147483647 -2147483648 99999 -1\n.\n"
                             "m 1023 767 85 33 31\n.\nend 2 0 0\n",
                             r, error))
      << error;
  ASSERT_EQ(r.frames.size(), 2u);
  const RecordedFrame& f = r.frames[0];
  // The forged first frame is clamped: mouse and cell x from the lowest int become 0, mouse y from
  // the highest int becomes 767, cell y 99999 becomes 767, and buttons -1 become 31.
  EXPECT_EQ(f.mouseX, 0);
  EXPECT_EQ(f.mouseY, 767);
  EXPECT_EQ(f.cellX, 0);
  EXPECT_EQ(f.cellY, 767);
  EXPECT_EQ(f.buttons, 31);
  EXPECT_EQ(r.frames[1].mouseX, 1023);  // real values pass unchanged
  EXPECT_EQ(r.frames[1].cellX, 85);

  std::string many = "VORLAN-RECORDING 2\nseed 1\n";
  for (int i = 0; i < 2000001; ++i) many += ".\n";
  EXPECT_FALSE(RecordingParse(many, r, error));
  EXPECT_EQ(error, "line 2000003: more than 2000000 frames");
}

TEST(RecordingFile, ARecordingThatCannotBeWrittenWholeIsNotKept) {
  TempGameFolder folder;
  std::string error;
  ASSERT_TRUE(RecordingStart("whole.rec", 5, error)) << error;
  const FrameRecord frame{.result = 1};
  for (int i = 0; i < 3; ++i) RecordingAfterFrame(frame);
  EXPECT_TRUE(RecordingFinish());
  EXPECT_NE(folder.ReadFile("whole.rec").find("\nend 3 "), std::string::npos);

  // Writes fail after 4096 bytes, and 5000 frames need more than that. Finishing must then fail
  // and leave no file, and the -1 call restores normal writing for later tests.
  SafeWriteFailAfter(4096);  // the disk fills up during the run
  ASSERT_TRUE(RecordingStart("cut.rec", 5, error)) << error;
  for (int i = 0; i < 5000; ++i) RecordingAfterFrame(frame);
  EXPECT_FALSE(RecordingFinish());
  SafeWriteFailAfter(-1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/cut.rec"));
}

TEST(ReplayCheck, DamagedRecordingsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each damaged text must be refused with exactly this error. Errors found on a line carry its
  // number; those found only at the end of the text, such as an empty text or a missing seed line,
  // carry none.
  const Case cases[] = {
      {"", "not a recording (the first line must be 'VORLAN-RECORDING 2')"},
      {"VORLAN-RECORDING 1\nseed 1\n", "line 1: not a recording (the first line must be 'VORLAN-RECORDING 2')"},
      {"VORLAN-RECORDING 2\n.\n", "line 2: the seed line must come first"},
      {"VORLAN-RECORDING 2\n", "no seed line"},
      {"VORLAN-RECORDING 2\nseed -4\n", "line 2: bad seed line"},
      {"VORLAN-RECORDING 2\nseed 1\nt 1 00ff x\n", "line 3: a check value without its frame"},
      {"VORLAN-RECORDING 2\nseed 1\n.\nt 1 00fg\n", "line 4: bad check line"},
      {"VORLAN-RECORDING 2\nseed 1\n.\nt 1 1\nt 2 2\n", "line 5: a check value without its frame"},
      {"VORLAN-RECORDING 2\nseed 1\nc 00ff\n", "line 3: a check value without its frame"},
      {"VORLAN-RECORDING 2\nseed 1\nk 32 0 0\nt 1 1\nc 2\n", "line 5: a check value without its frame"},
      {"VORLAN-RECORDING 2\nseed 1\nk 32 0 0\nc 2x\n", "line 4: bad check line"},
      {"VORLAN-RECORDING 2\nseed 1\nk 300 0 0\n", "line 3: bad key line"},
      {"VORLAN-RECORDING 2\nseed 1\nk 1 2 2\n", "line 3: bad key line"},
      {"VORLAN-RECORDING 2\nseed 1\nm 1 2 3\n", "line 3: bad mouse line"},
      {"VORLAN-RECORDING 2\nseed 1\n.\nend 2 0 0\n", "line 4: the end line's frame count does not match"},
      {"VORLAN-RECORDING 2\nseed 1\nend 0 0 0\n.\n", "line 4: entries after the end line"},
      {"VORLAN-RECORDING 2\nseed 1\nwhat\n", "line 3: unknown entry 'what'"},
      {"VORLAN-RECORDING 2\nseed 1\nend 0 -1 0\n", "line 3: bad end line"},
  };
  for (const Case& c : cases) {
    Recording r;
    std::string error;
    EXPECT_FALSE(RecordingParse(c.text, r, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  Recording r;
  std::string error;
  // A valid hand-written recording: a CRLF header and a comment line are allowed, key 97 becomes
  // 'a', and the mouse line sets the cell and buttons. The t line attaches check 0xff to the first
  // frame, and the end line marks the game as ended.
  ASSERT_TRUE(RecordingParse("VORLAN-RECORDING 2\r\n# made by hand\nseed 7\nm 24 46 2 2 1\nk 97 65 1\n"
                             "t 3 00000000000000ff mode 0\n.\nend 2 3 1\n",
                             r, error))
      << error;
  EXPECT_EQ(r.seed, 7u);
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[0].ch, 'a');
  EXPECT_EQ(r.frames[0].shift, 1);
  EXPECT_EQ(r.frames[0].cellX, 2);
  EXPECT_EQ(r.frames[1].buttons, 1) << "the mouse state holds until the next mouse line";
  EXPECT_TRUE(r.frames[0].hasCheck);
  EXPECT_EQ(r.frames[0].check, 0xFFu);
  EXPECT_FALSE(r.frames[1].hasCheck);
  EXPECT_TRUE(r.gameEnded);
}

TEST(CommandLineOptions, RecordReplayDumpAndSoak) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" when accepted
  };
  // An empty error means the arguments were accepted. For the long unknown option, the message
  // shows only its first 38 letters followed by '...'.
  const Case cases[] = {
      {{"--record", "a.rec", "--seed", "5"}, ""},
      {{"--replay", "a.rec", "--headless"}, ""},
      {{"--dump-floors", "7", "16"}, ""},
      {{"--soak", "3", "1000"}, ""},
      {{"--plan", "p.plan", "--record", "a.rec"}, ""},
      {{"--record"}, "--record needs a file name"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
      {{"--headless", "--record", "a", "--headless"}, "--headless is given more than once"},
      {{"--" + std::string(100, 'x')}, "unknown option '--" + std::string(38, 'x') + "...'"},
      {{"--replay", ""}, "--replay needs a file name"},
      {{"--dump-floors", "7"}, "--dump-floors needs a whole number from 0 to 1000"},
      {{"--dump-floors", "7", "1001"}, "--dump-floors needs a whole number from 0 to 1000, not '1001'"},
      {{"--soak", "x", "5"}, "--soak needs a whole number from 0 to 4294967295, not 'x'"},
      {{"--seed", "+5"}, "--seed needs a whole number from 0 to 4294967295, not '+5'"},
      {{"--replay", "a", "--seed", "1"},
       "--replay takes its seed from the recording and cannot be combined with --seed or --record"},
      {{"--replay", "a", "--keys", "k"}, "--keys, --replay, --plan and --autoplay cannot be combined"},
      {{"--autoplay", "--windowed"}, ""},
      {{"--autoplay", "--plan", "p"}, "--keys, --replay, --plan and --autoplay cannot be combined"},
      {{"--soak", "1", "1", "--record", "r"},
       "--dump-floors, --soak and --climb run on their own, without --keys, --replay, --plan, --autoplay, --record or --terminal"},
      {{"--climb", "4", "careful"}, ""},
      {{"--climb", "4", "novice"}, ""},
      {{"--climb", "4"}, "--climb needs a style, 'careful' or 'novice', after the seed"},
      {{"--climb", "4", "brave"}, "--climb needs a style, 'careful' or 'novice', after the seed"},
      {{"--climb", "4", "careful", "--soak", "1", "1"}, "--dump-floors, --soak and --climb cannot be combined"},
      {{"--terminal", "--seed", "3", "--record", "r"}, ""},
      {{"--terminal", "--headless"}, "--terminal, --headless, --windowed and --fullscreen cannot be combined"},
      {{"--windowed", "--terminal"}, "--terminal, --headless, --windowed and --fullscreen cannot be combined"},
      {{"--fullscreen", "--terminal"}, "--terminal, --headless, --windowed and --fullscreen cannot be combined"},
      {{"--terminal", "--screenshot", "s.bmp"}, "--screenshot needs a picture; --terminal has none"},
      {{"--dump-floors", "1", "2", "--terminal"},
       "--dump-floors, --soak and --climb run on their own, without --keys, --replay, --plan, --autoplay, --record or --terminal"},
  };
  for (const Case& c : cases) {
    // Builds an argv like main's, starting with the program name. The strings in the case outlive
    // the vector, so the pointers stay valid during the parse.
    std::vector<char*> argv = {const_cast<char*>("vorlan")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    const CommandLine cl = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(cl.error, c.error) << c.args.front();
  }
  std::vector<char*> argv = {const_cast<char*>("vorlan"), const_cast<char*>("--dump-floors"),
                             const_cast<char*>("12"), const_cast<char*>("3")};
  // Both numbers after --dump-floors are kept: 12 as the seed and 3 as the count.
  const CommandLine cl = ParseCommandLine(4, argv.data());
  EXPECT_TRUE(cl.dumpFloors);
  EXPECT_EQ(cl.dumpSeed, 12u);
  EXPECT_EQ(cl.dumpCount, 3u);
}

}  // namespace

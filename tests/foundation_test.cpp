/*
 * Exercises the foundation layer: the text log and its error boxes, the file helpers that work on
 * one open file at a time, case-insensitive path resolution, the fixed-size slot vector, the
 * seeded random generator and linear interpolation. Most tests first create a TempGameFolder and
 * then read its Log() to check what the code under test wrote. The random tests read the global
 * randomState directly to see whether a call drew a value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/dvector.h"
#include "foundation/file_rw.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "support/temp_folder.h"

namespace {

// Counts every occurrence of needle, including overlapping ones, because each search resumes one
// character after the last hit: "aaa" with needle "aa" gives 2.
int CountLines(const std::string& s, const std::string& needle) {
  int n = 0;
  for (size_t p = s.find(needle); p != std::string::npos; p = s.find(needle, p + 1)) ++n;
  return n;
}

// Collects "caption:text" for each error box the hook receives. It is global because the hook is a
// plain function pointer, and the test clears it first because it outlives each test.
std::vector<std::string> boxes;
void RecordBox(const char* caption, const char* text) { boxes.push_back(std::string(caption) + ":" + text); }

}  // namespace

TEST(Log, LinesNewlinesTruncationAndRecreation) {
  TempGameFolder folder;
  // The expected log below lacks this line, so an earlier Log.txt does not carry into the run.
  folder.WriteFile("Log.txt", "old run\n");
  LogPrintf("[Debug] Main\n");
  LogPrintf("CAscii: %s", "Invalid id");
  LogPrintf(nullptr);
  LogWrite("");
  EXPECT_EQ(folder.Log(), "[Debug] Main\nCAscii: Invalid id\n\n");

  // A 1000-character message comes out as 255 characters followed by a newline, and no run of 256
  // remains.
  std::string longText(1000, 'x');
  LogPrintf("%s", longText.c_str());
  std::string log = folder.Log();
  EXPECT_NE(log.find(std::string(255, 'x') + "\n"), std::string::npos);
  EXPECT_EQ(log.find(std::string(256, 'x')), std::string::npos);
}

TEST(Log, ErrorBoxCaps) {
  TempGameFolder folder;
  boxes.clear();
  LogSetErrorBoxHook(RecordBox);
  // Of 35 errors, the hook gets only the first 9, each captioned "Error". The log keeps "err 29"
  // but not "err 30", and the counter still reports all 35.
  for (int i = 1; i <= 35; ++i) ErrorPrintf("err %d", i);
  LogSetErrorBoxHook(nullptr);
  ASSERT_EQ(boxes.size(), 9u);
  EXPECT_EQ(boxes[0], "Error:err 1");
  std::string log = folder.Log();
  EXPECT_NE(log.find("err 29\n"), std::string::npos);
  EXPECT_EQ(log.find("err 30\n"), std::string::npos);
  EXPECT_EQ(LogErrorBoxCount(), 35);
}

TEST(FileRW, MessagesAndStates) {
  TempGameFolder folder;
  EXPECT_EQ(FileOpenRead("data/missing.txt"), 0);
  EXPECT_NE(folder.Log().find("[CFileRW] file open error (data/missing.txt)\n"), std::string::npos);
  EXPECT_EQ(FileOpenRead("data"), 0);  // a directory is not a file
  EXPECT_EQ(FileExists("data"), 0);

  // Reading from a file opened for writing leaves the buffer untouched and logs one read error. A
  // second close and a write after closing each log their own error.
  ASSERT_EQ(FileOpenWrite("data/out.bin"), 1);
  char buf[4] = {'k', 'e', 'e', 'p'};
  FileRead(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "keep");
  FileWrite("abc", 3);
  FileClose();
  FileClose();
  FileWrite("x", 1);
  std::string log = folder.Log();
  EXPECT_EQ(CountLines(log, "[CFileRW] file read error.\n"), 1);
  EXPECT_EQ(CountLines(log, "[CFileRW] file close error.\n"), 1);
  EXPECT_EQ(CountLines(log, "[CFileRW] file write error.\n"), 1);

  ASSERT_EQ(FileOpenRead("DATA/OUT.BIN"), 1);  // names resolve without regard to case
  EXPECT_EQ(FileSize(), 3);
  char in[8] = {};
  // The read error count stays at 1 from the earlier failed read.
  FileRead(in, 8);  // a short read at the end is not reported
  FileClose();
  EXPECT_EQ(std::string(in), "abc");
  EXPECT_EQ(CountLines(folder.Log(), "read error"), 1);

  folder.WriteFile("data/empty.txt", "");
  ASSERT_EQ(FileOpenRead("data/empty.txt"), 1);
  EXPECT_EQ(FileSize(), 0);
  FileClose();
  EXPECT_NE(FileExists("Data/Empty.TXT"), 0);
}

TEST(FileRW, UnreadableFileIsReported) {
  // Permission bits do not stop root from reading, so the check below would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempGameFolder folder;
  folder.WriteFile("data/secret.txt", "x");
  ::chmod("data/secret.txt", 0);
  // FileExists also reports 0 for a file that exists but cannot be read.
  EXPECT_EQ(FileOpenRead("data/secret.txt"), 0);
  EXPECT_EQ(FileExists("data/secret.txt"), 0);
}

TEST(GamePath, ResolvesCaseAndCreatesInExistingFolder) {
  TempGameFolder folder;
  folder.WriteFile("data/DXData/font10x18.ini", "[font]\n");
  // Each existing part of the path is matched to its real on-disk name, whatever case the caller
  // used.
  EXPECT_EQ(ResolvePath("Data/DXData/font10x18.ini"), "data/DXData/font10x18.ini");
  EXPECT_EQ(ResolvePath("data/dxdata/FONT10x18.INI"), "data/DXData/font10x18.ini");
  EXPECT_EQ(ResolvePath("Data/temp.txt"), "data/temp.txt");  // a new file lands in the folder that exists
  EXPECT_EQ(ResolvePath("Nope/Deeper/x.txt"), "Nope/Deeper/x.txt");
  // An absolute path is matched from "/", never from the working folder.
  folder.WriteFile("Home/x", "");
  EXPECT_EQ(ResolvePath("/home/x"), "/home/x");
  // The same case fixing applies to the part of an absolute path that exists, here the temporary
  // folder's data and font file.
  EXPECT_EQ(ResolvePath((folder.Path() + "/DATA/dxdata/Font10x18.ini").c_str()),
            folder.Path() + "/data/DXData/font10x18.ini");
  ASSERT_EQ(FileOpenWrite("Data/temp.txt"), 1);
  FileClose();
  EXPECT_EQ(FileExists("data/temp.txt"), 1);
}

// A lifeState of 0 marks a free slot: the reuse in Add and the IsFree check below both depend on
// it.
struct Rec {
  int32_t lifeState;
  int32_t value;
};

// Add hands out slot 1 first on a cleared vector. Set accepts indexes 0 to 511.
TEST(DVector, AddSetGetAndBadIndexes) {
  TempGameFolder folder;
  static dvector<Rec> v;
  v.Clear();
  EXPECT_EQ(v.Add({4, 10}), 1);
  EXPECT_EQ(v.Add({4, 11}), 2);
  v.At(1).lifeState = 0;
  EXPECT_EQ(v.Add({4, 12}), 1);  // a freed slot is reused

  v.Set(511, {4, 99});
  EXPECT_EQ(v.Get(511).value, 99);
  v.Set(512, {4, 1});
  v.Set(-1, {4, 1});
  EXPECT_EQ(CountLines(folder.Log(), "[dvector] {Error} Set - index out of range\n"), 2);

  // An out-of-range Get yields a zeroed record. AtCleared returns a dummy that is zeroed again on
  // each call, while At returns one dummy that keeps writes, so the 7 stored through -1 reads back
  // through 1000.
  EXPECT_EQ(v.Get(-5).lifeState, 0);
  v.AtCleared(600).lifeState = 4;
  EXPECT_EQ(v.AtCleared(600).lifeState, 0);
  v.At(-1).value = 7;  // the dummy takes the write harmlessly
  EXPECT_EQ(v.At(1000).value, 7);

  // With slots 1 to 511 taken, freeing slot 0 does not help: Add never hands out slot 0 and
  // reports that it is out of slots.
  for (int i = 1; i <= 511; ++i) v.Set(i, {4, i});
  v.At(0).lifeState = 0;
  EXPECT_EQ(v.Add({4, 0}), -1);
  EXPECT_NE(folder.Log().find("[dvector] {Error} Add - Out of free slots\n"), std::string::npos);
  v.Clear();
  EXPECT_TRUE(dvector<Rec>::IsFree(v.At(300)));
}

TEST(Random, RangesAndDegenerateArguments) {
  RandomSeed(12345);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomRange(5, 5), 5);
  // The degenerate calls below return fixed values without drawing, which the unchanged state
  // proves.
  RandomState before = randomState;
  EXPECT_EQ(RandomRange(3, 2), 0);
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomOneTo(0), 1);
  EXPECT_EQ(randomState.s1, before.s1);  // nothing was drawn
  EXPECT_EQ(randomState.s2, before.s2);
  int lo = 99999, hi = -1;
  for (int i = 0; i < 20000; ++i) {
    // Over 20000 draws, RandomBelow(1600) reaches both ends, 0 and 1599, and never goes past them.
    int r = RandomBelow(1600);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    int b = RandomBit();
    ASSERT_TRUE(b == 0 || b == 1);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1599);
  RandomRange(-2147483647 - 1, 2147483647);  // extreme bounds do not overflow
}

TEST(Random, SameSeedSameSequenceAndZeroComponent) {
  RandomSeed(777);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(RandomRaw());
  RandomSeed(777);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomRaw(), a[i]);
  RandomSeed(0);  // s1 stays 0 for ever; the output still varies
  int first = RandomRaw(), differs = 0;
  for (int i = 0; i < 20; ++i) differs += RandomRaw() != first;
  EXPECT_EQ(randomState.s1, 0);
  EXPECT_GT(differs, 0);
  for (int i = 0; i < 1000; ++i) {
    int r = RandomRaw();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 20000);
  }
}

TEST(Random, FirstValuesOfKnownState) {
  // s1=1: 171, s2=2: 344, s3=3: 510 -> r = 0.005649... + 0.011350... + 0.016818... ; 1 - r times 20000.
  RandomSeed(1);
  double r = 171 / 30269.0 + 344 / 30307.0 + 510 / 30323.0;
  // The sum is about 0.033819, so the expected value is int(0.966181 * 20000) = 19323.
  EXPECT_EQ(RandomRaw(), static_cast<int>((0 + (1.0 - r)) * 20000.0));
}

TEST(Interpolate, ValuesAndChecks) {
  TempGameFolder folder;
  // v=2 lies a third of the way from 1 to 4, so the result is 300 + 200/3 = 366.67, truncated to
  // 366.
  EXPECT_EQ(static_cast<int>(Interpolate(2, 1, 4, 300, 500)), 366);
  EXPECT_DOUBLE_EQ(Interpolate(1, 1, 1, 800, 1000), 1000.0);
  EXPECT_EQ(folder.Log(), "");
  // A value out of range is still extrapolated, 4/3 of 100 here, but the call logs a complaint.
  EXPECT_NEAR(Interpolate(5, 1, 4, 0, 100), 133.33, 0.01);
  EXPECT_NE(folder.Log().find("[math] Invalid param (v out of range)\n"), std::string::npos);
  Interpolate(2, 4, 1, 0, 100);
  EXPECT_NE(folder.Log().find("[math] Invalid param (v2<v1)\n"), std::string::npos);
}

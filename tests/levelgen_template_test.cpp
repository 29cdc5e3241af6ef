/*
 * Tests the template map builder: its map random generator, lgStripControlChars, and
 * lgBuildTemplateMap, which reads data/GenMap.txt as 27 x 10 pieces (280 bytes each with their
 * line breaks) and writes a 20-row, 80-column map to data/temp.txt. Piece builds one walled piece
 * with marks placed on it, and Template joins eleven of them, filling pieces 0 to 4 with 'Q' so
 * that any laid piece from that range would show in the output. Build runs the builder for a seed
 * and splits the result into rows. Several tests replay lgMapRand to predict where the builder
 * draws its link doors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "levelgen/template_map.h"
#include "support/temp_folder.h"

namespace {

// A walled 27 x 10 piece whose inside is `fill`, with optional characters placed on it.
std::string Piece(char fill, std::vector<std::pair<int, char>> marks = {}, const char* eol = "\n") {
  std::string rows[kPieceHeight];
  for (int y = 0; y < kPieceHeight; ++y) {
    for (int x = 0; x < kPieceWidth; ++x) {
      bool border = x == 0 || y == 0 || x == kPieceWidth - 1 || y == kPieceHeight - 1;
      rows[y] += border ? 'X' : fill;
    }
  }
  // A mark's position is an index into the 27-wide piece: for example, 30 is row 1, column 3.
  for (auto [at, c] : marks) rows[at / kPieceWidth][at % kPieceWidth] = c;
  std::string out;
  // The line ending is a parameter so that tests can compare LF and CRLF files.
  for (auto& r : rows) out += r + eol;
  return out;
}

// Pieces 0 to 4 are filled with 'Q' so that they show if the builder ever lays one.
std::string Template(const char* eol = "\n", std::vector<std::pair<int, char>> marks = {}) {
  std::string t;
  for (int k = 0; k < 5; ++k) t += Piece('Q', {}, eol);
  // Marks go only on pieces 5 to 10, the ones that can be laid.
  for (int k = 5; k < 11; ++k) t += Piece('.', marks, eol);
  return t;
}

std::vector<std::string> Build(TempGameFolder& folder, int seed) {
  lgBuildTemplateMap(seed);
  std::string text = folder.ReadFile("data/temp.txt");
  std::vector<std::string> rows;
  size_t start = 0;
  // Splits at each '\n' and drops the text after the last one, so a well-formed map gives exactly
  // 20 rows.
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    rows.push_back(text.substr(start, nl - start));
  return rows;
}

int Count(const std::vector<std::string>& rows, char c) {
  int n = 0;
  for (auto& r : rows)
    for (char ch : r) n += ch == c;
  return n;
}

TEST(LevelgenTemplate, MapGeneratorIsTheLinearCongruentialOne) {
  lgMapSeed(1);
  // state = 1 * 214013 + 2531011 = 2745024; 2745024 >> 16 = 41
  EXPECT_EQ(lgMapRand(), 41);
  // Each further call advances the same state, and these values follow from the same
  // multiply-and-add step.
  EXPECT_EQ(lgMapRand(), 18467);
  EXPECT_EQ(lgMapRand(), 6334);
}

TEST(LevelgenTemplate, StripKeepsEveryPrintableByteAndZeroFillsTheEnd) {
  // Of these 14 bytes, only a, b, c, d and ~ are between 32 and 126; CR, LF, tab, 31 and every
  // byte from 128 up, including the three byte-order-mark bytes, are dropped.
  char buffer[] = {'a', '\r', '\n', 'b', '\t', 'c', 31, 'd', '\x80', '\xEF', '\xBB', '\xBF', '~', '\xFF'};
  // The returned 5 is the kept length; the kept bytes move to the front and the freed tail is
  // zeroed.
  EXPECT_EQ(lgStripControlChars(buffer, 14), 5);
  EXPECT_EQ(std::string(buffer, 5), "abcd~");
  for (int i = 5; i < 14; ++i) EXPECT_EQ(buffer[i], 0);
}

TEST(LevelgenTemplate, SameSeedGivesSameFileAndLineBreaksDoNotMatter) {
  TempGameFolder folder;
  folder.WriteFile("data/GenMap.txt", Template("\n", {{30, '/'}, {31, '-'}}));
  lgBuildTemplateMap(777);
  std::string first = folder.ReadFile("data/temp.txt");
  // 1620 = 20 rows of 80 characters, each followed by a newline.
  ASSERT_EQ(first.size(), 1620u);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(first[y * 81 + 80], '\n');
  lgBuildTemplateMap(777);
  EXPECT_EQ(folder.ReadFile("data/temp.txt"), first);
  // CR is stripped like the other control bytes, so the CRLF copy of the template builds the same
  // map.
  folder.WriteFile("data/GenMap.txt", Template("\r\n", {{30, '/'}, {31, '-'}}));
  lgBuildTemplateMap(777);
  EXPECT_EQ(folder.ReadFile("data/temp.txt"), first);
  lgBuildTemplateMap(778);
  EXPECT_NE(folder.ReadFile("data/temp.txt"), first);
}

TEST(LevelgenTemplate, ByteOrderMarkAndHighBytesBuildTheFloorsOfTheCleanFile) {
  TempGameFolder folder;
  std::string clean = Template("\n", {{30, '/'}, {31, '-'}});
  folder.WriteFile("data/GenMap.txt", clean);
  lgBuildTemplateMap(12345);
  std::string first = folder.ReadFile("data/temp.txt");
  // 3 byte-order-mark bytes, 1 Latin-1 byte and 2 UTF-8 bytes make the 6 high bytes counted in the
  // log; once they are stripped, the text equals the clean template.
  std::string dirty = "\xEF\xBB\xBF" + clean;
  dirty.insert(6 * 280 + 40, "\xE9");  // a Latin-1 letter inside piece 6
  dirty.insert(9 * 280 + 3, "\xC3\xA9");  // a UTF-8 one inside piece 9
  folder.WriteFile("data/GenMap.txt", dirty);
  lgBuildTemplateMap(12345);
  EXPECT_EQ(folder.ReadFile("data/temp.txt"), first);
  EXPECT_NE(folder.Log().find("has 6 bytes from 128 to 255; they are removed like line breaks"), std::string::npos)
      << folder.Log();
}

TEST(LevelgenTemplate, PlainPiecesGetLinkDoorsFreeSpotsAndWalledEdges) {
  TempGameFolder folder;
  folder.WriteFile("data/GenMap.txt", Template());
  for (int seed : {1, 2, 999, 12345, 20000}) {
    auto rows = Build(folder, seed);
    ASSERT_EQ(rows.size(), 20u);
    // No 'Q' proves that pieces 0 to 4 were never laid, and the counts check ten free spots, the
    // seven link doors and the walled bottom row and right column.
    EXPECT_EQ(Count(rows, 'Q'), 0) << "seed " << seed;
    EXPECT_EQ(Count(rows, '*'), 10) << "seed " << seed;
    EXPECT_EQ(Count(rows, '+'), 7) << "seed " << seed;
    EXPECT_EQ(rows[19], std::string(80, 'X'));
    for (auto& r : rows) EXPECT_EQ(r[79], 'X');

    // The seven links, drawn after the six piece choices, two draws each.
    lgMapSeed(static_cast<uint32_t>(seed));
    for (int i = 0; i < 6; ++i) lgMapRand();
    const int vx[9] = {4, 13, 22, 30, 39, 48, 56, 65, 74};
    for (int call = 0; call < 7; ++call) {
      // Both values are drawn on every call, even where b goes unused, to keep the replay in step
      // with the builder.
      int a = lgMapRand() % 3;
      int b = lgMapRand() % 2;
      int x, y;
      // The first three links join upper and lower pieces in row 9, in one of three columns per
      // column of pieces; the rest lie on the seams at x 26 or 52.
      if (call < 3) {
        x = vx[call * 3 + a];
        y = 9;
      } else {
        // Calls 3 to 6 give seams 1, 2, 1, 2; for example, call 4 gives (1 % 2) + 1 = 2, so x = 52
        // in the upper half, at row 3 or 6.
        int seam = (call - 3) % 2 + 1;
        bool lower = call >= 5;
        x = seam == 1 ? 26 : 52;
        y = lower ? (b ? 12 : 15) : (b ? 3 : 6);
      }
      EXPECT_EQ(rows[y][x], '+') << "seed " << seed << " link " << call;
    }
  }
}

TEST(LevelgenTemplate, OptionalDoorsAndDashesNeverSurvive) {
  TempGameFolder folder;
  // Inside of each laid piece: an optional door at row 2, column 3 and a dash beside it.
  folder.WriteFile("data/GenMap.txt", Template("\n", {{2 * 27 + 3, '/'}, {2 * 27 + 4, '-'}}));
  int doors = 0, walls = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    auto rows = Build(folder, seed);
    EXPECT_EQ(Count(rows, '/'), 0);
    EXPECT_EQ(Count(rows, '-'), 0);
    // The first piece lies at the top left, so its inner row 2, column 3 is map row 2, column 3.
    char c = rows[2][3];  // the first piece's optional door
    EXPECT_TRUE(c == '+' || c == 'X') << c;
    EXPECT_EQ(rows[2][4], 'X');
    (c == '+' ? doors : walls)++;
  }
  // Over 40 seeds, optional doors must sometimes become doors and sometimes walls.
  EXPECT_GT(doors, 0);
  EXPECT_GT(walls, 0);
}

TEST(LevelgenTemplate, ShortTemplateNeverReadsPastItsTextAndStillBuilds) {
  TempGameFolder folder;
  // Seven pieces and a ragged tail: pieces 7 to 10 are missing.
  folder.WriteFile("data/GenMap.txt", Template().substr(0, 7 * 280 + 100));
  auto rows = Build(folder, 4242);
  ASSERT_EQ(rows.size(), 20u);
  for (auto& r : rows) EXPECT_EQ(r.size(), 80u);
  // Even with pieces missing, all seven link doors are still drawn.
  EXPECT_EQ(Count(rows, '+'), 7);
  EXPECT_NE(folder.Log().find("holds 7 of the 11 map pieces"), std::string::npos);
}

TEST(LevelgenTemplate, MissingTemplateKeepsTheLastMapOrBuildsPlainRooms) {
  TempGameFolder folder;
  folder.WriteFile("data/temp.txt", "previous");
  // The temporary folder has no GenMap.txt here.
  lgBuildTemplateMap(5);
  EXPECT_EQ(folder.ReadFile("data/temp.txt"), "previous");

  std::remove((folder.Path() + "/data/temp.txt").c_str());
  // With no earlier temp.txt, the builder writes a plain map with the same ten free spots.
  auto rows = Build(folder, 5);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(Count(rows, '*'), 10);
  EXPECT_NE(folder.Log().find("not found"), std::string::npos);
}

}  // namespace

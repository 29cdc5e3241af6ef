#include "levelgen/template_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_rw.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/safe_write.h"

MapRandom mapRandom;

namespace {

const char* const kTemplateFile = "Data/GenMap.txt";
const char* const kTextMapFile = "Data/temp.txt";

// Where the floor map is kept: with the game's own files, or in the program's own temporary
// folder once that turned out not to be writable (a read-only install still plays). When no file
// can hold it, the floor is loaded from memory.
std::string textMapPath;
bool textMapElsewhere = false;
std::string mapInMemory;

bool WriteTextMap(const char* bytes, int size) {
  std::string why;
  if (!textMapElsewhere) {
    textMapPath = GameFilePath(kTextMapFile);
    if (!GameFilesWritable()) {
      why = "the game's own files are not kept";
    } else {
      SafeFile out;
      if (out.Open(ResolvePath(textMapPath.c_str()), SafeFile::kTruncate, why)) {
        out.Write(bytes, static_cast<size_t>(size));
        if (out.Close(why)) return true;
        out.Discard();
      }
      LogTellPlayer("'%s' %s; floors are kept elsewhere", textMapPath.c_str(), why.c_str());
    }
    std::string folder = SafePrivateFolder(why);
    if (folder.empty()) {
      static int said = 0;
      if (!said++) LogTellPlayer("the floor map cannot be written anywhere (%s); floors are built from memory", why.c_str());
      return false;
    }
    textMapElsewhere = true;
    const std::string before = textMapPath;
    textMapPath = folder + "/temp.txt";
    LogPrintf("[lgBuildTemplateMap] '%s' cannot be written; floors are kept in '%s'\n", before.c_str(),
              textMapPath.c_str());
  }
  if (SafeWriteWholeFile(textMapPath, bytes, static_cast<size_t>(size), SafeFile::kTruncate, why)) return true;
  static int said = 0;
  if (!said++) LogTellPlayer("the floor map '%s' %s; floors are built from memory", textMapPath.c_str(), why.c_str());
  return false;
}

// Where the vertical links may fall, three places per column of pieces.
const int kVerticalLinkX[9] = {4, 13, 22, 30, 39, 48, 56, 65, 74};

// A walled room of plain floor: what stands in for a piece the template text does not hold.
char PlainPieceChar(int x, int y) {
  bool border = x == 0 || y == 0 || x == kPieceWidth - 1 || y == kPieceHeight - 1;
  return border ? 'X' : '.';
}

}  // namespace

void lgMapSeed(uint32_t seed) { mapRandom.state = seed; }

int lgMapRand() {
  mapRandom.state = mapRandom.state * 214013u + 2531011u;
  return static_cast<int>((mapRandom.state >> 16) & 0x7FFF);
}

int lgStripControlChars(char* buffer, int length) {
  if (buffer == nullptr || length <= 0) return 0;
  int kept = 0;
  for (int i = 0; i < length; ++i) {
    // Read as signed, bytes 128 to 255 fall below 32 too: a byte-order mark or a Latin-1
    // letter goes the way of a line break, and the text-map loader sees the same cells.
    if (static_cast<signed char>(buffer[i]) >= 32) buffer[kept++] = buffer[i];
  }
  std::memset(buffer + kept, 0, static_cast<size_t>(length - kept));
  return kept;
}

void lgCopyPiece(int column, int row, int piece, const char* templateText, int length, char* grid) {
  if (grid == nullptr) return;
  long start = static_cast<long>(piece) * kPieceSize;
  bool inText = templateText != nullptr && piece >= 0 && start + kPieceSize <= length;
  int left = column * (kPieceWidth - 1);
  int top = row * (kPieceHeight - 1);
  for (int y = 0; y < kPieceHeight; ++y) {
    for (int x = 0; x < kPieceWidth; ++x) {
      int gx = left + x;
      int gy = top + y;
      if (gx < 0 || gx >= kTemplateMapWidth || gy < 0 || gy >= kTemplateMapHeight) continue;
      grid[gy * kTemplateMapWidth + gx] =
          inText ? templateText[start + y * kPieceWidth + x] : PlainPieceChar(x, y);
    }
  }
}

void lgPlaceLink(int direction, int seam, int lowerRow, char* grid) {
  int a = lgMapRand() % 3;
  int b = lgMapRand() % 2;
  if (grid == nullptr) return;
  int x;
  int y;
  if (direction == kLinkVertical) {
    if (seam < 1 || seam > 3) return;
    x = kVerticalLinkX[(seam - 1) * 3 + a];
    y = kPieceHeight - 1;
  } else {
    if (seam < 1 || seam > 2) return;
    x = seam == 1 ? 26 : 52;
    if (lowerRow) {
      y = b == 1 ? 12 : 15;
    } else {
      y = b == 1 ? 3 : 6;
    }
  }
  grid[y * kTemplateMapWidth + x] = '+';
}

void lgBuildTemplateMap(int seed) {
  static int shortTemplateReported = 0;
  std::vector<char> text;
  int length = 0;
  bool found = FileExists(kTemplateFile) != 0;
  if (found) {
    if (FileOpenRead(kTemplateFile)) {
      int size = FileSize();
      text.assign(static_cast<size_t>(size) + 1, '\0');
      FileRead(text.data(), size);
      FileClose();
      int high = 0;
      for (int i = 0; i < size; ++i) high += static_cast<unsigned char>(text[static_cast<size_t>(i)]) >= 128;
      length = lgStripControlChars(text.data(), size);
      static int highReported = 0;
      if (high > 0 && !highReported) {
        highReported = 1;
        LogPrintf("[lgBuildTemplateMap] '%s' has %d bytes from 128 to 255; they are removed like line breaks\n",
                  kTemplateFile, high);
      }
    }
    // Any character makes a floor cell, but many that are no map symbol mean a damaged file.
    static int strangeReported = 0;
    int strange = 0;
    for (int i = 0; i < length; ++i) strange += std::strchr("X#-/+*.<>^ ", text[static_cast<size_t>(i)]) == nullptr;
    if (strange > 0 && !strangeReported) {
      strangeReported = 1;
      LogPrintf("[lgBuildTemplateMap] '%s' has %d characters that are no map symbol; they are laid as floor\n",
                kTemplateFile, strange);
    }
  } else if (FileExists(lgTextMapFile())) {
    // The floor built last is loaded again.
    mapInMemory.clear();
    return;
  }

  // Without all eleven pieces the builder never reads past the text: the missing pieces are
  // laid as plain rooms, so the floor stays whole and connected.
  int pieces = length / kPieceSize;
  if (pieces < kFirstBuilderPiece + kBuilderPieces) {
    if (found) {
      LogPrintf("[lgBuildTemplateMap] '%s' holds %d of the 11 map pieces; plain rooms stand in\n",
                kTemplateFile, pieces);
    } else {
      LogPrintf("[lgBuildTemplateMap] '%s' not found; plain rooms stand in\n", kTemplateFile);
    }
    if (!shortTemplateReported) {
      shortTemplateReported = 1;
      ErrorPrintf("[lgBuildTemplateMap] '%s' is missing or incomplete: floors are built of plain rooms.",
                  kTemplateFile);
    }
  }

  char grid[kTemplateMapSize];
  std::memset(grid, 'X', sizeof grid);
  lgMapSeed(static_cast<uint32_t>(seed));

  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      int piece = kFirstBuilderPiece + lgMapRand() % kBuilderPieces;
      lgCopyPiece(column, row, piece, text.data(), length, grid);
    }
  }

  lgPlaceLink(kLinkVertical, 1, 0, grid);
  lgPlaceLink(kLinkVertical, 2, 0, grid);
  lgPlaceLink(kLinkVertical, 3, 0, grid);
  lgPlaceLink(kLinkHorizontal, 1, 0, grid);
  lgPlaceLink(kLinkHorizontal, 2, 0, grid);
  lgPlaceLink(kLinkHorizontal, 1, 1, grid);
  lgPlaceLink(kLinkHorizontal, 2, 1, grid);

  for (char& c : grid) {
    if (c == '-') c = 'X';
  }
  for (char& c : grid) {
    if (c == '/') c = (lgMapRand() & 1) ? 'X' : '+';
  }

  int freeSpots = 0;
  for (char c : grid) freeSpots += c == '*';
  if (freeSpots < 10) {
    for (int pass = 0; pass < 10; ++pass) {
      for (int draw = 0; draw < 1000; ++draw) {
        int i = lgMapRand() % kTemplateMapSize - 1;
        if (i >= 0 && grid[i] == '.') {
          grid[i] = '*';
          break;
        }
      }
    }
  }

  char out[kTemplateMapHeight * (kTemplateMapWidth + 1)];
  for (int y = 0; y < kTemplateMapHeight; ++y) {
    std::memcpy(out + y * (kTemplateMapWidth + 1), grid + y * kTemplateMapWidth, kTemplateMapWidth);
    out[y * (kTemplateMapWidth + 1) + kTemplateMapWidth] = 10;
  }
  if (WriteTextMap(out, sizeof out)) {
    mapInMemory.clear();
  } else {
    mapInMemory.assign(out, sizeof out);
  }
}

const std::string& lgMapInMemory() { return mapInMemory; }

const char* lgTextMapFile() {
  if (!textMapElsewhere) textMapPath = GameFilePath(kTextMapFile);
  return textMapPath.c_str();
}

#pragma once
// Text-art pictures: whole text files drawn into the text screen, every line from one column.
#include <cstdint>

constexpr int kAsciiSlots = 256;
// A picture larger than this is refused rather than drawn every frame.
constexpr int kAsciiMaxBytes = 64 * 1024;

struct AsciiImage {
  int32_t created = 0;
  char* text = nullptr;
};

class CAscii {
 public:
  CAscii() = default;
  ~CAscii() { Clear(); }
  CAscii(const CAscii&) = delete;
  CAscii& operator=(const CAscii&) = delete;

  // Reads the file into slot id; 1 on success, 0 on failure (logged).
  int Load(int id, const char* fileName);
  // Gives slot id a text buffer of size bytes; 1 on success, 0 on failure (logged).
  int Create(int id, int size);
  // Draws slot id with its top-left at (column, row) in the current colours; the margin stays
  // at column afterwards.
  void Draw(int id, int column, int row);
  // The slot's text, or null when it has none.
  const char* Text(int id) const;
  // Frees every slot, as at program start.
  void Clear();

 private:
  AsciiImage images[kAsciiSlots];
};

extern CAscii ascii;

// The pictures of this game.
constexpr int kAsciiCastle = 1;
constexpr int kAsciiDragon = 2;
constexpr int kAsciiKing = 3;

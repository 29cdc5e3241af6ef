#pragma once
// The message log: a ring of the 21 newest lines, each character with its own colour.
#include <cstdint>

constexpr int kMessageLines = 21;
constexpr int kMessageLineMax = 250;  // longest line kept

struct MessageLog {
  char lineText[kMessageLines][256] = {};
  uint8_t lineColour[kMessageLines][256] = {};
  int32_t head = 0;
  uint8_t currentColour = 0;
  char pendingText[256] = {};
  uint8_t pendingColour[256] = {};
  int32_t pendingLength = 0;
};
extern MessageLog messageLog;

// Formats a line in the current colour and commits it as the newest line.
void Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MessageBegin();
void MessageAppend(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MessageCommit();
void SetMessageColour(int code);

// Draws the newest n lines at the text cursor, oldest first.
void DrawMessages(int n);

// The committed line `age` steps back from the newest (0 = newest), and its colour codes.
const char* MessageLineText(int age);
const uint8_t* MessageLineColours(int age);

// Empties the whole ring, as at program start.
void MessageLogReset();

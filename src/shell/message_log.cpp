/*
 * Keeps the last kMessageLines messages in a ring, where head is the newest line. A message is
 * built in a pending buffer, with one colour per character taken from currentColour. MessageCommit
 * then moves head forward and copies the pending text over the oldest line. Message does begin,
 * append and commit in one call. DrawMessages prints the newest n lines, oldest first.
 */
#include "shell/message_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "display/text_screen.h"

MessageLog messageLog;

namespace {

// The loops wrap steps larger than the ring, in either direction.
int RingStep(int index, int step) {
  index += step;
  while (index > kMessageLines - 1) index -= kMessageLines;
  while (index < 0) index += kMessageLines;
  return index;
}

// A text that would make the line 251 characters or longer is dropped whole.
void AppendText(const char* text) {
  MessageLog& log = messageLog;
  size_t have = std::strlen(log.pendingText);
  size_t add = std::strlen(text);
  // The sum must stay at or below kMessageLineMax. Text that would go past it is not cut, and
  // nothing of it is added.
  if (have + add >= kMessageLineMax + 1) return;
  for (size_t i = 0; i < add; ++i) {
    log.pendingText[have + i] = text[i];
    // Each character takes the colour set when it is appended, so SetMessageColour must come
    // before the Message it colours.
    log.pendingColour[have + i] = log.currentColour;
  }
  log.pendingLength += static_cast<int32_t>(add);
  log.pendingText[have + add] = 0;
}

// A formatted message is built in a buffer of 256 characters.
void AppendFormatted(const char* format, va_list args) {
  char text[256];
  // vsnprintf cuts the formatted text to 255 characters.
  std::vsnprintf(text, sizeof text, format, args);
  AppendText(text);
}

}  // namespace

void MessageBegin() {
  messageLog.pendingText[0] = 0;
  messageLog.pendingLength = 0;
}

void MessageAppend(const char* format, ...) {
  if (format == nullptr) return;
  va_list args;
  va_start(args, format);
  AppendFormatted(format, args);
  va_end(args);
}

void MessageCommit() {
  MessageLog& log = messageLog;
  // Head moves first, so the new line replaces the oldest.
  log.head = RingStep(log.head, 1);
  size_t n = std::strlen(log.pendingText);
  std::memcpy(log.lineText[log.head], log.pendingText, n);
  std::memcpy(log.lineColour[log.head], log.pendingColour, n);
  log.lineText[log.head][n] = 0;
}

void Message(const char* format, ...) {
  if (format == nullptr) return;
  MessageBegin();
  va_list args;
  va_start(args, format);
  AppendFormatted(format, args);
  va_end(args);
  MessageCommit();
}

void SetMessageColour(int code) { messageLog.currentColour = static_cast<uint8_t>(code); }

// Blanks n rows, returns to the start, then prints. For example, with head 5 and n 3, line starts
// at 2 and rows 3, 4 and 5 are printed.
void DrawMessages(int n) {
  if (n < 0) n = 0;
  if (n > kMessageLines) n = kMessageLines;
  int x = TextGetX();
  int y = TextGetY();
  static const char kBlankRow[] =
      "                                                                                ";
  for (int i = 0; i < n; ++i) TextPuts(kBlankRow);
  TextGotoXY(x, y);
  int line = RingStep(messageLog.head, -n);
  for (int i = 0; i < n; ++i) {
    line = RingStep(line, 1);
    const char* text = messageLog.lineText[line];
    for (int k = 0; text[k] != 0; ++k) {
      TextColor(messageLog.lineColour[line][k]);
      TextPrintf("%c", text[k]);
    }
    TextPrintf("\n");
  }
  TextColor(0);
}

// Age 0 is the newest line. An age outside the ring gives an empty string.
const char* MessageLineText(int age) {
  if (age < 0 || age >= kMessageLines) return "";
  return messageLog.lineText[RingStep(messageLog.head, -age)];
}

const uint8_t* MessageLineColours(int age) {
  // An age outside the ring falls back to the newest line's colours instead.
  if (age < 0 || age >= kMessageLines) age = 0;
  return messageLog.lineColour[RingStep(messageLog.head, -age)];
}

void MessageLogReset() { messageLog = MessageLog{}; }

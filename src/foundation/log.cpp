#include "foundation/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/game_path.h"
#include "foundation/safe_write.h"

namespace {
bool logWritten = false;
int errorBoxCount = 0;
ErrorBoxHook errorBoxHook = nullptr;
constexpr int kLogLine = 256;

// Longer lines are cut at 255 characters.
void FormatLine(char (&line)[kLogLine], const char* format, va_list args) {
  std::vsnprintf(line, sizeof line, format, args);
}
}  // namespace

void LogStartRun() {
  logWritten = false;
  errorBoxCount = 0;
}

int LogErrorBoxCount() { return errorBoxCount; }

void LogSetErrorBoxHook(ErrorBoxHook hook) { errorBoxHook = hook; }

void LogWrite(const char* text) {
  if (text == nullptr || !GameFilesWritable()) return;
  size_t len = std::strlen(text);
  bool addNewline = len == 0 || text[len - 1] != '\n';
  std::string name = GameFilePath("Log.txt");
  // Opened and closed around every line so the log is complete if the program dies.
  SafeFile out;
  std::string why;
  if (out.Open(ResolvePath(name.c_str()), logWritten ? SafeFile::kAppend : SafeFile::kTruncate, why)) {
    logWritten = true;
    out.Write(text, len);
    if (addNewline) out.Write("\n", 1);
    if (out.Close(why)) return;
  }
  // A log that cannot be kept is said once; the game plays on without it.
  static bool said = false;
  if (!said) std::fprintf(stderr, "vorlan: '%s' %s; the log is not kept\n", name.c_str(), why.c_str());
  said = true;
}

void LogTellPlayer(const char* format, ...) {
  if (format == nullptr) return;
  char line[kLogLine];
  va_list args;
  va_start(args, format);
  FormatLine(line, format, args);
  va_end(args);
  std::fprintf(stderr, "vorlan: %s\n", line);
  LogWrite(line);
}

void LogPrintf(const char* format, ...) {
  if (format == nullptr) return;
  char line[kLogLine];
  va_list args;
  va_start(args, format);
  FormatLine(line, format, args);
  va_end(args);
  LogWrite(line);
}

void ErrorBox(const char* text) {
  if (text == nullptr) text = "";
  ++errorBoxCount;
  // A fault that repeats every frame must not lock the player in boxes.
  if (errorBoxCount < 10 && errorBoxHook != nullptr) errorBoxHook("Error", text);
  if (errorBoxCount < 30) LogPrintf("%s\n", text);
}

void ErrorPrintf(const char* format, ...) {
  if (format == nullptr) return;
  char line[kLogLine];
  va_list args;
  va_start(args, format);
  FormatLine(line, format, args);
  va_end(args);
  ErrorBox(line);
}

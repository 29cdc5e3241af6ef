#include "foundation/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/game_path.h"

namespace {
bool logWritten = false;
int errorBoxCount = 0;
ErrorBoxHook errorBoxHook = nullptr;
constexpr int kLogLine = 256;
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
  std::string path = ResolvePath(GameFilePath("Log.txt").c_str());
  // Opened and closed around every line so the log is complete if the program dies.
  FILE* f = std::fopen(path.c_str(), logWritten ? "a" : "w");
  if (f == nullptr) return;
  logWritten = true;
  std::fwrite(text, 1, len, f);
  if (addNewline) std::fputc('\n', f);
  std::fclose(f);
}

void LogPrintf(const char* format, ...) {
  if (format == nullptr) return;
  char line[kLogLine];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);  // longer lines are cut at 255 characters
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
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  ErrorBox(line);
}

#pragma once
// The text log "Log.txt" and the capped error boxes.

// Formats one line (at most 255 characters) and writes it to the log.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes text to the log, adding a newline when it does not end in one.
void LogWrite(const char* text);
// Writes the line to the log and, after "vorlan: ", to standard error: for what the player must
// know without reading Log.txt (a file that cannot be written, a link that is not followed).
void LogTellPlayer(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows one of at most nine boxes per run and logs the first 29 errors.
void ErrorBox(const char* text);
void ErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The window layer shows the box; without a hook (headless, tests) errors are only logged.
using ErrorBoxHook = void (*)(const char* caption, const char* text);
void LogSetErrorBoxHook(ErrorBoxHook hook);

// Forgets the run's first write and the error count, as at program start.
void LogStartRun();
int LogErrorBoxCount();

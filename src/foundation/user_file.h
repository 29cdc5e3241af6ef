#pragma once
// Files the user names on the command line (key scripts, plans, recordings) and the words
// quoted from them in messages. A user file is read whole, but never past a cap, so a huge
// file or an endless device ends in a message instead of taking the machine's memory.
#include <cstddef>
#include <string>

constexpr size_t kUserFileMaxBytes = 32 * 1024 * 1024;

// Reads the file ("-" is standard input); false with why ("cannot be read (...)", "is larger
// than 32 MiB") when it cannot be read whole.
bool ReadUserFile(const char* fileName, std::string& text, std::string& why);

// A word from a file for a message: at most 40 bytes, with "..." when it was longer, and
// control bytes shown as '?' (a file cannot send the terminal its own commands).
std::string QuoteWord(const std::string& word);

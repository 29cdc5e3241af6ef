#pragma once
// The INI configuration "data/config.ini": sections, key=value lines, integers.
#include <string>

struct ConfigFile {
  std::string fileName;
  std::string section;
};
extern ConfigFile configFile;

void SetFile(const char* name);
void SetSection(const char* name);
// The key's integer value in the current section; 0 when the file, section or key is missing.
int GetInt(const char* key);
// Writes the value in place, keeping every other line of the file as it was.
void SetInt(const char* key, int value);
// The key's text in the current section (trimmed); false, and nothing said, when it is missing.
bool GetString(const char* key, std::string& value);
void SetString(const char* key, const char* text);

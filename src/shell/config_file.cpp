#include "shell/config_file.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/safe_write.h"

ConfigFile configFile;

namespace {

// Settings files are small; anything bigger is not ours and is read as empty.
constexpr long kMaxConfigBytes = 4 * 1024 * 1024;

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Says once per file and run what is wrong with it; every read would find the same again.
void Complain(const std::string& path, const std::string& what) {
  static std::set<std::string> said;
  char cwd[PATH_MAX];
  std::string where = (path[0] != '/' && ::getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" : "") + path;
  // One line per file and kind of fault: the text up to its first parenthesis.
  if (!said.insert(where + "|" + what.substr(0, what.find('('))).second) return;
  LogPrintf("[Config] '%s' %s", configFile.fileName.c_str(), what.c_str());
}

// A missing file is no fault (the first start makes it); anything else in the way is named.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    Complain(path, "is not a file; its settings read as 0");
    return false;
  }
  if (st.st_size > kMaxConfigBytes) {
    Complain(path, "is larger than 4 MiB; its settings read as 0");
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    Complain(path, std::string("cannot be read (") + std::strerror(errno) + "); its settings read as 0");
    return false;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return true;
}

// The section name of a "[name]" line, or false for any other line.
bool SectionName(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line, or false for any other line.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty() && key[0] != ';';
}

bool SameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// Integer reading stops at the first non-digit; no digits reads as 0.
int ParseInt(const std::string& value) {
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long v = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    v = v * 10 + (value[i] - '0');
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  return static_cast<int>(v);
}

}  // namespace

void SetFile(const char* name) { configFile.fileName = name ? name : ""; }
void SetSection(const char* name) { configFile.section = name ? name : ""; }

namespace {

// The raw value of the key in the current section; false when the file, section or key is missing.
bool Lookup(const char* key, std::string& value, bool quietWhenMissing) {
  if (key == nullptr) return false;
  std::vector<std::string> lines;
  std::string path = ResolvePath(configFile.fileName.c_str());
  if (!ReadLines(path, lines)) return false;
  bool inSection = false;
  bool found = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string name, k, v;
    if (SectionName(line, name)) {
      inSection = SameName(name, configFile.section);
    } else if (KeyValue(line, k, v)) {
      if (inSection && !found && SameName(k, key)) {
        value = v;
        found = true;
      }
    } else {
      std::string t = Trim(line);
      if (!t.empty() && t[0] != ';' && t[0] != '#')
        Complain(path, "has a line that is no setting (line " + std::to_string(i + 1) + "); it is skipped");
    }
    for (unsigned char c : line) {
      if (c < 32 && c != '\t' && c != '\r') {
        Complain(path, "has control bytes in it (line " + std::to_string(i + 1) + "); is it damaged?");
        break;
      }
    }
  }
  if (!found && !quietWhenMissing)
    Complain(path, "has no '" + std::string(key) + "' in [" + configFile.section + "]; it reads as 0");
  return found;
}

}  // namespace

int GetInt(const char* key) {
  std::string value;
  return Lookup(key, value, false) ? ParseInt(value) : 0;
}

bool GetString(const char* key, std::string& value) { return Lookup(key, value, true); }

void SetInt(const char* key, int value) { SetString(key, std::to_string(value).c_str()); }

void SetString(const char* key, const char* text) {
  // With nowhere to write (an installed game without a player's folder) the settings are only read.
  if (key == nullptr || text == nullptr || configFile.fileName.empty() || !GameFilesWritable()) return;
  const std::string value = text;
  std::string path = ResolvePath(configFile.fileName.c_str());
  std::vector<std::string> lines;
  bool hadFile = ReadLines(path, lines);
  bool finalNewline = true;
  if (hadFile) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0 && !lines.empty()) {
      FILE* f = std::fopen(path.c_str(), "rb");
      if (f != nullptr) {
        std::fseek(f, -1, SEEK_END);
        finalNewline = std::fgetc(f) == '\n';
        std::fclose(f);
      }
    }
  } else {
    struct stat st;
    // A directory or an oversized file in the way is left alone.
    if (::stat(path.c_str(), &st) == 0) {
      Complain(path, "cannot be replaced; the settings are not saved");
      return;
    }
  }
  std::string newLine = std::string(key) + "=" + value;
  bool inSection = false;
  int sectionEnd = -1;  // index after the last line of the wanted section
  bool written = false;
  for (size_t i = 0; i < lines.size() && !written; ++i) {
    std::string name, k, v;
    if (SectionName(lines[i], name)) {
      inSection = SameName(name, configFile.section);
      if (inSection) sectionEnd = static_cast<int>(i) + 1;
    } else if (inSection) {
      if (KeyValue(lines[i], k, v) && SameName(k, key)) {
        size_t eq = lines[i].find('=');
        bool cr = !lines[i].empty() && lines[i].back() == '\r';
        lines[i] = lines[i].substr(0, eq + 1) + value + (cr ? "\r" : "");
        written = true;
      } else if (!Trim(lines[i]).empty()) {
        sectionEnd = static_cast<int>(i) + 1;
      }
    }
  }
  if (!written) {
    if (sectionEnd >= 0) {
      lines.insert(lines.begin() + sectionEnd, newLine);
    } else {
      if (!finalNewline) finalNewline = true;
      lines.push_back("[" + configFile.section + "]");
      lines.push_back(newLine);
    }
  }
  // Written beside the old file under a name of its own and renamed over it, so a failed write
  // never leaves half a file and two games saving at once never mix; a link is written through.
  std::string whole;
  for (size_t i = 0; i < lines.size(); ++i) {
    whole += lines[i];
    if (i + 1 < lines.size() || finalNewline) whole += '\n';
  }
  std::string why;
  if (!SafeWriteWholeFile(path, whole, SafeFile::kReplace, why)) {
    static std::set<std::string> said;
    if (said.insert(path).second)
      LogTellPlayer("'%s' %s; the settings are not saved", configFile.fileName.c_str(), why.c_str());
  }
}

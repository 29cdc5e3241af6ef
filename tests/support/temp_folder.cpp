/*
 * Each TempGameFolder makes a unique directory under the system temporary path and makes it the
 * working directory. File writes, file reads and the log all go there for the object's lifetime.
 * The destructor returns to the old directory and deletes the folder. CopyShipped copies data from
 * the source tree, then sets any gameid line to 0.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/log.h"

TempGameFolder::TempGameFolder() {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) != nullptr) oldCwd = cwd;
  std::string pattern = (std::filesystem::temp_directory_path() / "vorlan-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX part in place; if it fails, path keeps the pattern.
  char* made = ::mkdtemp(pattern.data());
  path = made ? made : pattern;
  std::filesystem::create_directories(path + "/data");
  // Aborts rather than go on, since every relative file access would otherwise hit the wrong
  // directory.
  if (::chdir(path.c_str()) != 0) std::abort();
  // Called after the directory change, so the new log starts in this folder.
  LogStartRun();
}

TempGameFolder::~TempGameFolder() {
  if (!oldCwd.empty()) (void)::chdir(oldCwd.c_str());
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path, ec);
}

void TempGameFolder::CopyShipped(const char* relative) {
  std::filesystem::path from = std::filesystem::path(VORLAN_SOURCE_DIR) / relative;
  std::filesystem::path to = std::filesystem::path(path) / relative;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Running the game from the source tree counts its starts in the shipped configuration;
  // a test's copy always starts from 0.
  std::filesystem::path config = std::filesystem::path(path) / "data/config.ini";
  if (std::filesystem::is_regular_file(config)) {
    std::string text = ReadFile("data/config.ini");
    std::string out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("gameid=", 0) == 0) line = "gameid=0";
      out += line + "\n";
    }
    // The line loop ends every line with a newline, so one is removed when the file had none at
    // its end: "a\ngameid=7" becomes "a\ngameid=0".
    if (!text.empty() && text.back() != '\n' && !out.empty()) out.pop_back();
    WriteFile("data/config.ini", out);
  }
}

void TempGameFolder::WriteFile(const char* relative, const std::string& content) {
  std::filesystem::path to = std::filesystem::path(path) / relative;
  std::filesystem::create_directories(to.parent_path());
  std::ofstream out(to, std::ios::binary);
  out << content;
}

std::string TempGameFolder::ReadFile(const char* relative) const {
  std::ifstream in(std::filesystem::path(path) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

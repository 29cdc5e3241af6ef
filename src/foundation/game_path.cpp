/*
 * Maps game file names onto the real file system and keeps the process-wide settings for where the
 * game's own written files go. ResolvePath walks a name one component at a time, asking
 * MatchComponent for the real spelling inside the folder built so far. FindGameFolder locates the
 * folder holding "data" from the executable's location or the working directory. GameFilePath
 * reads the folder and run number stored by SetGameFilesFolder and SetGameFilesRun, so both must
 * be set before the first written file is named.
 */
#include "foundation/game_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::string gameFilesFolder;
bool gameFilesWritable = true;
int gameFilesRun = 1;

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name equals component without regard to case, or component itself.
// An empty dir is the working folder.
std::string MatchComponent(const std::string& dir, const std::string& component) {
  std::string exact = dir.empty() ? component : dir == "/" ? "/" + component : dir + "/" + component;
  // An exact name wins even when another entry differs only in case; otherwise the first
  // case-insensitive match in readdir order is taken, e.g. "CONFIG.INI" in a folder holding
  // "config.ini" gives "config.ini".
  if (component == "." || component == ".." || Exists(exact)) return component;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return component;
  std::string found = component;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string ResolvePath(const char* name) {
  if (name == nullptr) return std::string();
  std::string in(name);
  std::string out;
  size_t pos = 0;
  if (!in.empty() && in[0] == '/') {
    out = "/";
    pos = 1;
  }
  // Running up to size() takes the last component after the final separator. Slashes and
  // backslashes both split, and empty components from doubled or trailing separators are skipped,
  // so "Data\Temp.txt" can become "data/temp.txt".
  while (pos <= in.size()) {
    size_t slash = in.find_first_of("/\\", pos);
    if (slash == std::string::npos) slash = in.size();
    std::string component = in.substr(pos, slash - pos);
    if (!component.empty()) {
      std::string match = MatchComponent(out, component);
      if (out.empty()) out = match;
      else if (out == "/") out += match;
      else out += "/" + match;
    }
    pos = slash + 1;
  }
  return out;
}

std::string FindGameFolder(const char* argv0, bool* installed) {
  if (installed != nullptr) *installed = false;
  std::string exe;
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    exe = buf;
  } else if (argv0 != nullptr && ::realpath(argv0, buf) != nullptr) {
    exe = buf;
  }
  std::string dir = exe.empty() ? std::string() : exe.substr(0, exe.find_last_of('/'));
  // The install layout wins over the working directory: an installed game never plays a stray
  // "data" folder of wherever it was started from.
  size_t cut = dir.find_last_of('/');
  if (cut != std::string::npos && dir.compare(cut, std::string::npos, "/games") == 0) {
    std::string shared = dir.substr(0, cut) + "/share/games/vorlan-didir";
    if (IsDirectory(shared + "/data")) {
      if (installed != nullptr) *installed = true;
      return shared;
    }
  }
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) != nullptr && IsDirectory(std::string(cwd) + "/data")) return cwd;
  // Checks the executable's folder and then its parent, never the root: /opt/vorlan/bin/vorlan
  // tries /opt/vorlan/bin/data, then /opt/vorlan/data.
  for (int up = 0; up < 2 && !dir.empty(); ++up) {
    if (IsDirectory(dir + "/data")) return dir;
    cut = dir.find_last_of('/');
    if (cut == std::string::npos || cut == 0) break;
    dir = dir.substr(0, cut);
  }
  return std::string();
}

const std::string& GameFilesFolder() { return gameFilesFolder; }

void SetGameFilesFolder(const std::string& folder) { gameFilesFolder = folder; }

bool GameFilesWritable() { return gameFilesWritable; }

void SetGameFilesWritable(bool writable) { gameFilesWritable = writable; }

// Values below 2 all mean the first run, which keeps the plain names.
void SetGameFilesRun(int run) { gameFilesRun = run > 1 ? run : 1; }

std::string GameFilePath(const char* name) {
  std::string given = name != nullptr ? name : "";
  if (gameFilesFolder.empty()) return given;
  // Only the last component is kept inside the player's folder. With run 2, "Data/temp.txt"
  // becomes "temp-2.txt" and "LOG.TXT" becomes "LOG-2.txt", because the match ignores case but the
  // stem keeps its spelling.
  size_t cut = given.find_last_of("/\\");
  std::string base = cut == std::string::npos ? given : given.substr(cut + 1);
  // Each running game keeps its own log and floor map; the settings, saves and scores are shared.
  if (gameFilesRun > 1 && (::strcasecmp(base.c_str(), "Log.txt") == 0 || ::strcasecmp(base.c_str(), "temp.txt") == 0))
    base = base.substr(0, base.size() - 4) + "-" + std::to_string(gameFilesRun) + ".txt";
  return gameFilesFolder + "/" + base;
}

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

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name equals component without regard to case, or component itself.
std::string MatchComponent(const std::string& dir, const std::string& component) {
  std::string exact = dir.empty() ? component : dir + "/" + component;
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
  while (pos <= in.size()) {
    size_t slash = in.find_first_of("/\\", pos);
    if (slash == std::string::npos) slash = in.size();
    std::string component = in.substr(pos, slash - pos);
    if (!component.empty()) {
      std::string dir = out == "/" ? "/" : out;
      std::string match = MatchComponent(dir == "/" ? "" : dir, component);
      if (out.empty()) out = match;
      else if (out == "/") out += match;
      else out += "/" + match;
    }
    pos = slash + 1;
  }
  return out;
}

std::string FindGameFolder(const char* argv0) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) != nullptr && IsDirectory(std::string(cwd) + "/data")) return cwd;
  std::string exe;
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    exe = buf;
  } else if (argv0 != nullptr && ::realpath(argv0, buf) != nullptr) {
    exe = buf;
  }
  if (exe.empty()) return std::string();
  std::string dir = exe.substr(0, exe.find_last_of('/'));
  for (int up = 0; up < 2 && !dir.empty(); ++up) {
    if (IsDirectory(dir + "/data")) return dir;
    size_t cut = dir.find_last_of('/');
    if (cut == std::string::npos || cut == 0) break;
    dir = dir.substr(0, cut);
  }
  return std::string();
}

const std::string& GameFilesFolder() { return gameFilesFolder; }

void SetGameFilesFolder(const std::string& folder) { gameFilesFolder = folder; }

std::string GameFilePath(const char* name) {
  std::string given = name != nullptr ? name : "";
  if (gameFilesFolder.empty()) return given;
  size_t cut = given.find_last_of("/\\");
  return gameFilesFolder + "/" + (cut == std::string::npos ? given : given.substr(cut + 1));
}

#include "foundation/player_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/game_path.h"
#include "foundation/safe_write.h"

namespace {

constexpr int kMostRuns = 99;
constexpr long kMostConfigBytes = 4 * 1024 * 1024;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, the new folders private to the player.
bool MakeFolders(const std::string& path, std::string& why) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  if (!IsDirectory(path)) {
    why = path + ": not a folder";
    return false;
  }
  return true;
}

bool ReadSmallFile(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMostConfigBytes;
  char buf[4096];
  ssize_t n;
  while (ok && (n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0) ok = false;
    else text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

// A shipped file that cannot be read is no fault here: the player's settings then start empty,
// as a game folder's would.
bool CopyConfigOnce(const std::string& from, const std::string& to, std::string& why) {
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return true;
  std::string text;
  if (!ReadSmallFile(from, text)) return true;
  if (SafeWriteWholeFile(to, text, SafeFile::kReplace, why)) return true;
  why = "'" + to + "' " + why;
  return false;
}

// The first run number whose log no running game holds; the lock lives as long as the program.
int ClaimRun() {
  for (int run = 1; run <= kMostRuns; ++run) {
    SetGameFilesRun(run);
    std::string log = GameFilePath("Log.txt");
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) continue;  // not a file we may write: the next name serves
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return run;  // fd stays open: the claim
    ::close(fd);
  }
  SetGameFilesRun(1);
  return 1;
}

}  // namespace

std::string PlayerFolderPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/vorlan-didir";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.local/share/vorlan-didir";
  return std::string();
}

PlayerFolderSetup PlayerFolderOpen(const char* shippedConfig) {
  PlayerFolderSetup setup;
  setup.path = PlayerFolderPath();
  if (setup.path.empty()) {
    setup.why = "neither XDG_DATA_HOME nor HOME is set";
    return setup;
  }
  setup.made = !IsDirectory(setup.path);
  if (!MakeFolders(setup.path, setup.why)) return setup;
  if (::access(setup.path.c_str(), W_OK | X_OK) != 0) {
    setup.why = setup.path + ": " + std::strerror(errno);
    return setup;
  }
  if (!CopyConfigOnce(ResolvePath(shippedConfig), setup.path + "/config.ini", setup.why)) return setup;
  SetGameFilesFolder(setup.path);
  setup.run = ClaimRun();
  setup.ok = true;
  return setup;
}

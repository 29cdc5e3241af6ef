#include "program/output_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Game files are few; a data folder with far more entries is not walked to its end.
constexpr int kMostGameFiles = 10000;

struct NamedFile {
  std::string option;  // "--keys", or empty for a game file
  std::string path;
};

std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : p.string();
}

// The same file: one inode when both exist (a hard link or a second name included), otherwise
// one path once links and dots are resolved.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return Canonical(a) == Canonical(b);
}

// The game's own files: what is in its data folder, what is in the player's folder, and the
// files the game writes, whether they exist yet or not.
std::vector<std::string> GameFiles(const std::string& gameFolder, const std::string& playerFolder) {
  std::vector<std::string> files;
  for (const std::string& folder : {gameFolder, playerFolder}) {
    if (folder.empty()) continue;
    for (const char* name : {"Log.txt", "data/config.ini", "data/temp.txt", "data/GenMap.txt", "config.ini", "temp.txt"})
      files.push_back(folder + "/" + name);
  }
  std::error_code ec;
  int seen = 0;
  for (auto it = fs::recursive_directory_iterator(gameFolder + "/data", fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator() && seen < kMostGameFiles; it.increment(ec), ++seen)
    if (it->is_regular_file(ec)) files.push_back(it->path().string());
  if (!playerFolder.empty()) {
    for (auto it = fs::directory_iterator(playerFolder, ec); !ec && it != fs::directory_iterator() && seen < kMostGameFiles;
         it.increment(ec), ++seen)
      if (it->is_regular_file(ec)) files.push_back(it->path().string());
  }
  return files;
}

std::string ShortName(const std::string& path, const std::string& gameFolder) {
  const std::string prefix = gameFolder + "/";
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

}  // namespace

std::string OutputPathClash(const CommandLine& cl, const std::string& gameFolder, const std::string& playerFolder) {
  std::vector<NamedFile> outputs, inputs;
  if (!cl.recordFile.empty()) outputs.push_back({"--record", cl.recordFile});
  if (!cl.dumpScreenFile.empty()) outputs.push_back({"--dump-screen", cl.dumpScreenFile});
  if (!cl.screenshot.empty()) outputs.push_back({"--screenshot", cl.screenshot});
  if (outputs.empty()) return std::string();
  if (!cl.keysFile.empty() && cl.keysFile != "-") inputs.push_back({"--keys", cl.keysFile});
  if (!cl.replayFile.empty()) inputs.push_back({"--replay", cl.replayFile});
  if (!cl.planFile.empty()) inputs.push_back({"--plan", cl.planFile});
  const std::vector<std::string> gameFiles = GameFiles(gameFolder, playerFolder);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedFile& out = outputs[i];
    const std::string head = out.option + " " + out.path;
    for (const NamedFile& in : inputs)
      if (SameFile(out.path, in.path)) return head + " is the file given to " + in.option + "; it would be overwritten";
    for (size_t j = 0; j < i; ++j)
      if (SameFile(out.path, outputs[j].path)) return head + " is also the file of " + outputs[j].option;
    for (const std::string& game : gameFiles)
      if (SameFile(out.path, game))
        return head + " is the game's own file " + ShortName(game, gameFolder) + "; it would be overwritten";
  }
  return std::string();
}

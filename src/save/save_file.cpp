/*
 * Stores the run on disk as one file: an eight-byte mark, the format version, the game's version
 * string, a checksum of the data files, the body's length and checksum, then the body
 * SaveStateCapture produces. SaveEncode builds that layout, and SaveDecode checks it field by
 * field in the same order before SaveStateCheck walks the body, so a file is refused before
 * anything loads it. The other functions move whole files at the path SaveFolder gives, which
 * folderOverride can replace, and rename or delete a save that is bad or finished.
 */
#include "save/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/safe_write.h"
#include "save/save_archive.h"
#include "save/save_state.h"
#include "shell/game_state.h"

namespace {

// The file's first eight bytes; a file that does not start with them is refused as not a save.
constexpr char kMagic[8] = {'V', 'O', 'R', 'L', 'S', 'A', 'V', 'E'};
constexpr const char* kSaveName = "run.sav";
std::string folderOverride;

// Little-endian: the low byte goes first, so 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Reads n little-endian bytes by starting at the highest one and shifting each earlier byte in
// below it; the bytes 04 03 02 01 with n = 4 give 0x01020304.
uint64_t GetLE(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Replaces out with the file's bytes, read in 64 KiB chunks; false when the file cannot be opened,
// leaving out as it was, or when a read error occurs.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out, size_t limit) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  out.clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && out.size() <= limit) out.insert(out.end(), buffer, buffer + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

// Makes the parents first by recursing on everything before the last slash. An existing path
// succeeds only when it is a folder, slash > 0 stops the recursion at a leading slash, and EEXIST
// counts as success when the folder appeared between the stat and the mkdir.
bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

std::string SaveFolder() {
  if (!folderOverride.empty()) return folderOverride;
  // "save" in a portable game folder; the player's folder itself for an installed one.
  const std::string path = GameFilePath("save/run.sav");
  // The folder is the game path for the save up to its last slash; a path with no slash means the
  // current folder.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : ResolvePath(path.substr(0, slash).c_str());
}

void SaveSetFolder(const std::string& folder) { folderOverride = folder; }

bool SaveMakeFolder() { return MakeFolder(SaveFolder()); }

std::string SavePath() { return SaveFolder() + "/" + kSaveName; }

// Chains the hash through both files, each continuing from the value the previous one left. A file
// that cannot be read hashes as the single byte '-', which differs from an empty file, since an
// empty file adds nothing.
uint64_t SaveDataChecksum() {
  uint64_t h = SaveChecksum(nullptr, 0);
  for (const char* name : {"data/GenMap.txt", "data/talk.lua"}) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(ResolvePath(name), bytes, kSaveMaxBytes)) bytes.assign({'-'});
    h = SaveChecksum(bytes.data(), bytes.size(), h);
  }
  return h;
}

std::vector<uint8_t> SaveEncode() {
  const std::vector<uint8_t> body = SaveStateCapture();
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  PutU32(out, kSaveFormatVersion);
  const std::string version = kGameVersion;
  // The version string's length goes in one byte, ahead of its characters.
  out.push_back(static_cast<uint8_t>(version.size()));
  out.insert(out.end(), version.begin(), version.end());
  PutU64(out, SaveDataChecksum());
  // The body length is 32 bits, and the body checksum starts from the default seed rather than
  // continuing from the data checksum.
  PutU32(out, static_cast<uint32_t>(body.size()));
  PutU64(out, SaveChecksum(body.data(), body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool SaveDecode(const std::vector<uint8_t>& file, size_t& bodyAt, std::string& why) {
  const uint8_t* p = file.data();
  const size_t n = file.size();
  // The mark, four bytes of format version and the version-length byte must all be present before
  // any of them is read.
  if (n < sizeof kMagic + 5 || std::memcmp(p, kMagic, sizeof kMagic) != 0) {
    why = "it is not a saved game";
    return false;
  }
  const uint32_t format = static_cast<uint32_t>(GetLE(p + 8, 4));
  if (format != kSaveFormatVersion) {
    why = "it has format version " + std::to_string(format) + ", this game reads version " +
          std::to_string(kSaveFormatVersion);
    return false;
  }
  const size_t versionLength = p[12];
  // Header size: 13 bytes up to the version string, then the string, then 8 + 4 + 8. A version of
  // 3 characters gives 36, and the body starts there.
  const size_t head = 13 + versionLength + 8 + 4 + 8;
  if (n < head) {
    why = "it is cut short";
    return false;
  }
  const std::string version(reinterpret_cast<const char*>(p + 13), versionLength);
  if (version != kGameVersion) {
    why = "it was made by game version " + version + ", this is " + kGameVersion;
    return false;
  }
  const uint8_t* q = p + 13 + versionLength;
  if (GetLE(q, 8) != SaveDataChecksum()) {
    why = "it was made with other data files";
    return false;
  }
  const uint64_t size = GetLE(q + 8, 4);
  // The body must fill the rest exactly: fewer bytes means a cut-off file, more means extra data
  // after it.
  if (n - head < size) {
    why = "it is cut short";
    return false;
  }
  if (n - head > size) {
    why = "it has bytes after its end";
    return false;
  }
  if (GetLE(q + 12, 8) != SaveChecksum(p + head, size)) {
    why = "it is damaged (its checksum does not match)";
    return false;
  }
  std::string inner;
  // The body is also walked in check mode, so a file passing here holds a well-formed state while
  // the game stays untouched; bodyAt is set only after every check passes.
  if (!SaveStateCheck(p + head, size, inner)) {
    why = "it is damaged (" + inner + ")";
    return false;
  }
  bodyAt = head;
  return true;
}

bool SaveWrite(std::string& why) {
  const std::string path = SavePath();
  if (!GameFilesWritable()) {
    why = "the game has no folder it may write";
  } else if (!SaveMakeFolder()) {
    why = "the folder " + SaveFolder() + " cannot be made";
  } else {
    // A temporary file beside the save, synced and renamed over it: a crash leaves the old one.
    const std::vector<uint8_t> bytes = SaveEncode();
    // Success returns without logging; every failure falls through to the log line, with why
    // filled by the branch that failed.
    if (SafeWriteWholeFile(path, bytes.data(), bytes.size(), SafeFile::kReplace, why)) return true;
  }
  LogPrintf("[Save] %s cannot be written: %s", path.c_str(), why.c_str());
  return false;
}

bool SaveExists() {
  struct stat st;
  return ::stat(SavePath().c_str(), &st) == 0;
}

bool SaveRead(std::vector<uint8_t>& file, std::string& why) {
  const std::string path = SavePath();
  struct stat st;
  // stat comes first, so a missing, non-regular or oversized file is refused before any byte is
  // read.
  if (::stat(path.c_str(), &st) != 0) {
    why = "there is no saved game";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a file";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > kSaveMaxBytes) {
    why = "it is too large";
    return false;
  }
  if (!ReadWhole(path, file, kSaveMaxBytes)) {
    // The reason carries the text of the current errno.
    why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

std::string SavePutAside(const std::string& why) {
  const std::string path = SavePath();
  // Tries run.sav.bad1 up to run.sav.bad999 and takes the first free name; lstat also counts a
  // dangling link as taken. The first rename that fails ends the search, leaving the save in
  // place.
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path + ".bad" + std::to_string(n);
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) break;
    LogPrintf("[Save] %s could not be read: %s; kept as %s", path.c_str(), why.c_str(), aside.c_str());
    return aside;
  }
  LogPrintf("[Save] %s could not be read: %s; it could not be moved aside", path.c_str(), why.c_str());
  return std::string();
}

void SaveRemove() {
  const std::string path = SavePath();
  // A save that is already absent is not an error; any other failure is only logged.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    LogPrintf("[Save] %s could not be removed: %s", path.c_str(), std::strerror(errno));
}

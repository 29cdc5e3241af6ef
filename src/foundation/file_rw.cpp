/*
 * Gives the game one binary file open at a time through the global fileRW and the File* wrappers
 * that forward to it. Each open resolves the name case-insensitively with ResolvePath, closes
 * whatever was open and sets one of the reading or writing flags. Read and Write report through
 * ErrorPrintf when their flag is not set. OpenRead records the size that FileSize returns; callers
 * open, then read or write, then Close.
 */
#include "foundation/file_rw.h"

#include <sys/stat.h>

#include <climits>
#include <string>

#include "foundation/game_path.h"
#include "foundation/log.h"

// Shared by every File* function, so opening any file closes the one a previous caller left open.
CFileRW fileRW;

namespace {

// The size of a regular file, or -1 when it cannot be opened at the file-system level.
long RegularFileSize(const std::string& path) {
  // The fopen trial rejects files that stat can see but the process cannot read. Sizes are clamped
  // to fit int32_t, so a 3 GiB file reports 2147483647.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  std::fclose(f);
  return st.st_size > INT32_MAX ? INT32_MAX : static_cast<long>(st.st_size);
}

}  // namespace

CFileRW::~CFileRW() {
  if (file != nullptr) std::fclose(file);
}

int CFileRW::OpenRead(const char* name) {
  // A null name becomes empty, which resolves to an empty path that stat rejects, so it fails as
  // an open error.
  if (name == nullptr) name = "";
  std::string path = ResolvePath(name);
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  reading = writing = 0;
  long length = RegularFileSize(path);
  if (length < 0) {
    ErrorPrintf("[CFileRW] %s (%s)", "file open error", name);
    return 0;
  }
  size = static_cast<int32_t>(length);
  file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ErrorPrintf("[CFileRW] %s (%s)", "file open-read error", name);
    return 0;
  }
  reading = 1;
  return 1;
}

int CFileRW::OpenWrite(const char* name) {
  if (name == nullptr) name = "";
  std::string path = ResolvePath(name);
  if (file != nullptr) std::fclose(file);
  reading = writing = 0;
  file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    ErrorPrintf("[CFileRW] %s (%s)", "file open-write error", name);
    return 0;
  }
  writing = 1;
  return 1;
}

void CFileRW::Close() {
  if (file == nullptr) {
    ErrorPrintf("[CFileRW] %s", "file close error.");
  } else {
    std::fclose(file);
    file = nullptr;
  }
  reading = writing = 0;
}

void CFileRW::Read(void* buffer, int n) {
  if (!reading || file == nullptr) {
    ErrorPrintf("[CFileRW] %s", "file read error.");
    return;
  }
  if (buffer == nullptr || n <= 0) return;
  // A short read at the end of the file is not an error.
  (void)std::fread(buffer, static_cast<size_t>(n), 1, file);
}

void CFileRW::Write(const void* buffer, int n) {
  if (!writing || file == nullptr) {
    ErrorPrintf("[CFileRW] %s", "file write error.");
    return;
  }
  if (buffer == nullptr || n <= 0) return;
  (void)std::fwrite(buffer, static_cast<size_t>(n), 1, file);
}

int FileOpenRead(const char* name) { return fileRW.OpenRead(name); }
int FileOpenWrite(const char* name) { return fileRW.OpenWrite(name); }
void FileClose() { fileRW.Close(); }
void FileRead(void* buffer, int n) { fileRW.Read(buffer, n); }
void FileWrite(const void* buffer, int n) { fileRW.Write(buffer, n); }
int FileSize() { return fileRW.Size(); }

int FileExists(const char* name) {
  if (name == nullptr) return 0;
  // The same test OpenRead uses, so a folder or an unreadable file counts as absent.
  return RegularFileSize(ResolvePath(name)) >= 0 ? 1 : 0;
}

/*
 * Implements SafeFile, which buffers bytes, checks every system call and keeps only the first
 * failure. kTruncate and kAppend open the named file directly; kReplace writes a hidden temporary
 * beside the target, which Close syncs and renames over it. Every SafeFile shares two file-scope
 * values: the failAfter byte budget that WriteOut spends, and the private folder that
 * SafePrivateFolder makes once per process. Each object goes through Open, then Write, Printf or
 * Flush, then Close or Discard.
 */
#include "foundation/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

long long failAfter = -1;  // bytes that may still be written before every write fails; -1: no limit
std::string privateFolder;

std::string Reason(const std::string& what, int err) { return what + " (" + std::strerror(err) + ")"; }

// Why a path cannot be opened for writing, in words a player understands.
std::string OpenFailure(int err) {
  // ELOOP is what O_NOFOLLOW gives for a link as the last component, and ENXIO is what a
  // non-blocking write-only open of a FIFO without a reader gives.
  switch (err) {
    case ELOOP:
      return "is a symbolic link; links are not written through";
    case ENXIO:
      return "is not a regular file";
    case EISDIR:
      return "is a folder";
    default:
      return Reason("cannot be opened for writing", err);
  }
}

mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and then put back; a umask of 022
  // gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void RemovePrivateFolder() {
  if (privateFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(privateFolder, ec);
}

std::string FolderOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string BaseOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

void SafeWriteFailAfter(long long bytes) { failAfter = bytes < 0 ? -1 : bytes; }

SafeFile::~SafeFile() {
  if (fd < 0) return;
  if (mode == kReplace) {
    Discard();
  } else {
    std::string ignored;
    Close(ignored);
  }
}

void SafeFile::Fail(const std::string& what) {
  if (error.empty()) error = what;
}

bool SafeFile::Open(const std::string& name, Mode how, std::string& why) {
  // Reopening an object that still holds a file discards it first, which removes a kReplace
  // temporary and unlinks a kTruncate file.
  if (fd >= 0) Discard();
  mode = how;
  path = name;
  target = name;
  tempPath.clear();
  buffer.clear();
  error.clear();
  opened = false;
  if (name.empty()) {
    why = "has no name";
    return false;
  }
  if (how == kReplace) {
    struct stat st;
    // Only kReplace resolves a link, so the rename replaces the file it points to and the link
    // stays; a dangling link fails here.
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      char* real = ::realpath(name.c_str(), nullptr);
      if (real == nullptr) {
        why = Reason("is a symbolic link that leads nowhere", errno);
        return false;
      }
      target = real;
      std::free(real);
    }
    mode_t fileMode = NewFileMode();
    if (::stat(target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        why = "is a folder";
        return false;
      }
      if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return false;
      }
      fileMode = st.st_mode & 07777;
    }
    // The temporary sits in the target's own folder so the rename in Close stays on one file
    // system: /srv/scores.txt gets /srv/.scores.txt.XXXXXX.
    std::string pattern = FolderOf(target) + "/." + BaseOf(target) + ".XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      why = Reason("cannot be written: no temporary file can be made beside it", errno);
      return false;
    }
    tempPath = pattern;
    (void)::fchmod(fd, fileMode);
    opened = true;
    return true;
  }
  // Non-blocking so a FIFO without a reader fails at once instead of hanging the game.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (how == kAppend ? O_APPEND : 0);
  int file = ::open(name.c_str(), flags, 0666);
  if (file < 0) {
    why = OpenFailure(errno);
    return false;
  }
  struct stat st = {};
  if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    ::close(file);
    return false;
  }
  int fl = ::fcntl(file, F_GETFL);
  // Blocking is restored once the file is known to be regular, and truncation waits until then,
  // which is why O_TRUNC is not among the flags: a device or FIFO is never emptied.
  if (fl == -1 || ::fcntl(file, F_SETFL, fl & ~O_NONBLOCK) == -1 ||
      (how == kTruncate && ::ftruncate(file, 0) != 0)) {
    why = Reason("cannot be opened for writing", errno);
    ::close(file);
    return false;
  }
  fd = file;
  opened = true;
  return true;
}

// Loops over partial writes and retries on EINTR; with failAfter at 10 and 25 bytes to write, it
// writes 10 and then fails with ENOSPC on the next pass.
bool SafeFile::WriteOut(const char* data, size_t size) {
  while (size > 0 && error.empty()) {
    size_t chunk = size;
    if (failAfter >= 0) {
      if (failAfter == 0) {
        Fail(Reason("could not be written", ENOSPC));
        break;
      }
      if (chunk > static_cast<unsigned long long>(failAfter)) chunk = static_cast<size_t>(failAfter);
    }
    ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(Reason("could not be written", errno));
      break;
    }
    if (failAfter >= 0) failAfter -= n;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return error.empty();
}

bool SafeFile::Write(const void* data, size_t size) {
  if (fd < 0) {
    Fail("is not open");
    return false;
  }
  if (!error.empty()) return false;
  if (data == nullptr || size == 0) return true;
  // Buffered bytes go out first so their order is kept. With 60000 bytes buffered, 10000 more
  // flushes the 60000 and buffers the 10000. A piece of 64 KiB or more skips the buffer.
  if (buffer.size() + size > kBufferBytes) {
    if (!Flush()) return false;
    if (size >= kBufferBytes) return WriteOut(static_cast<const char*>(data), size);
  }
  buffer.append(static_cast<const char*>(data), size);
  return true;
}

bool SafeFile::Printf(const char* format, ...) {
  if (format == nullptr) return Ok();
  char line[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) {
    Fail("could not be written (bad format)");
    return false;
  }
  if (static_cast<size_t>(n) < sizeof line) return Write(line, static_cast<size_t>(n));
  // vsnprintf returned the full length, so the text is formatted again into a string that fits;
  // the va_list is restarted because the first pass used it up.
  std::string longer(static_cast<size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(longer.data(), longer.size(), format, args);
  va_end(args);
  return Write(longer.data(), static_cast<size_t>(n));
}

bool SafeFile::Flush() {
  if (fd < 0) return false;
  if (!buffer.empty() && error.empty()) WriteOut(buffer.data(), buffer.size());
  // The buffer is emptied even after an error, so bytes not yet written are dropped.
  buffer.clear();
  return error.empty();
}

bool SafeFile::Close(std::string& why) {
  if (fd < 0) {
    why = error.empty() ? "is not open" : error;
    return false;
  }
  // For kReplace the order is flush, fsync, close and then rename, so the target is replaced only
  // by a complete, synced file; any failure unlinks the temporary and leaves the target as it was.
  Flush();
  if (mode == kReplace && error.empty() && ::fsync(fd) != 0) Fail(Reason("could not be written", errno));
  if (::close(fd) != 0) Fail(Reason("could not be written", errno));
  // fd is cleared even when close failed, so a second Close returns the stored error.
  fd = -1;
  if (mode == kReplace) {
    if (error.empty() && ::rename(tempPath.c_str(), target.c_str()) != 0) Fail(Reason("could not be replaced", errno));
    if (!error.empty()) {
      ::unlink(tempPath.c_str());
    } else {
      // The new name is kept on disk too, not only the bytes.
      int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
      }
    }
    tempPath.clear();
  }
  why = error;
  return error.empty();
}

void SafeFile::Discard() {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  buffer.clear();
  if (opened && mode == kReplace && !tempPath.empty()) ::unlink(tempPath.c_str());
  if (opened && mode == kTruncate) ::unlink(path.c_str());
  tempPath.clear();
  opened = false;
}

bool SafeWriteWholeFile(const std::string& path, const void* data, size_t size, SafeFile::Mode mode,
                        std::string& why) {
  SafeFile out;
  if (!out.Open(path, mode, why)) return false;
  // The result of Write is not checked because Close returns the first failure.
  out.Write(data, size);
  return out.Close(why);
}

std::string SafePrivateFolder(std::string& why) {
  if (!privateFolder.empty()) return privateFolder;
  const char* env = std::getenv("TMPDIR");
  // TMPDIR is used only when it is absolute, shorter than 1024 bytes and a folder. mkdtemp makes
  // the folder 0700, and the atexit hook is registered once because later calls return the stored
  // path.
  std::string base = env != nullptr && env[0] == '/' && std::strlen(env) < 1024 ? env : "/tmp";
  struct stat st;
  if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) base = "/tmp";
  std::string pattern = base + "/vorlan-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    why = Reason("no folder of the game's own can be made in " + base, errno);
    return std::string();
  }
  privateFolder = pattern;
  std::atexit(RemovePrivateFolder);
  return privateFolder;
}

#pragma once
// The one careful way the game writes a file.
//
// Only regular files are written: a symbolic link, a FIFO, a device or a folder at the path is
// refused (never followed, never waited on). Every write, flush and close is checked, and the
// first failure is kept with its reason.
//
//   SafeFile out;
//   std::string why;
//   if (!out.Open(path, SafeFile::kTruncate, why)) ...   // "'<path>' " + why tells the user
//   out.Write(bytes, n);  out.Printf("end %d\n", n);     // a failed write makes later ones no-ops
//   if (!out.Close(why)) ...                             // false when anything failed
//
//   kTruncate  the file is emptied (created 0666 & ~umask when missing).
//   kAppend    new bytes go to the end (the log).
//   kReplace   the bytes go to a fresh temporary file beside the target (exclusive creation,
//              unguessable name); Close syncs it and renames it over the target, so the target
//              is either the old file or the whole new one. A target that is a symbolic link is
//              written through: the file it points to is replaced and the link stays.
//   Discard()  gives up, instead of Close or after a failed Close: a kReplace temporary is
//              removed and the target stays as it was; a kTruncate file is removed (a requested
//              output that could not be written is not left half done).
//
// SafeWriteWholeFile does open, write and close in one call.
// SafePrivateFolder gives a folder of the process's own (mode 0700, under $TMPDIR or /tmp),
// removed with everything in it when the program exits; temporary files go there, never under
// a guessable name in a shared folder.
// SafeWriteFailAfter makes every write fail with "No space left on device" once that many more
// bytes were written (tests simulate a full disk with it); -1 turns it off.
#include <cstddef>
#include <string>

class SafeFile {
 public:
  enum Mode { kTruncate, kAppend, kReplace };

  SafeFile() = default;
  ~SafeFile();  // an open kReplace file is discarded; others are closed
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  bool Open(const std::string& path, Mode mode, std::string& why);
  // False once any write failed; the bytes are kept in a buffer until it fills or Flush/Close.
  bool Write(const void* data, size_t size);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Hands the buffered bytes to the system.
  bool Flush();
  // True when every write, the flush, the sync (kReplace) and the close succeeded.
  bool Close(std::string& why);
  void Discard();

  bool IsOpen() const { return fd >= 0; }
  bool Ok() const { return error.empty(); }
  const std::string& Path() const { return path; }

 private:
  void Fail(const std::string& what);
  bool WriteOut(const char* data, size_t size);

  int fd = -1;
  Mode mode = kTruncate;
  std::string path;      // what the caller named
  std::string target;    // the file that is changed (a link's target for kReplace)
  std::string tempPath;  // kReplace: the temporary beside the target
  std::string buffer;
  std::string error;
  bool opened = false;  // this object made or opened the file, so Discard may remove it
};

bool SafeWriteWholeFile(const std::string& path, const void* data, size_t size, SafeFile::Mode mode,
                        std::string& why);
inline bool SafeWriteWholeFile(const std::string& path, const std::string& text, SafeFile::Mode mode,
                               std::string& why) {
  return SafeWriteWholeFile(path, text.data(), text.size(), mode, why);
}

// The process's own temporary folder; empty with why set when none can be made.
std::string SafePrivateFolder(std::string& why);

void SafeWriteFailAfter(long long bytes);

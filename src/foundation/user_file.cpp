/*
 * Reads a named file, or standard input for "-", whole into a string capped at kUserFileMaxBytes,
 * and shortens words for messages. ReadUserFile reads in 64 KiB chunks, retries a read interrupted
 * by a signal, and on any failure returns false with text empty and why set.
 */
#include "foundation/user_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool ReadUserFile(const char* fileName, std::string& text, std::string& why) {
  text.clear();
  if (fileName == nullptr || fileName[0] == 0) {
    why = "has no name";
    return false;
  }
  const bool standardInput = std::strcmp(fileName, "-") == 0;
  // Descriptor 0 is borrowed for "-", so only a descriptor opened here is closed at the end.
  const int fd = standardInput ? 0 : ::open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read (") + std::strerror(errno) + ")";
      ok = false;
      break;
    }
    // The cap is checked before appending, so text never grows past it; a file of exactly 32 MiB
    // is accepted.
    if (text.size() + static_cast<size_t>(n) > kUserFileMaxBytes) {
      why = "is larger than " + std::to_string(kUserFileMaxBytes / (1024 * 1024)) + " MiB";
      ok = false;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  if (!standardInput) ::close(fd);
  // A partial read is discarded so callers never act on part of a file.
  if (!ok) text.clear();
  return ok;
}

std::string QuoteWord(const std::string& word) {
  constexpr size_t kMaxQuoted = 40;
  size_t keep = word.size() <= kMaxQuoted ? word.size() : kMaxQuoted;
  // A cut falls between characters, not inside one.
  while (keep > 0 && keep < word.size() && (static_cast<unsigned char>(word[keep]) & 0xC0) == 0x80) --keep;
  std::string out = word.substr(0, keep);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  if (keep < word.size()) out += "...";
  return out;
}

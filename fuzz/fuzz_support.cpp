#include "fuzz_support.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/log.h"

namespace {

// In memory where the machine has it: every input is written to a file.
char folder[] = "/dev/shm/vorlan-fuzz-XXXXXX";
char fallback[] = "/tmp/vorlan-fuzz-XXXXXX";

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void RemoveFolder() { ::nftw(folder, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

}  // namespace

void FuzzGameFolder() {
  static bool made = false;
  if (made) return;
  made = true;
  if (::mkdtemp(folder) == nullptr) {
    if (::mkdtemp(fallback) == nullptr) std::abort();
    std::memcpy(folder, fallback, sizeof fallback);
  }
  if (::chdir(folder) != 0) std::abort();
  std::atexit(RemoveFolder);
  for (const char* dir : {"data", "data/ascii", "data/DXData"}) ::mkdir(dir, 0755);
  // The log is written on every complaint; one per process is enough to read after a crash.
  LogStartRun();
}

void FuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

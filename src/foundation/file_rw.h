#pragma once
// Whole-block binary file access with every misuse reported.
#include <cstdint>
#include <cstdio>

class CFileRW {
 public:
  CFileRW() = default;
  ~CFileRW();
  CFileRW(const CFileRW&) = delete;
  CFileRW& operator=(const CFileRW&) = delete;

  int OpenRead(const char* name);
  int OpenWrite(const char* name);
  void Close();
  void Read(void* buffer, int n);
  void Write(const void* buffer, int n);
  int32_t Size() const { return size; }

 private:
  FILE* file = nullptr;
  int32_t reading = 0;
  int32_t writing = 0;
  int32_t size = 0;
};

extern CFileRW fileRW;

int FileOpenRead(const char* name);
int FileOpenWrite(const char* name);
void FileClose();
void FileRead(void* buffer, int n);
void FileWrite(const void* buffer, int n);
int FileSize();
// Non-zero when the file can be opened for reading and its size read.
int FileExists(const char* name);

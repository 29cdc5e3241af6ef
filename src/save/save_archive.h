#pragma once
// The byte stream a saved run is written to and read from. One description of the state
// (save_state.cpp) serves all three directions: writing it out, checking a stream without
// touching the game, and loading it into the game.
#include <cstdint>
#include <string>
#include <vector>

class SaveArchive {
 public:
  enum Mode { kWrite, kCheck, kLoad };

  // A writer starts empty; a checker or loader reads `size` bytes at `data`.
  SaveArchive();
  SaveArchive(Mode mode, const uint8_t* data, size_t size);

  Mode mode() const { return mode_; }
  bool Writing() const { return mode_ == kWrite; }
  bool Loading() const { return mode_ == kLoad; }
  // False once a read ran past the end or a value was refused; every later read gives 0.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // Marks the stream bad with a short reason (the first reason is kept).
  void Fail(const std::string& why);
  bool AtEnd() const { return pos_ == size_; }

  // Each field is written from, or (only when loading) read into, the given variable.
  void U8(uint8_t& v);
  void I8(int8_t& v);
  void Char(char& v);
  void I16(int16_t& v);
  void I32(int32_t& v);
  void U32(uint32_t& v);
  void F32(float& v);
  void Bool(bool& v);
  void I32s(int32_t* v, size_t n);
  void I16s(int16_t* v, size_t n);
  void U8s(uint8_t* v, size_t n);
  // A fixed character array; when loading its last byte is made NUL.
  void Chars(char* v, size_t n);
  void String(std::string& v, size_t maxLength);
  // A number written as is; when read it is returned (in every mode) and refused outside lo..hi.
  int32_t Number(int32_t v, int32_t lo, int32_t hi, const char* what);
  // A count: a number from 0 to max.
  int32_t Count(int32_t n, int32_t max, const char* what);
  // A four-letter mark that must read back the same.
  void Tag(const char (&tag)[5]);
  // A number that must lie in lo..hi when read (the variable is loaded as the other fields).
  void I32In(int32_t& v, int32_t lo, int32_t hi, const char* what);

  // What was written.
  const std::vector<uint8_t>& Bytes();
  // What was written, handed over (the archive is empty afterwards).
  std::vector<uint8_t> Release();

 private:
  bool Take(void* dst, size_t n);
  bool Read32(int32_t& r);
  void Put(const void* src, size_t n);
  void Grow(size_t n);

  Mode mode_;
  std::vector<uint8_t> out_;
  size_t length_ = 0;
  const uint8_t* in_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  std::string error_;
};

// 64-bit FNV-1a over bytes.
uint64_t SaveChecksum(const uint8_t* data, size_t size, uint64_t seed = 0xCBF29CE484222325ull);

/*
 * Serializes a saved game by calling the same methods in the same order in each of three modes:
 * kWrite appends to a growing buffer, kLoad reads into the given variables, and kCheck reads and
 * validates without changing them. Every number is stored little-endian. On reads, counts, ranges,
 * flags and tags are checked; only the first failure's reason is kept. SaveChecksum hashes
 * finished bytes independently of machine byte order.
 */
#include "save/save_archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

template <class T>
T Swap(T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
  std::memcpy(&v, b, sizeof(T));
  return v;
}

}  // namespace

// A writer starts with 262144 bytes of room; length_ counts the bytes used, while out_.size() is
// only capacity.
SaveArchive::SaveArchive() : mode_(kWrite), out_(1 << 18) {}

// A reader never writes, so kWrite becomes kCheck; data is read in place and must outlive the
// archive.
SaveArchive::SaveArchive(Mode mode, const uint8_t* data, size_t size)
    : mode_(mode == kWrite ? kCheck : mode), in_(data), size_(size) {}

void SaveArchive::Fail(const std::string& why) {
  if (error_.empty()) error_ = why.empty() ? "damaged" : why;
}

bool SaveArchive::Take(void* dst, size_t n) {
  // Comparing size_ - pos_ avoids overflowing pos_ + n. A short read zeroes dst, so the caller
  // sees zeros rather than garbage.
  if (!Ok() || size_ - pos_ < n) {
    Fail("the saved game ends too early");
    std::memset(dst, 0, n);
    return false;
  }
  std::memcpy(dst, in_ + pos_, n);
  pos_ += n;
  return true;
}

// Doubles the buffer unless that is too small; with 262144 bytes, 262140 used and n = 8, the new
// size is 524288.
void SaveArchive::Grow(size_t n) { out_.resize(std::max(out_.size() * 2, length_ + n)); }

void SaveArchive::Put(const void* src, size_t n) {
  if (length_ + n > out_.size()) Grow(n);
  std::memcpy(out_.data() + length_, src, n);
  length_ += n;
}

// The archive is left empty after the buffer is moved out.
std::vector<uint8_t> SaveArchive::Release() {
  out_.resize(length_);
  length_ = 0;
  return std::move(out_);
}

// Trimming out_ to length_ means a later Put must grow it again.
const std::vector<uint8_t>& SaveArchive::Bytes() {
  out_.resize(length_);
  return out_;
}

// Numbers are stored little-endian whatever the machine.
#define VORLAN_SAVE_SCALAR(Name, Type)              \
  void SaveArchive::Name(Type& v) {                 \
    if (mode_ == kWrite) {                          \
      Type w = kLittleEndian ? v : Swap(v);         \
      if (length_ + sizeof w > out_.size()) Grow(sizeof w); \
      std::memcpy(out_.data() + length_, &w, sizeof w); \
      length_ += sizeof w;                          \
      return;                                       \
    }                                               \
    Type r;                                         \
    if (!Take(&r, sizeof r)) return;                \
    if (mode_ == kLoad) v = kLittleEndian ? r : Swap(r); \
  }
// In kCheck a value is read and range-checked for length but then discarded.
VORLAN_SAVE_SCALAR(U8, uint8_t)
VORLAN_SAVE_SCALAR(I8, int8_t)
VORLAN_SAVE_SCALAR(Char, char)
VORLAN_SAVE_SCALAR(I16, int16_t)
VORLAN_SAVE_SCALAR(I32, int32_t)
VORLAN_SAVE_SCALAR(U32, uint32_t)
#undef VORLAN_SAVE_SCALAR

void SaveArchive::F32(float& v) {
  uint32_t bits;
  // A float travels as its bit pattern through U32, sharing the integers' byte order.
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
  if (mode_ == kLoad) std::memcpy(&v, &bits, sizeof bits);
}

void SaveArchive::Bool(bool& v) {
  uint8_t b = v ? 1 : 0;
  U8(b);
  // A byte other than 0 or 1 fails both a load and a check.
  if (mode_ != kWrite && b > 1) Fail("a flag is neither 0 nor 1");
  if (mode_ == kLoad) v = b != 0;
}

void SaveArchive::I32s(int32_t* v, size_t n) {
  // On little-endian machines the array moves in one block; kCheck only skips over it.
  if (kLittleEndian) {
    if (mode_ == kWrite) {
      Put(v, n * sizeof *v);
    } else if (mode_ == kLoad) {
      Take(v, n * sizeof *v);
    } else if (Ok() && size_ - pos_ >= n * sizeof *v) {
      pos_ += n * sizeof *v;
    } else {
      Fail("the saved game ends too early");
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) I32(v[i]);
}

void SaveArchive::I16s(int16_t* v, size_t n) {
  for (size_t i = 0; i < n; ++i) I16(v[i]);
}

void SaveArchive::U8s(uint8_t* v, size_t n) {
  if (mode_ == kWrite) {
    Put(v, n);
  } else if (mode_ == kLoad) {
    Take(v, n);
  } else if (Ok() && size_ - pos_ >= n) {
    pos_ += n;
  } else {
    Fail("the saved game ends too early");
  }
}

void SaveArchive::Chars(char* v, size_t n) {
  U8s(reinterpret_cast<uint8_t*>(v), n);
  // The last char is forced to NUL, so loaded text is always terminated within n.
  if (mode_ == kLoad && n > 0) v[n - 1] = 0;
}

void SaveArchive::String(std::string& v, size_t maxLength) {
  // Writing clips the text: a 300-char string with maxLength 255 stores a count of 255, then 255
  // bytes. Reading rejects a count above maxLength.
  int32_t n = static_cast<int32_t>(v.size() < maxLength ? v.size() : maxLength);
  n = Count(n, static_cast<int32_t>(maxLength), "a text");
  if (mode_ == kWrite) {
    Put(v.data(), static_cast<size_t>(n));
    return;
  }
  std::string r(static_cast<size_t>(n), '\0');
  if (n > 0) Take(r.data(), static_cast<size_t>(n));
  // v changes only when the whole text was read without failure.
  if (mode_ == kLoad && Ok()) v = r;
}

bool SaveArchive::Read32(int32_t& r) {
  if (!Take(&r, sizeof r)) return false;
  if (!kLittleEndian) r = Swap(r);
  return true;
}

int32_t SaveArchive::Number(int32_t v, int32_t lo, int32_t hi, const char* what) {
  if (mode_ == kWrite) {
    I32(v);
    return v;
  }
  int32_t r = 0;
  if (!Read32(r)) return 0;
  if (r < lo || r > hi) {
    Fail(std::string(what) + " is out of range");
    return 0;
  }
  return r;
}

int32_t SaveArchive::Count(int32_t n, int32_t max, const char* what) {
  return Number(n, 0, max, (std::string("the count of ") + what).c_str());
}

void SaveArchive::I32In(int32_t& v, int32_t lo, int32_t hi, const char* what) {
  const int32_t r = Number(v, lo, hi, what);
  if (mode_ == kLoad && Ok()) v = r;
}

void SaveArchive::Tag(const char (&tag)[5]) {
  uint32_t v = 0;
  // "ABCD" packs to 'D'<<24 | … | 'A', so little-endian storage writes the characters in order.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(tag[i]);
  if (mode_ == kWrite) {
    U32(v);
    return;
  }
  int32_t r = 0;
  if (Read32(r) && static_cast<uint32_t>(r) != v) Fail(std::string("the part '") + tag + "' is damaged");
}

uint64_t SaveChecksum(const uint8_t* data, size_t size, uint64_t seed) {
  uint64_t h = seed;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    if (!kLittleEndian) w = Swap(w);
    h ^= w;
    // Whole 8-byte words are read little-endian so the sum matches on every machine; the tail is
    // mixed in byte by byte.
    h *= 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) {
    h ^= data[i];
    h *= 0x100000001B3ull;
  }
  // Folding in the length keeps inputs of different sizes apart.
  h ^= size;
  h *= 0x100000001B3ull;
  return h;
}

/*
 * Keeps up to 512 records of T in one heap array, where a record counts as free while the member
 * named by FreeMarker (lifeState by default) is 0. Add fills the lowest free slot from 1 up, so
 * index 0 is never handed out, and it returns -1 when the table is full. Clear frees every slot by
 * zeroing only that marker. A bad index never touches the array: Get returns a cleared copy, At
 * the shared Dummy, and AtCleared the shared Scratch with its marker zeroed.
 */
#pragma once
// Fixed-capacity record table: 512 slots, index 0 never filled by Add, every access checked.
#include <cstdint>

#include "foundation/log.h"

template <class T, int32_t T::*FreeMarker = &T::lifeState>
class dvector {
 public:
  static constexpr int32_t kCapacity = 512;

  // The value-initialising new starts every slot with a zero marker, so a fresh table is all free.
  dvector() : elements(new T[kCapacity]()) {}
  ~dvector() { delete[] elements; }
  dvector(const dvector&) = delete;
  dvector& operator=(const dvector&) = delete;

  int32_t lastIndex = kCapacity - 1;
  int32_t capacity = kCapacity;

  void Set(int index, const T& value) {
    if (index < 0 || index > lastIndex) {
      LogPrintf("[dvector] {Error} %s\n", "Set - index out of range");
      return;
    }
    elements[index] = value;
  }

  T Get(int index) const {
    if (index < 0 || index > lastIndex) {
      T cleared{};
      cleared.*FreeMarker = 0;
      return cleared;
    }
    return elements[index];
  }

  T& At(int index) {
    if (index < 0 || index > lastIndex) return Dummy();
    return elements[index];
  }

  T& AtCleared(int index) {
    if (index < 0 || index > lastIndex) {
      Scratch().*FreeMarker = 0;
      return Scratch();
    }
    return elements[index];
  }

  int Add(const T& value) {
    for (int i = 1; i < capacity; ++i) {
      if (IsFree(elements[i])) {
        elements[i] = value;
        return i;
      }
    }
    LogPrintf("[dvector] {Error} %s\n", "Add - Out of free slots");
    return -1;
  }

  static bool IsFree(const T& element) { return element.*FreeMarker == 0; }

  void Clear() {
    for (int i = 0; i < capacity; ++i) elements[i].*FreeMarker = 0;
  }

  // Shared per element type: the harmless record a bad index reads and writes.
  static T& Dummy() {
    static T dummy{};
    return dummy;
  }
  static T& Scratch() {
    static T scratch{};
    return scratch;
  }

 private:
  T* elements;
};

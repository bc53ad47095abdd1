// A decoded picture in memory, and the bytes the codecs write: taken from malloc, never from
// operator new, so that a picture too large for the memory left fails as that picture alone
// (std::bad_alloc, which fitting catches on its worker) and never reaches the host's new handler
// and its one reserve, which belong to the main thread (host/frame/host_failure.h). A decoder's
// own malloc'd samples are adopted as they are, without a copy.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "afx/afx.h"

template <class T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() = default;
  template <class U>
  MallocAllocator(const MallocAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    if (void* p = std::malloc(n * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  friend bool operator==(const MallocAllocator&, const MallocAllocator&) { return true; }
  friend bool operator!=(const MallocAllocator&, const MallocAllocator&) { return false; }
};

// The encoded bytes of a picture.
using PictureBytes = std::vector<BYTE, MallocAllocator<BYTE>>;

struct PixelSize {
  int width;
  int height;
};

struct FreeSamples {
  void operator()(BYTE* samples) const { std::free(samples); }
};

// 8-bit samples, rows top-down without padding, channels interleaved: 1 grey, 2 grey and alpha,
// 3 red, green and blue, 4 with alpha (not premultiplied).
struct Pixels {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<BYTE, FreeSamples> samples;

  PixelSize Size() const { return {width, height}; }
  size_t RowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
  size_t Bytes() const { return RowBytes() * static_cast<size_t>(height); }
  BYTE* Row(int y) { return samples.get() + RowBytes() * static_cast<size_t>(y); }
  const BYTE* Row(int y) const { return samples.get() + RowBytes() * static_cast<size_t>(y); }
};

// The bytes width x height x channels samples take, or 0 when that does not fit in a size_t.
inline size_t SampleBytes(int width, int height, int channels) {
  if (width <= 0 || height <= 0 || channels <= 0) return 0;
  const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
  if (row / static_cast<size_t>(channels) != static_cast<size_t>(width) || static_cast<size_t>(height) > SIZE_MAX / row)
    return 0;
  return row * static_cast<size_t>(height);
}

// Pixels of that size, their samples not cleared; std::bad_alloc when memory is short.
inline Pixels AllocatePixels(int width, int height, int channels) {
  const size_t bytes = SampleBytes(width, height, channels);
  BYTE* samples = bytes ? static_cast<BYTE*>(std::malloc(bytes)) : nullptr;
  if (!samples) throw std::bad_alloc();
  Pixels pixels{width, height, channels, {}};
  pixels.samples.reset(samples);
  return pixels;
}

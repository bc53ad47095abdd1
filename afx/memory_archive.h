// An object's archive record in memory: stored into bytes, or loaded from bytes, through the
// object's own Serialize.
#pragma once

#include <vector>

#include "afx/archive.h"

// The record object.Serialize stores.
template <class T>
std::vector<BYTE> StoreToBytes(T& object) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  object.Serialize(ar);
  ar.Close();
  return file.Data();
}

// Loads object from the record at data; how many of the size bytes the record took. The
// archive's exceptions reach the caller.
template <class T>
size_t LoadFromBytes(T& object, const BYTE* data, size_t size) {
  CMemFile file(data, static_cast<UINT>(size));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
  return static_cast<size_t>(file.GetPosition());
}

template <class T>
size_t LoadFromBytes(T& object, const std::vector<BYTE>& bytes) {
  return LoadFromBytes(object, bytes.data(), bytes.size());
}

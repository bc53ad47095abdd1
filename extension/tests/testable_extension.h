// Gives the tests the object's protected operations.
#pragma once

#include "extension/extension_object.h"

// Using-declarations in a struct are public, so tests can call these members directly; no state or
// behaviour is added.
struct TestableExtension : CZentaraExtension {
  using CZentaraExtension::GetEasing;
  using CZentaraExtension::GetPublishRoot;
  using CZentaraExtension::GetPublishSubFolder;
  using CZentaraExtension::GetSharedFolder;
  using CZentaraExtension::PrepareImagesFolder;
  using CZentaraExtension::SetDefaults;
  using CZentaraExtension::StoreBreakpointData;
};

// A missing key gives an empty string, the same as a stored empty value.
inline CString MapValue(const CMapStringToString& map, LPCWSTR key) {
  CString value;
  map.Lookup(key, value);
  return value;
}

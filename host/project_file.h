// Project files of the stand-in host: exactly one object's archive record.
#pragma once

#include <vector>

#include "extension/extension_object.h"

// The object's record, as Serialize stores it.
std::vector<BYTE> StoreObject(CZentaraExtension& object);

// Loads the project file into the object and gives back the file's bytes. A file that cannot be
// read, or a damaged record, Fail()s with one line naming the file.
std::vector<BYTE> LoadProjectInto(CZentaraExtension& object, const CString& userPath);

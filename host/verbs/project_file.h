// Project files of the stand-in host: exactly one object's archive record.
#pragma once

#include <vector>

#include "afx/memory_archive.h"
#include "extension/extension_object.h"
#include "host/frame/module_loader.h"
#include "host/verbs/record_json.h"

// Loads the project file into the object and gives back the file's bytes. A file that cannot be
// read, a damaged record, bytes after the record, or a record too large for the memory there is
// Fail()s with one line naming the file.
std::vector<BYTE> LoadProjectInto(CZentaraExtension& object, const CString& userPath);
// The same for a project file's bytes, read already; userPath names it in the messages.
void LoadProjectBytesInto(CZentaraExtension& object, const std::vector<BYTE>& bytes, const CString& userPath);
// Loads a project file's bytes into an object that holds a project already, so that it holds
// what a new object holds after loading them, its host context (folders, site structure) kept;
// a file that does not load Fail()s as LoadProjectInto does and leaves the object as it was.
void ReloadProjectInto(LoadedModule& module, CZentaraExtension& object, const std::vector<BYTE>& bytes,
                       const CString& userPath);

// Puts settings of the JSON form of record_json.h into the object the way a project is loaded:
// its record, with those values in place of its own, loaded back through Serialize.
void ApplySettings(CZentaraExtension& object, const Json& settings);

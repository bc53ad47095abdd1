// What every program of the stand-in host does around its own work (the host with its verbs, the
// gallery of controls): exact bytes on its outputs, the memory reserve, the application object
// (its registry key holds the address history), the command line in UTF-16, and each failure as
// one line "lumivane: ..." with exit code 1.
#pragma once

#include <vector>

#include "host/frame/host_args.h"

// Runs work with the arguments after the program's name and returns its exit code. work names
// the file it works on in rSubject, which a failure of memory outside any file's reading names.
int RunHostProgram(int argc, char** argv, int (*work)(const std::vector<CString>& args, HostArgs& rSubject));

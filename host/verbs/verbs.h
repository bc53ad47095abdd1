// The verbs of the stand-in host. Each takes the loaded module and the arguments after the verb,
// writes its result to standard output and returns the exit code.
#pragma once

#include "host/frame/host_args.h"
#include "host/frame/module_loader.h"

int RunInfo(LoadedModule& module, HostArgs& args);
int RunNew(LoadedModule& module, HostArgs& args);
int RunShow(LoadedModule& module, HostArgs& args);
int RunDemo(LoadedModule& module, HostArgs& args);
int RunOutput(LoadedModule& module, HostArgs& args);
int RunPublish(LoadedModule& module, HostArgs& args);
int RunSite(LoadedModule& module, HostArgs& args);
#ifdef _WIN32
// The verbs of windows and GDI, which the native build refuses.
int RunDraw(LoadedModule& module, HostArgs& args);
int RunEdit(LoadedModule& module, HostArgs& args);
#endif

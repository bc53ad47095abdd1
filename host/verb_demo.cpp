// demo: the main job of the stand-in host.
#include "host/verbs.h"

// Runs the info verb, then the new verb on lumivane-demo.lvp in OUTDIR, or in "site" when none is
// given.
int RunDemo(LoadedModule& module, HostArgs& args) {
  std::vector<CString> rest = args.Positional(0, 1, "lumivane demo [OUTDIR]");
  CString folder = rest.empty() ? CString(_T("site")) : rest[0];
  HostArgs none({});
  RunInfo(module, none);
  HostArgs make({folder + _T("/lumivane-demo.lvp")});
  // Comes before RunNew, which writes into the folder; one that already exists is used.
  CreateDirectoryW(HostPath(folder), nullptr);
  RunNew(module, make);
  WriteOut("A default tile wall project was written to " + U8(folder) + "/lumivane-demo.lvp\n");
  return 0;
}

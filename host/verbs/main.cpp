// The stand-in host: sets up the application object, loads the module and runs one verb.
#include <cstdio>
#include <cstring>

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/frame/host_program.h"
#include "host/frame/working_folder.h"
#include "host/verbs/verbs.h"

namespace {

struct Verb {
  const char* name;
  int (*run)(LoadedModule&, HostArgs&);  // null where this build cannot run the verb
  const char* help;
  const char* nativeLacks;  // what the native build lacks for the verb; null for a verb of both builds
};

// A verb of the Windows build only: the native build refuses it, saying what it lacks.
#ifdef _WIN32
#define LV_WINDOWS_VERB(run) run
#else
#define LV_WINDOWS_VERB(run) nullptr
#endif

const Verb kVerbs[] = {
    {"info", RunInfo, "info                      what the module says about itself, as JSON"},
    {"new", RunNew, "new FILE [--from JSON]    store a new object (JSON text or file of settings) in FILE"},
    {"demo", RunDemo, "demo [OUTDIR]             the main job: publish the demo tile wall (into site/)"},
    {"output", RunOutput, "output FILE WHAT          print what the object returns: html, css, bpcss, head, script, resources, fonts"},
    {"publish", RunPublish, "publish FILE OUTDIR       publish a project as a complete page into OUTDIR"},
    {"show", RunShow, "show FILE                 load FILE into a new object and print its settings as JSON"},
    {"draw", LV_WINDOWS_VERB(RunDraw), "draw FILE OUT.png [--size WxH] [--canvas #RRGGBB]  the design view's placeholder as PNG (Windows build)",
     "has no GDI to paint with"},
    {"edit", LV_WINDOWS_VERB(RunEdit), "edit FILE [--site SITEFILE] [--breakpoint N] [--publish OUTDIR]  the property sheet; FILE saved when changed (Windows build)",
     "has no windows to show the property sheet in"},
    {"site", RunSite, "site FILE [--find NAME]   give a new object FILE's site structure; print its tree (or the node found) as JSON"},
};

std::string Usage() {
  std::string text = "usage: lumivane [--module PATH] VERB ...\n";
  for (const Verb& v : kVerbs) text += std::string("  ") + v.help + "\n";
  return text;
}

// The module option, then the verb and its arguments.
int RunVerb(const std::vector<CString>& args, HostArgs& rVerbArgs) {
  HostArgs options(args);
  CString modulePath;
  bool explicitModule = options.TakePathOption("--module", modulePath);
  (void)explicitModule;
  // The verb is the first argument that is not the module option.
  std::vector<CString> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == _T("--module")) { ++i; continue; }
    rest.push_back(args[i]);
  }
  if (rest.empty() || rest[0] == _T("help") || rest[0] == _T("--help")) {
    WriteOut(Usage());
    return rest.empty() ? 2 : 0;
  }
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs)
    if (rest[0] == StringFromUtf8(v.name)) verb = &v;
  if (!verb) Fail("unknown verb " + U8(rest[0]) + "\n" + Usage());
  if (!verb->run)
    Fail(std::string(verb->name) + ": the native build " + verb->nativeLacks + "; use the Windows build: ./lumivane " +
         verb->name + " ...");
  RefuseOtherWorkingFolder();
  LoadedModule module(modulePath.IsEmpty() ? DefaultModulePath() : HostPath(modulePath));
  rVerbArgs = HostArgs(std::vector<CString>(rest.begin() + 1, rest.end()));
  return verb->run(module, rVerbArgs);
}

}  // namespace

int main(int argc, char** argv) { return RunHostProgram(argc, argv, RunVerb); }

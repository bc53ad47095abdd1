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

// The rows of kVerbs fill these fields by position, so a field added or moved here has to be added
// or moved in every row too.
struct Verb {
  const char* name;
  int (*run)(LoadedModule&, HostArgs&);  // null where this build cannot run the verb
  const char* summary;                   // what it does, one line
  const char* usage;                     // its arguments and options: what the verb's errors and VERB --help show
  // Must be set wherever run can be null: RunVerb joins it to a std::string in that case, and a
  // null pointer there is undefined behaviour.
  const char* nativeLacks;  // what the native build lacks for the verb; null for a verb of both builds
};

// A verb of the Windows build only: the native build refuses it, saying what it lacks.
#ifdef _WIN32
#define LV_WINDOWS_VERB(run) run
#else
// The argument is dropped, so this build needs no definition of the function named in the row.
#define LV_WINDOWS_VERB(run) nullptr
#endif

// These two are macros rather than constants so that the compiler can join them to the string
// literals beside them in kVerbs.
#define LV_CONTEXT_OPTIONS "[--folders LIST] [--root DIR] [--shared PREFIX]"
// The text starts with an indented line and ends without a line break: the literal before it has
// to end with "\n", and RunVerb adds the last break when it prints the usage.
#define LV_CONTEXT_NOTES                                                                       \
  "  --folders LIST    the publish folders, \"ext|folder\" joined by commas (\"\" for none)\n" \
  "  --root DIR        where the pictures are published (default: OUTDIR)\n"                   \
  "  --shared PREFIX   the address prefix of the pictures in the markup"

// Usage lists the verbs in this order. A name should have at most eight characters, or the summary
// column in that list breaks.
const Verb kVerbs[] = {
    {"info", RunInfo, "what the module says about itself, as JSON", "lumivane info", nullptr},
    {"new", RunNew, "store a new tile wall in FILE, with the settings of --from",
     "lumivane new FILE [--from JSON]\n"
     "  --from JSON       settings: a JSON object (or the name of a file holding one) whose keys are\n"
     "                    those of show; lumivane show --keys lists them",
     nullptr},
    {"show", RunShow, "print FILE's settings as JSON, or with --keys the table of every setting",
     "lumivane show FILE  or  lumivane show --keys", nullptr},
    {"demo", RunDemo, "the main job: publish the demo tile wall (into site/)",
     "lumivane demo [OUTDIR] [--samples DIR] [--height PX] [--jquery FILE] " LV_CONTEXT_OPTIONS "\n"
     "  OUTDIR            where the page goes (default: site)\n"
     "  --samples DIR     the folder of sample-1.png ... sample-6.png (default: the checkout's samples)\n"
     "  --height PX       the wall's height in pixels for $HEIGHT$ (default 600)\n"
     "  --jquery FILE     the host's jQuery file\n" LV_CONTEXT_NOTES,
     nullptr},
    {"output", RunOutput, "print what the object returns: html, css, bpcss, head, script, resources, fonts",
     "lumivane output FILE WHAT [--load-breakpoint N] " LV_CONTEXT_OPTIONS "\n"
     "  WHAT              html, css, bpcss --height H --breakpoint B, head, script,\n"
     "                    resources or fonts\n" LV_CONTEXT_NOTES,
     nullptr},
    {"publish", RunPublish, "publish a project as a complete page into OUTDIR",
     "lumivane publish FILE OUTDIR [--fit-pictures] [--height PX] [--jquery FILE] " LV_CONTEXT_OPTIONS "\n"
     "  --fit-pictures    scale the published pictures down to the size their tiles show them at\n"
     "  --height PX       the wall's height in pixels for $HEIGHT$ (default 600)\n"
     "  --jquery FILE     the host's jQuery file\n" LV_CONTEXT_NOTES,
     nullptr},
    {"draw", LV_WINDOWS_VERB(RunDraw), "the design view's placeholder as PNG (Windows build)",
     "lumivane draw FILE OUT.png [--size WxH] [--canvas #RRGGBB]\n"
     "  --size WxH        the canvas (default 320x160); the object lies 16 pixels in from each edge\n"
     "  --canvas #RRGGBB  the page's colour around it (default white)",
     "has no GDI to paint with"},
    {"edit", LV_WINDOWS_VERB(RunEdit), "the property sheet; FILE saved when changed (Windows build with a display)",
     "lumivane edit FILE [--site SITEFILE] [--breakpoint N] [--publish OUTDIR] [--again] "
     "[--height PX] [--jquery FILE] " LV_CONTEXT_OPTIONS "\n"
     "  --site SITEFILE   the project's site structure, for the page picker\n"
     "  --breakpoint N    the breakpoint whose values the sheet edits (default 0, the base)\n"
     "  --publish OUTDIR  publish the wall into OUTDIR after each change\n"
     "  --again           open the sheet again after each OK, until Cancel",
     "has no windows to show the property sheet in"},
    {"site", RunSite, "give a new object FILE's site structure; print its tree (or the node found) as JSON",
     "lumivane site FILE [--find NAME]\n"
     "  --find NAME       the node whose name is NAME, in any letter case (null when none)",
     nullptr},
};

// Each name is padded with eight spaces and cut to nine characters, which lines the summaries up:
// "demo" gets five spaces after it and "publish" two. A name of nine letters would run into its
// summary, and a longer one would lose its end.
std::string Usage() {
  std::string text = "usage: lumivane [--module PATH] VERB ...\n";
  for (const Verb& v : kVerbs) text += "  " + (std::string(v.name) + "        ").substr(0, 9) + v.summary + "\n";
  return text + "lumivane VERB --help prints the verb's usage.\n";
}

// The module option, then the verb and its arguments.
int RunVerb(const std::vector<CString>& args, HostArgs& rVerbArgs) {
  // This HostArgs serves only to read --module from the whole command line. The verb's own
  // arguments are gathered from args again below and get a HostArgs of their own.
  HostArgs options(args);
  CString modulePath;
  bool explicitModule = options.TakePathOption("--module", modulePath);
  (void)explicitModule;
  // The verb is the first argument that is not the module option.
  std::vector<CString> rest;
  // Drops --module and the value after it wherever they stand, before or after the verb, so
  // "--module X demo out" leaves "demo out". When --module is the last argument, the extra step
  // just ends the loop.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == _T("--module")) { ++i; continue; }
    rest.push_back(args[i]);
  }
  // The test for empty has to come first, since the others read rest[0]. A bare command prints the
  // same text as a request for help but returns 2 instead of 0.
  if (rest.empty() || rest[0] == _T("help") || rest[0] == _T("--help")) {
    WriteOut(Usage());
    return rest.empty() ? 2 : 0;
  }
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs)
    if (rest[0] == StringFromUtf8(v.name)) verb = &v;
  // The lines below use verb without another test, so they rely on Fail not returning.
  if (!verb) Fail("unknown verb " + U8(rest[0]) + "\n" + Usage());
  // The verb's name is left out, so the verb sees only what follows it. The result goes into the
  // caller's object, which outlives this call.
  rVerbArgs = HostArgs(std::vector<CString>(rest.begin() + 1, rest.end()), verb->usage);
  // Asked before the test of run and before any module is loaded, so the help of draw and edit can
  // be read in the native build too, and without a module.
  if (rVerbArgs.TakeFlag("--help")) {
    WriteOut(std::string(verb->summary) + "\nusage: " + verb->usage + "\n");
    return 0;
  }
  // A verb this build cannot run is refused here, before the module is loaded for nothing.
  if (!verb->run)
    Fail(std::string(verb->name) + ": the native build " + verb->nativeLacks + "; use the Windows build: ./lumivane " +
         verb->name + " ...");
  RefuseOtherWorkingFolder();
  // The module lives until the verb has returned, so whatever the verb creates from it must be
  // gone by then. An empty path, as when --module is not given, selects the default module.
  LoadedModule module(modulePath.IsEmpty() ? DefaultModulePath() : HostPath(modulePath));
  return verb->run(module, rVerbArgs);
}

}  // namespace

int main(int argc, char** argv) { return RunHostProgram(argc, argv, RunVerb); }

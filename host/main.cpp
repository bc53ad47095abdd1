// The stand-in host: sets up the application object, loads the module and runs one verb.
#include <cstdio>
#include <cstring>

#include "host/verbs.h"
#include "host/working_folder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace {

// Turns the command line into one call of a verb and its outcome into the exit status. main looks
// the first argument outside --module up in kVerbs, checks the working folder, loads the module
// and hands the verb the remaining arguments. The verb's own return value becomes the status;
// errors thrown on the way are printed as one "lumivane: " message and give 1. The memory reserve
// and the application object are set up before any of this, as the verbs run on top of both.
struct Verb {
  const char* name;
  int (*run)(LoadedModule&, HostArgs&);
  const char* help;
};

// Names are matched exactly, case included, and Usage prints the rows in this order. A row added
// here is found and listed without further changes.
const Verb kVerbs[] = {
    {"info", RunInfo, "info                      what the module says about itself, as JSON"},
    {"new", RunNew, "new FILE [--from JSON]    store a new object (JSON text or file of settings) in FILE"},
    {"demo", RunDemo, "demo [OUTDIR]             the main job: publish the demo tile wall (into site/)"},
    {"output", RunOutput, "output FILE WHAT          print what the object returns: html, css, bpcss, head, script, resources, fonts"},
    {"publish", RunPublish, "publish FILE OUTDIR       publish a project as a complete page into OUTDIR"},
    {"show", RunShow, "show FILE                 load FILE into a new object and print its settings as JSON"},
    {"draw", RunDraw, "draw FILE OUT.png [--size WxH] [--canvas #RRGGBB]  the design view's placeholder as PNG (Windows build)"},
    {"edit", RunEdit, "edit FILE [--site SITEFILE] [--breakpoint N] [--publish OUTDIR]  the property sheet; FILE saved when changed (Windows build)"},
    {"gallery", RunGallery, "gallery [--shot OUT.png] [--popup] [--color 0xBBGGRR] [--no-default]  the colour pickers, font list and address history in a window (Windows build)"},
    {"site", RunSite, "site FILE [--find NAME]   give a new object FILE's site structure; print its tree (or the node found) as JSON"},
};

std::string Usage() {
  std::string text = "usage: lumivane [--module PATH] VERB ...\n";
  for (const Verb& v : kVerbs) text += std::string("  ") + v.help + "\n";
  return text;
}

// The Windows build ignores argv, which holds the arguments in the ANSI code page and can lose
// characters, and splits the wide command line instead. Both branches start at 1 to leave out the
// program name.
std::vector<CString> CommandLine(int argc, char** argv) {
  std::vector<CString> args;
#ifdef _WIN32
  (void)argc; (void)argv;
  int n = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; i < n; ++i) args.emplace_back(wargv[i]);
  LocalFree(wargv);
#else
  for (int i = 1; i < argc; ++i) args.push_back(StringFromUtf8(argv[i]));
#endif
  return args;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Exact bytes out: the texts carry their own CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  InstallMemoryReserve();
  CWinApp app(_T("Lumivane Host"));
  app.SetRegistryKey(_T("Lumivane Stand-in Host"));

  std::vector<CString> args = CommandLine(argc, argv);
  // Declared outside the try block so that the out-of-memory line at the end can still read its
  // Subject.
  HostArgs verbArgs({});
  try {
    // Works on a copy of args, to get the module path and to refuse a missing or empty value; args
    // itself keeps the option, so the loop below has to skip it.
    HostArgs options(args);
    CString modulePath;
    bool explicitModule = options.TakePathOption("--module", modulePath);
    (void)explicitModule;
    // The verb is the first argument that is not the module option.
    std::vector<CString> rest;
    // The option may stand before or after the verb: "--module m.dll show f" and "show f --module
    // m.dll" both leave "show f".
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == _T("--module")) { ++i; continue; }
      rest.push_back(args[i]);
    }
    if (rest.empty() || rest[0] == _T("help") || rest[0] == _T("--help")) {
      WriteOut(Usage());
      // Asking for help succeeds with 0; giving no verb prints the same text but ends with 2.
      return rest.empty() ? 2 : 0;
    }
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
      if (rest[0] == StringFromUtf8(v.name)) verb = &v;
    if (!verb) Fail("unknown verb " + U8(rest[0]) + "\n" + Usage());
    // Comes before the module is loaded and the verb opens files, as both may use relative paths.
    // Help has already returned, so it works from any folder.
    RefuseOtherWorkingFolder();
    // The module lives until the try block is left, so it stays loaded for the whole run of the
    // verb.
    LoadedModule module(modulePath.IsEmpty() ? DefaultModulePath() : HostPath(modulePath));
    verbArgs = HostArgs(std::vector<CString>(rest.begin() + 1, rest.end()));
    return verb->run(module, verbArgs);
  } catch (HostError& e) {
    WriteErr("lumivane: " + e.message + "\n");
    return 1;
  } catch (CMemoryException* e) {
    // Must stand before the CException handler, whose type is its base and would catch it first.
    // Like the two empty handlers below, it falls through to the shared out-of-memory line.
    e->Delete();
  } catch (CException* e) {
    WriteErr("lumivane: " + U8(e->GetMessageText()) + "\n");
    e->Delete();
    return 1;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Memory ran out where no file was being read: the file the verb works on is named.
  WriteErr("lumivane: " + (verbArgs.Subject().IsEmpty() ? std::string() : U8(verbArgs.Subject()) + ": ") + "not enough memory\n");
  return 1;
}

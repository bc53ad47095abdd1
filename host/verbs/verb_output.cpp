// output: the text the object returns for one output operation, exactly as returned.
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/verbs/host_context.h"
#include "host/verbs/project_file.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/verbs.h"

namespace {

// Every entry ends with a line feed, the last included; an empty list gives an empty text.
std::string OneALine(const CStringArray& list) {
  std::string text;
  for (int i = 0; i < list.GetSize(); ++i) text += U8(list[i]) + "\n";
  return text;
}

}  // namespace

// Options come off the arguments first, so that exactly two positionals remain: the project and
// WHAT. WHAT is compared only after the project has loaded, so a project that fails to load is
// reported before an unknown WHAT.
int RunOutput(LoadedModule& module, HostArgs& args) {
  LoadedModule::Object object = module.Create();
  ApplyHostContext(args, *object);
  int breakpoint = 0, height = 0, bpcssBreakpoint = 0;
  // The flag, not the value, tells that the option was given: --load-breakpoint 0 still loads
  // breakpoint 0.
  const bool load = args.TakeIntOption("--load-breakpoint", breakpoint);
  const bool hasHeight = args.TakeIntOption("--height", height);
  const bool hasBreakpoint = args.TakeIntOption("--breakpoint", bpcssBreakpoint);
  std::vector<CString> rest = args.Positional(2, 2);
  const CString& what = rest[1];

  LoadProjectInto(*object, rest[0]);
  // Must follow the project load, which brings in the breakpoints stored in the record.
  if (load) object->LoadBreakpointData(breakpoint, 0);

  CString text;
  if (what == _T("html")) {
    text = object->GetHtml(_T("index.html"));
  } else if (what == _T("css")) {
    text = object->GetCSS();
  } else if (what == _T("bpcss")) {
    // Only bpcss uses these two values; the other outputs accept the options and ignore them.
    if (!hasHeight || !hasBreakpoint)
      Fail("output bpcss needs --height H and --breakpoint B\nusage: " + args.Synopsis());
    text = object->GetBreakPointCSS(0, height, bpcssBreakpoint, 0);
  } else if (what == _T("head")) {
    text = object->GetHeaderHtml();
  } else if (what == _T("script")) {
    text = object->GetDocumentReadyScript();
  } else if (what == _T("resources") || what == _T("fonts")) {
    CStringArray list;
    if (what == _T("resources")) object->IncludeResource(list);
    else object->IncludeFonts(list);
    // Lists are written here and return early, bypassing the WriteOutText that serves the single
    // texts.
    WriteOut(OneALine(list));
    return 0;
  } else {
    Fail("output: unknown WHAT " + U8(what) +
         " (html, css, bpcss, head, script, resources or fonts)\nusage: " + args.Synopsis());
  }
  WriteOutText(text);
  return 0;
}

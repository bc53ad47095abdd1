// The page the stand-in host publishes around one tile wall, put together the way the host
// does it: the object asked for its head links, markup, style texts and start-up script, those
// written in one index.html with the host's own jQuery file beside it, then the object's files,
// and what was published checked (publish_check.h).
#pragma once

#include <string>
#include <vector>

#include "host/frame/module_loader.h"
#include "host/verbs/host_context.h"

// Responsive breakpoints of the stand-in host. The identifier is the largest viewport width, in
// pixels, that the breakpoint applies to: its style text goes into "@media (max-width: Npx)".
// Identifier 0 is the base breakpoint, whose values the base style sheet carries for every width.
// Keys of the project's breakpoint store that are not positive numbers are no breakpoints of this
// host and are left out.
const int kBaseBreakpoint = 0;

// The breakpoints stored in the project that this host knows, widest first, so that narrower
// media queries come later and win.
std::vector<int> StoredBreakpoints(const CZentaraExtension& object);

// Publishes object into outFolder (Windows form, ending with a backslash); the path of index.html.
// Then checks that every file the page needs is there whole (the page, the host's resources, the
// scroll library's two files and each picture that exists on this side), as the object reports
// no failure; Fail()s naming what is missing or short.
CString PublishPage(CZentaraExtension& object, const CString& outFolder, const PublishOptions& options);

// Creates folder (Windows form) and every folder above it; Fail()s when it cannot.
void MakeFolders(const CString& folder);

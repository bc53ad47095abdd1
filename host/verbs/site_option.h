// The site-structure text as the stand-in host hands it to an object: read from a file (UTF-8,
// or UTF-16 with its byte-order mark), and the "--site FILE" option of the verbs.
#pragma once

#include "extension/extension_object.h"
#include "host/frame/host_args.h"

// The text of a site-structure file. UTF-16 needs its byte-order mark (either order); anything
// else is read as UTF-8, a UTF-8 mark dropped and invalid sequences turned into U+FFFD.
CString ReadSiteText(const CString& userPath);

// Takes "--site FILE" out of args and, when it was there, gives the file's text to the object's
// SetSiteStructure, as the host does before it uses the object.
void ApplySiteOption(HostArgs& args, CZentaraExtension& object);

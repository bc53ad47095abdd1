// The help document of the property sheet: a file beside the module, named like it with the
// extension ".pdf", opened by the shell. Both pages of the sheet open it when the sheet's Help
// button is pressed (PSN_HELP). Windows build only.
#pragma once

#include "afx/afx.h"

// The help document's path for a module path: every ".zex64", then every ".zex", then every
// ".uzex" replaced by ".pdf" (exact, case-sensitive). Empty when the path holds none of the
// three: the help command then opens nothing, rather than the module file itself.
CString HelpDocumentPath(const CString& modulePath);

// Hands this module's help document to the shell with the verb "open". The shell's answer is
// not examined: a missing document or viewer is not reported.
void OpenHelpDocument();

// For a page's OnNotify: opens the help document when the notification is the sheet's PSN_HELP.
void OpenHelpOnSheetHelp(LPARAM lParam);

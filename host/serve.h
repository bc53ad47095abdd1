// A small static file server on 127.0.0.1, for looking at a published site in a browser.
#pragma once

#include "afx/afx.h"

// Serves the files below folder (Windows form) on 127.0.0.1:port (0: any free port) until the
// process is stopped; prints the address first. Fail()s when the port cannot be had.
void ServeFolder(const CString& folder, int port);

// The layer's non-window part in one include: strings, collections, files, archives, modules.
#pragma once

#include "afx/afxstring.h"
#include "afx/archive.h"
#include "afx/collections.h"
#include "afx/file.h"
#include "afx/module.h"
#include "afx/native_win32.h"
#include "afx/object.h"

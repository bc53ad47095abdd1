// What a path names, as the system tells it: nothing, a disk file, a folder, or anything else (a
// device such as "nul", a pipe, a socket).
#pragma once

enum class LvPathKind { missing, file, folder, other };

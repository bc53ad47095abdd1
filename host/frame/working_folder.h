// The folder a verb works in must be the one it was called from: relative paths are taken from it.
#pragma once

// Under Wine a program started in a folder that Wine cannot name (one holding '"', '*', '?', '<',
// '>' or '|', or a path past 260 characters) works in the prefix's C:\windows instead, where
// relative paths would lead a verb's files. When the environment variable LUMIVANE_CALLER_FOLDER
// names the caller's folder (the front script sets it, in Windows form), Fail()s unless the
// current folder is that folder. Does nothing in the native build, whose folder is always the
// caller's.
void RefuseOtherWorkingFolder();

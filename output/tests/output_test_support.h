// Helpers of the output tests: texts as lines, one rule of a style sheet, and a scratch folder
// with the few file operations the publishing tests need, on Windows paths in both builds.
#pragma once

#include <string>
#include <vector>

#include "afx/afx.h"

// The lines of a generated text. Every line must end with CR LF; a text that breaks this rule
// gives a last element "<no CR LF>", which no expectation holds.
std::vector<std::string> Lines(const CString& text);
// The lines from the selector line up to and including the next "}"; empty when absent.
std::vector<std::string> Rule(const CString& css, const std::string& selector);
// Every selector line of a style sheet (the line before each "{"), in order.
std::vector<std::string> Selectors(const CString& css);
// What in a declaration line of a style sheet could reach beyond the declaration: "" when the
// line is three blanks, text and ";", and its text holds no "{", "}", "<", quote or "/*", its
// brackets nest, and each backslash begins a hex escape ended by a blank.
std::string DeclarationLeak(const std::string& line);
// The declaration lines of a style sheet whose DeclarationLeak is not "", each with it.
std::vector<std::string> LeakingDeclarations(const CString& css);
// Typed lengths that would each break the sheet around them if written as typed.
const std::vector<const WCHAR*>& HostileLengths();

// A new empty folder, removed with everything in it at the end of the test. Path() is its
// Windows form, ending with a backslash.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const CString& Path() const { return m_path; }

 private:
  CString m_path;
};

bool FileExists(const CString& path);
bool FolderExists(const CString& path);
std::string ReadFileBytes(const CString& path);
void WriteFileBytes(const CString& path, const std::string& bytes);
// Every file and folder below folder, as relative paths with "/" (folders end with "/"), sorted.
std::vector<std::string> Tree(const CString& folder);
// Runs the current folder in folder until the guard goes.
class CurrentFolder {
 public:
  explicit CurrentFolder(const CString& folder);
  ~CurrentFolder();

 private:
  std::string m_previous;
};

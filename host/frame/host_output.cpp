// Standard output and error of the stand-in host.
#include "host/frame/host_output.h"

#include <vector>

#include "host/frame/host_failure.h"

namespace {

void EndOfOutput(bool whole) {
  // The flush comes first because stdio buffers: a full disk may show only here, after fwrite has
  // reported every byte taken.
  if (fflush(stdout) != 0 || !whole || ferror(stdout)) {
    // The error flag stays set until cleared and would fail a later write that went well.
    clearerr(stdout);
    Fail("the standard output could not be written whole");
  }
}

}  // namespace

void WriteOut(const std::string& utf8) { EndOfOutput(fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size()); }

bool WriteUtf8(const CString& text, FILE* out) {
  std::vector<char> block(64 * 1024);
  for (size_t from = 0; from < static_cast<size_t>(text.GetLength());) {
    // Only this call moves from forward; the loop ends once it reaches the text's length.
    const size_t bytes = Utf8Block(text, from, block.data(), block.size());
    if (fwrite(block.data(), 1, bytes, out) != bytes) return false;
  }
  return true;
}

void WriteOutText(const CString& text) { EndOfOutput(WriteUtf8(text, stdout)); }

void WriteErr(const std::string& utf8) {
  fwrite(utf8.data(), 1, utf8.size(), stderr);
  fflush(stderr);
}

// Standard output and error of the stand-in host.
#include "host/frame/host_output.h"

#include <cerrno>
#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "host/frame/host_failure.h"

namespace {

// Writes all n bytes to the stream's descriptor, past the stream's buffer; false when it takes
// no more.
bool WriteWhole(FILE* out, const char* p, size_t n) {
#ifdef _WIN32
  const int descriptor = _fileno(out);
#else
  const int descriptor = fileno(out);
#endif
  while (n > 0) {
#ifdef _WIN32
    const int written = _write(descriptor, p, static_cast<unsigned>(n));
#else
    const ssize_t written = ::write(descriptor, p, n);
    if (written < 0 && errno == EINTR) continue;
#endif
    if (written <= 0) return false;
    p += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

void EndOfOutput(bool whole) {
  if (fflush(stdout) != 0 || !whole || ferror(stdout)) {
    clearerr(stdout);
    Fail("the standard output could not be written whole");
  }
}

}  // namespace

void WriteOut(const std::string& utf8) { EndOfOutput(fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size()); }

bool WriteUtf8(const CString& text, FILE* out) {
  // What the stream holds goes first; then each block in one system write: through the stream,
  // a block came out in two writes, cut around the stream's own buffer.
  if (fflush(out) != 0) return false;
  const size_t kBlock = 64 * 1024;
  std::unique_ptr<char[]> block(new char[kBlock]);
  for (size_t from = 0; from < static_cast<size_t>(text.GetLength());) {
    const size_t bytes = Utf8Block(text, from, block.get(), kBlock);
    if (!WriteWhole(out, block.get(), bytes)) return false;
  }
  return true;
}

void WriteOutText(const CString& text) { EndOfOutput(WriteUtf8(text, stdout)); }

void WriteErr(const std::string& utf8) {
  fwrite(utf8.data(), 1, utf8.size(), stderr);
  fflush(stderr);
}

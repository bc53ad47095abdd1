// How a verb of the stand-in host fails: one line naming what the user must fix, and exit code 1
// (host_program.h reports it), also when memory runs out over what a file holds.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

#include "afx/afx.h"

// Raised for anything the user must fix; the program's frame prints it and exits with 1.
struct HostError {
  std::string message;
};
[[noreturn]] void Fail(const std::string& message);

// Running out of memory over what a file holds is reported as a damaged file is: one line naming
// the file (name: as messages name it, in UTF-8). The layer throws its CMemoryException; the
// standard containers throw std::bad_alloc, or std::length_error for a size beyond anything they
// can hold.
//
// Freeing what was built when memory ran out can itself need memory (the JSON library's trees do),
// so the host keeps a reserve: the first allocation that fails gives the reserve back and throws
// std::bad_alloc, and the unwinding has room. Should memory run out again before the error is
// reported, the host writes the same line at once and exits with 1.
void InstallMemoryReserve();
[[noreturn]] void FailOutOfMemory(const std::string& name);

// The file that memory running out names while no file is being read: the first one the verb was
// given. Nothing changes when a file is named already.
void NameMemorySubject(const std::string& name);

// The file a memory failure names while work() runs on what it holds.
class MemorySubject {
 public:
  explicit MemorySubject(const std::string& name);
  ~MemorySubject();
  MemorySubject(const MemorySubject&) = delete;
  MemorySubject& operator=(const MemorySubject&) = delete;

 private:
  std::string m_previous;
};

template <class Work>
auto ReadingFile(const std::string& name, Work work) -> decltype(work()) {
  try {
    MemorySubject subject(name);
    return work();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  } catch (CMemoryException* e) {
    e->Delete();
  }
  FailOutOfMemory(name);
}

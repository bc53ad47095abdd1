// The host's failures: the error a verb raises, and the memory reserve with the file a memory
// failure names.
#include "host/frame/host_failure.h"

#include <cstdio>
#include <cstdlib>

namespace {

char* g_memoryReserve = nullptr;
std::string g_memorySubject;  // in UTF-8, "" for none

void WriteOutOfMemoryLine() {
  // No allocation here: the line is written from what exists.
  std::fputs("lumivane: ", stderr);
  if (!g_memorySubject.empty()) {
    std::fputs(g_memorySubject.c_str(), stderr);
    std::fputs(": ", stderr);
  }
  std::fputs("not enough memory\n", stderr);
  std::fflush(stderr);
}

void OnAllocationFailure() {
  if (g_memoryReserve) {
    delete[] g_memoryReserve;
    g_memoryReserve = nullptr;
    throw std::bad_alloc();
  }
  WriteOutOfMemoryLine();
  std::_Exit(1);
}

}  // namespace

void Fail(const std::string& message) { throw HostError{message}; }

void InstallMemoryReserve() {
  const size_t kReserve = 32u << 20;
  g_memoryReserve = new char[kReserve];
  std::set_new_handler(OnAllocationFailure);
}

void NameMemorySubject(const std::string& name) {
  if (g_memorySubject.empty()) g_memorySubject = name;
}

MemorySubject::MemorySubject(const std::string& name) : m_previous(g_memorySubject) { g_memorySubject = name; }
MemorySubject::~MemorySubject() { g_memorySubject.swap(m_previous); }

void FailOutOfMemory(const std::string& name) { Fail(name + ": not enough memory"); }

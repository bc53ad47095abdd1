// A structured-exception frame for one call, the way a compiler with __try/__except builds it on
// 32-bit x86: a registration record pushed on the thread's handler chain (fs:[0]) while the call
// runs, and a handler that, when an exception reaches it, unwinds the frames inside it
// (RtlUnwind, which runs their unwind handlers and takes them off the chain) and jumps back
// into CallGuarded. Frame-based rather than vectored, so that code inside which handles its own
// exceptions still gets them first.
#include "controls/fault_guard.h"

#if !defined(__i386__)
#error "the structured-exception guard is written for 32-bit x86"
#endif

namespace {

struct GuardFrame {
  EXCEPTION_REGISTRATION_RECORD record;  // first: the system hands the handler this address
  void* resume[5];                       // __builtin_setjmp's buffer
};

// The thread's information block, whose first field is the handler chain; fs:[0x18] holds its
// own address.
NT_TIB* ThreadInformationBlock() {
  NT_TIB* tib;
  __asm__ __volatile__("movl %%fs:0x18, %0" : "=r"(tib));
  return tib;
}

// RtlUnwind does not keep the caller's ebx, esi, edi and ebp on x86, so they are saved around
// the call here, as the C runtime's own unwinding does.
void UnwindFramesInside(EXCEPTION_REGISTRATION_RECORD* frame, EXCEPTION_RECORD* record) {
  __asm__ __volatile__(
      "pushl %%ebp\n\t"
      "pushl %%ebx\n\t"
      "pushl %%esi\n\t"
      "pushl %%edi\n\t"
      "pushl $0\n\t"   // ReturnValue
      "pushl %1\n\t"   // ExceptionRecord
      "pushl $1f\n\t"  // TargetIp: right after the call
      "pushl %0\n\t"   // TargetFrame: ours stays, the ones inside go
      "call *%2\n"
      "1:\n\t"
      "popl %%edi\n\t"
      "popl %%esi\n\t"
      "popl %%ebx\n\t"
      "popl %%ebp"
      :
      : "r"(frame), "r"(record), "r"(&RtlUnwind)
      : "eax", "ecx", "edx", "memory", "cc");
}

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* record, PVOID frame, CONTEXT*, PVOID) {
  // Called again while an outer handler unwinds through us: nothing to clean up.
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
  GuardFrame* guard = static_cast<GuardFrame*>(frame);
  UnwindFramesInside(&guard->record, record);
  __builtin_longjmp(guard->resume, 1);
}

}  // namespace

BOOL CallGuarded(void (*fn)(void* context), void* context) {
  GuardFrame guard;
  guard.record.Next = ThreadInformationBlock()->ExceptionList;
  guard.record.Handler = &GuardHandler;
  if (__builtin_setjmp(guard.resume) == 0) {
    ThreadInformationBlock()->ExceptionList = &guard.record;
    __asm__ __volatile__("" ::: "memory");
    fn(context);
    __asm__ __volatile__("" ::: "memory");
    ThreadInformationBlock()->ExceptionList = guard.record.Next;
    return TRUE;
  }
  // Back from the handler: the frames inside are gone and ours is the innermost; take it off.
  ThreadInformationBlock()->ExceptionList = guard.record.Next;
  return FALSE;
}

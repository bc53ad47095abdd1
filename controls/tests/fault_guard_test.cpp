// The structured-exception guard: a fault inside ends the call, not the process, and leaves the
// thread's handler chain as it was.
#include <gtest/gtest.h>

#include "controls/fault_guard.h"

namespace {

void Add(void* context) { *static_cast<int*>(context) += 1; }
int* volatile g_nowhere = reinterpret_cast<int*>(0x10);  // an address no page is mapped at
void Fault(void*) { *g_nowhere = 1; }
void DivideByZero(void* context) {
  volatile int zero = *static_cast<int*>(context);
  *static_cast<int*>(context) = 7 / zero;
}
void GuardedFaultInside(void* context) {
  // The inner guard handles its own fault; the outer call returns normally.
  *static_cast<BOOL*>(context) = CallGuarded(&Fault, nullptr);
}

// The innermost record of this thread's handler chain, at fs:[0].
EXCEPTION_REGISTRATION_RECORD* HandlerChain() {
  EXCEPTION_REGISTRATION_RECORD* head;
  __asm__ __volatile__("movl %%fs:0, %0" : "=r"(head));
  return head;
}

TEST(FaultGuard, ReportsWhetherTheCallFaultedAndKeepsTheHandlerChain) {
  EXCEPTION_REGISTRATION_RECORD* chain = HandlerChain();
  int n = 0;
  EXPECT_TRUE(CallGuarded(&Add, &n));
  EXPECT_EQ(1, n);
  EXPECT_FALSE(CallGuarded(&Fault, nullptr));
  EXPECT_EQ(chain, HandlerChain());
  int zero = 0;
  EXPECT_FALSE(CallGuarded(&DivideByZero, &zero));
  EXPECT_EQ(chain, HandlerChain());
  BOOL inner = TRUE;
  EXPECT_TRUE(CallGuarded(&GuardedFaultInside, &inner));
  EXPECT_FALSE(inner);
  EXPECT_EQ(chain, HandlerChain());
}

}  // namespace

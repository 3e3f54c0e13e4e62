// Letting messages run hands the program back its vector registers with their upper halves
// unused, whatever the toolkit (or a handler) left in them: the numeric code after it, built
// without the wide encodings, would otherwise wait on those halves at every instruction.
#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "classlib/Forms.h"
#include "classlib/WinApi.h"
#include "classlib/qt/VectorState.h"

namespace {

#if defined(__x86_64__)
// Whether the processor reports which register states are in use (XGETBV with ECX = 1).
bool CanSeeStateInUse() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
  if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d)) return false;
  return (a & (1u << 2)) != 0;
}

__attribute__((target("xsave"))) bool UpperHalvesInUse() { return (__builtin_ia32_xgetbv(1) & 4) != 0; }

// Writes a full wide register behind the compiler's back, as code built for wide vectors that
// does not clear the upper halves on its way out would.
__attribute__((target("avx"))) void UseUpperHalves() { asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1"); }

TEST(VectorState, ClearUpperLeavesTheUpperHalvesUnused) {
  if (!CanSeeStateInUse()) GTEST_SKIP() << "the processor does not say which register states are in use";
  UseUpperHalves();
  ASSERT_TRUE(UpperHalvesInUse());
  VectorState::ClearUpper();
  EXPECT_FALSE(UpperHalvesInUse());
}

TEST(VectorState, MessagesHandBackTheUpperHalvesUnused) {
  if (!CanSeeStateInUse()) GTEST_SKIP() << "the processor does not say which register states are in use";
  // Something run while messages are let run (the toolkit's drawing, a handler) uses them.
  bool handled = false;
  Application->Hooks.ProcessMessages = [&] { UseUpperHalves(); handled = true; };
  Application->ProcessMessages();
  Application->Hooks.ProcessMessages = nullptr;
  ASSERT_TRUE(handled);
  EXPECT_FALSE(UpperHalvesInUse());

  // The same through the message loop's own step, from a posted message's handler.
  struct Handler : TWinControl {
    using TWinControl::TWinControl;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_USER + 7) {
        UseUpperHalves();
        posted = true;
        return;
      }
      TWinControl::WndProc(m);
    }
    bool posted = false;
  } target(nullptr);
  ASSERT_TRUE(PostMessage(target.Handle(), WM_USER + 7, 0, 0));
  Application->HandleMessage();
  ASSERT_TRUE(target.posted);
  EXPECT_FALSE(UpperHalvesInUse());
}
#endif

}  // namespace

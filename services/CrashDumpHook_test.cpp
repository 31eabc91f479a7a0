#include "services/CrashDumpHook.h"

#include <gtest/gtest.h>

TEST(CrashDumpType, OnlyAnExactNameIsTaken) {
  struct Case {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {nullptr, 0x2},
      {"", 0x2},
      {"MiniDumpNormal", 0x0},
      {"MiniDumpWithDataSegs", 0x1},
      {"MiniDumpWithPrivateReadWriteMemory", 0x200},
      {"MiniDumpValidTypeFlags", 0x1FFFFFF},
      {"minidumpnormal", 0x2},
      {"MiniDumpNormal ", 0x2},
      {" MiniDumpNormal", 0x2},
      {"MiniDumpNormal|MiniDumpWithDataSegs", 0x2},
      {"0", 0x2},
      {"MiniDump", 0x2},
  };
  for (const auto& c : cases) EXPECT_EQ(DumpTypeFromText(c.text), c.expected) << (c.text ? c.text : "(unset)");
  setenv("VQX_MINI_DUMP_TYPE", "MiniDumpWithThreadInfo", 1);
  EXPECT_EQ(GetDumpTypeFromEnvironment(), 0x1000u);
  unsetenv("VQX_MINI_DUMP_TYPE");
  EXPECT_EQ(GetDumpTypeFromEnvironment(), 0x2u);
}

TEST(CrashDumpHook, CapturedPointersDescribeTheCaller) {
  plat::CrashPointers p;
  ucontext_t context;
  CaptureExceptionPointers(0, p, context);
  EXPECT_EQ(p.magic, plat::CrashPointers::kMagic);
  EXPECT_EQ(p.signal, SIGABRT);
  EXPECT_EQ(p.contextAddress, reinterpret_cast<uintptr_t>(&context));
  EXPECT_EQ(p.siginfoAddress, 0u);
}

#include "services/DebugShowState.h"

namespace {
struct Reporter : IShowStateReporter {
  std::string Name() const override { return "queue"; }
  void WriteState(std::ostream& os) const override { os << "3 jobs\n"; }
};
}  // namespace

TEST(DebugShowState, HeaderThenEachReporter) {
  EXPECT_TRUE(CDebugShowState::Create());
  EXPECT_FALSE(CDebugShowState::Create());
  CDebugShowState* s = CDebugShowState::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BuildText(), "CDebugShowState::OnShowStatus\n");
  Reporter r;
  for (int i = 0; i < CDebugShowState::kMaxReporters; ++i) ASSERT_TRUE(s->AddReporter(&r));
  EXPECT_FALSE(s->AddReporter(&r));
  EXPECT_EQ(s->BuildText().rfind("CDebugShowState::OnShowStatus\nqueue\n3 jobs\nqueue\n3 jobs\n", 0), 0u);
  EXPECT_EQ(s->OnShowStatus(), 1);
  CDebugShowState::Destroy();
  EXPECT_EQ(CDebugShowState::Instance(), nullptr);
}

// The real program, started as a person would start it, on Qt's offscreen
// platform with its home, configuration, runtime and documents folders in a
// temporary folder, and driven by a script (--script).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ProgramSandbox.h"

namespace {

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::Text;

TEST(StartupEndToEnd, SingleInstanceOpenSaveAsAndClose) {
  CProgramSandbox box;
  const std::string source = box.Docs() + "/data/measured.SMP";
  const std::string copy = box.Docs() + "/data/measured-copy.SMP";
  const std::string go = box.File("go");
  const std::string out = box.File("first.out");

  pid_t first = box.Start("wait " + go + "\nopen " + source + "\nsaveas " + copy + "\nclose\n", out);
  ASSERT_TRUE(CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  // The record file to open lies in the samples folder the start-up laid out.
  ASSERT_EQ(plat::WriteFileAtomic(source, Slurp(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP")), 0);

  // A second start is refused with its message while the first one runs.
  const std::string secondOut = box.File("second.out");
  int second = CProgramSandbox::Wait(box.Start("close\n", secondOut));
  EXPECT_EQ(second, 1);
  EXPECT_NE(Slurp(secondOut).find("box: " + Text(1000)), std::string::npos) << Slurp(secondOut);
  EXPECT_EQ(Slurp(secondOut).find("step:"), std::string::npos);

  plat::WriteFileAtomic(go, "");
  EXPECT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string log = Slurp(out);
  EXPECT_NE(log.find("step: open"), std::string::npos);
  EXPECT_NE(log.find("step: saveas"), std::string::npos);
  EXPECT_NE(log.find("step: close"), std::string::npos);

  // The copy is a complete record file of the same kind, and the source is unchanged.
  std::string saved = Slurp(copy);
  EXPECT_GT(saved.size(), 1000u);
  EXPECT_EQ(saved.substr(0, 8), Slurp(source).substr(0, 8));
  EXPECT_EQ(Slurp(source), Slurp(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP"));

  // The event log holds this session's start and close; the refused start left no entry.
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_GE(messages.size(), 2u);
  // A new log: its first start is no session left unclosed.
  EXPECT_EQ(messages.front(), Text(10362));
  EXPECT_EQ(messages.back(), Text(10360));
  int starts = 0;
  for (const auto& m : messages) starts += m == Text(10362);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10361)), 0);
  EXPECT_TRUE(box.Dumps().empty());

  // The next start finds everything in place and its own log session follows.
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("close\n", box.File("third.out"))), 0) << Slurp(box.File("third.out"));
  messages = box.LogMessages();
  EXPECT_EQ(messages.back(), Text(10360));
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10361)), 0);
}

TEST(StartupEndToEnd, ExceptionInTheLoopReleasesTheGuardLogsShowsAndClosesTheLog) {
  CProgramSandbox box;
  const std::string out = box.File("fail.out");
  int code = CProgramSandbox::Wait(box.Start("fail\n", out));
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  // The guard is free by the time the message shows.
  const auto boxAt = text.find("box: " + Text(3034));
  ASSERT_NE(boxAt, std::string::npos) << text;
  EXPECT_NE(text.rfind("guard: free", boxAt), std::string::npos);
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_NE(messages[messages.size() - 2].find("scripted failure"), std::string::npos);
  EXPECT_EQ(messages.back(), Text(10360));
  EXPECT_TRUE(box.Dumps().empty());
  // And the program starts again at once.
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("close\n", box.File("again.out"))), 0);
}

// A script line whose number is none (not digits, or past what an id holds)
// is named as a line that cannot be run, as an unknown verb is, and ends the
// run with that alone: no unexpected error of the main loop, nothing logged
// as a failure.
TEST(StartupEndToEnd, AScriptLineWhoseNumberDoesNotReadIsNamed) {
  CProgramSandbox box;
  for (const std::string line : {"family x", "family 99999999999", "command 12x", "click 99999999999",
                                 "reportbutton -", "where 7 7", "frobnicate 3"}) {
    SCOPED_TRACE(line);
    const std::string out = box.File("line.out");
    const int code = CProgramSandbox::Wait(box.Start(line + "\nclose\n", out));
    EXPECT_EQ(code, 1) << Slurp(out) << Slurp(out + ".err");
    EXPECT_NE(Slurp(out + ".err").find("script: cannot run \"" + line + "\""), std::string::npos)
        << Slurp(out + ".err");
    EXPECT_EQ(Slurp(out).find("box: " + Text(3034)), std::string::npos) << Slurp(out);
    EXPECT_EQ(Slurp(out + ".err").find("Unexpected error"), std::string::npos) << Slurp(out + ".err");
    EXPECT_TRUE(box.Dumps().empty());
  }
}

}  // namespace

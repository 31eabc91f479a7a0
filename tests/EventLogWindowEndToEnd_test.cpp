// View > Event Log in the running program: the log window comes to the
// front, also when the user had minimised it.
#include <gtest/gtest.h>

#include <string>

#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

TEST(EventLogWindowEndToEnd, ViewEventLogShowsTheLogAlsoWhenItWasMinimised) {
  CProgramSandbox box;
  const std::string out = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1091\nframes\nminimise\nframes\ncommand 1091\nframes\nclose\n", out), 120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  const std::string title = "frame: " + zadtest::Text(2560) + " | ";
  const auto shown = zadtest::LinesStarting(said, title);
  ASSERT_EQ(shown.size(), 3u) << said;
  EXPECT_NE(shown[0].find("| normal | active"), std::string::npos) << said;
  EXPECT_NE(shown[1].find("| minimised"), std::string::npos) << said;
  // Chosen again, the menu item brings it back as it was before, in front.
  EXPECT_NE(shown[2].find("| normal | active"), std::string::npos) << said;
}

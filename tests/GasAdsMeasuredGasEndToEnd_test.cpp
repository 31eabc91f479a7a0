// The gas of a sample's points in the real program: once points exist (an
// imported high-pressure CO2 run), the adsorptive can no longer be chosen
// on any page, so no page can relabel CO2 data as nitrogen; and a window
// left open follows a status change at once.
#include <gtest/gtest.h>

#include <string>

#include "gasads/ImportedAnalysisTestSupport.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name + ".out");
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

TEST(GasAdsMeasuredGasEndToEnd, TheGasOfImportedPointsIsLockedOnEveryPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  hptest::SFile file;
  hptest::SRun run;
  run.gas = "Carbon dioxide";
  for (int i = 0; i < 5; ++i) run.points.push_back(hptest::Point(1.4 + 0.5 * i, 1.0 + 0.5 * i));
  file.runs.push_back(run);
  const std::string source = box.File("co2.HIsh");
  plat::WriteFileAtomic(source, hptest::Build(file));
  RunScript(box, "answer " + source + "\ncommand 1017\nclose\n", "import");
  const std::string sample = box.Data() + "/co2.SMP";
  const std::string said = RunScript(box,
                               "open " + sample + "\nview 0\nread 10007\nchoose 10007 Nitrogen\nview 1\n"
                               "tab Analysis Conditions\nread 130\nclose\nreply no\n",
                               "pages");
  EXPECT_NE(said.find("read: 10007 | greyed | text: Carbon dioxide"), std::string::npos) << said;
  EXPECT_NE(said.find("greyed: choose 10007 Nitrogen"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 130 | greyed | text: Carbon dioxide"), std::string::npos) << said;
}

// A new sample's gas is chosen freely; marked as holding entered data, its
// open window greys the choice at once.
TEST(GasAdsMeasuredGasEndToEnd, AnOpenWindowFollowsTheStatusAtOnce) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string said = RunScript(box,
                                     "family 300\ncommand 1293\nview 0\nread 10007\nview 1\ntab Sample Information\n"
                                     "check 1075 on\nview 0\nread 10007\nclose\nreply no\n",
                                     "new");
  const size_t on = said.find("check: 1075 on");
  ASSERT_NE(on, std::string::npos) << said;
  EXPECT_NE(said.substr(0, on).find("read: 10007 | enabled"), std::string::npos) << said;
  EXPECT_NE(said.substr(on).find("read: 10007 | greyed"), std::string::npos) << said;
}

}  // namespace

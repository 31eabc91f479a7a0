// Save As onto an existing sample of each family in the real program when
// the program may not write a file as large as the sample (a limit on file
// sizes, set on the program alone, with the signal such a write raises left
// at its default action, which would end the program). The save fails with
// one question that names the cause, the target keeps every byte, no
// temporary file stays beside it, and the program goes on to the next steps
// of the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SFamily {
  const char* name;
  int family;  // the family of File > New Sample
};

const SFamily kFamilies[] = {{"GasAdsorption", 300},   {"StaticChemisorption", 501}, {"FlowChemisorption", 901},
                             {"Porosimetry", 625},     {"ParticleSizing", 650},      {"Pycnometry", 1401}};

// The boxes a person saw at the step that starts with `prefix`, less a
// question the script answered.
std::vector<std::string> BoxesAt(const std::string& run, const std::string& prefix) {
  std::vector<std::string> boxes;
  bool in = false;
  size_t at = 0;
  while (at < run.size()) {
    size_t end = run.find('\n', at);
    if (end == std::string::npos) end = run.size();
    const std::string line = run.substr(at, end - at);
    at = end + 1;
    if (line.rfind("step: ", 0) == 0) in = line.rfind("step: " + prefix, 0) == 0;
    else if (in && (line.rfind("box: ", 0) == 0 || line.rfind("popup: ", 0) == 0)) boxes.push_back(line);
    else if (in && line.rfind("reply: ", 0) == 0 && !boxes.empty()) boxes.pop_back();
  }
  return boxes;
}

std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names) out[n] = Slurp(folder + "/" + n);
  return out;
}

class FamilySaveLimitEndToEnd : public ::testing::TestWithParam<SFamily> {};

TEST_P(FamilySaveLimitEndToEnd, SaveAsPastTheLimitSaysWhyKeepsTheTargetAndGoesOn) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP", target = data + "/target.SMP";
  const std::string f = std::to_string(GetParam().family);
  const std::string made = box.File("make.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family " + f + "\ncommand 1293\nsaveas " + first + "\nsaveas " + target +
                                                "\ncommand 1003\nclose\n",
                                            made),
                                  120),
            0)
      << Slurp(made) << Slurp(made + ".err");
  const size_t size = std::min(Slurp(first).size(), Slurp(target).size());
  ASSERT_GT(size, 0u) << Slurp(made);

  // Below the sample's size: the new content beside the target cannot be
  // completed. The steps after the save still run.
  const auto before = FolderBytes(data);
  const std::string out = box.File("limited.out");
  const std::string script = "open " + first + "\nreply yes\nsaveas " + target + "\nwindow\ncommand 1003\nclose\n";
  const int code = CProgramSandbox::Wait(box.Start(script, out, size - 1), 120);
  const std::string run = Slurp(out);
  ASSERT_EQ(code, 0) << "the program ended (128 + signal)\n" << run << Slurp(out + ".err");
  EXPECT_NE(run.find("step: close"), std::string::npos) << run;

  const std::vector<std::string> said = BoxesAt(run, "saveas ");
  ASSERT_EQ(said.size(), 1u) << run;
  EXPECT_NE(said[0].find("too large for the limit on file sizes"), std::string::npos) << run;
  EXPECT_NE(said[0].find("Try again?"), std::string::npos) << said[0];
  EXPECT_EQ(said[0].find("Access to"), std::string::npos) << "not a refused access: " << said[0];
  EXPECT_TRUE(BoxesAt(run, "window").empty()) << run;

  const auto after = FolderBytes(data);
  for (const auto& [name, bytes] : after) {
    EXPECT_EQ(name.find(".zadnew-"), std::string::npos) << "a temporary file stayed: " << name;
    EXPECT_TRUE(before.count(name)) << "a new file: " << name;
  }
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilySaveLimitEndToEnd, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<SFamily>& i) { return std::string(i.param.name); });

}  // namespace

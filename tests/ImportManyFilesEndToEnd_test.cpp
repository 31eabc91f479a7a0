// A thousand text isotherms chosen at once in File > Import's dialog, as a
// person opens their folder and selects every file: each becomes a sample.
// The names together are longer than the dialog's name field holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

TEST(ImportManyFilesEndToEnd, AThousandFilesSelectedAtOnceBecomeAThousandSamples) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string folder = box.File("isotherms");
  plat::MakeDirs(folder);
  constexpr int kFiles = 1000;
  for (int i = 0; i < kFiles; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/silica sample with a long name %04d.txt", i);
    plat::WriteFileAtomic(folder + name, "Relative pressure, Quantity adsorbed (cm3/g)\n0.05, " + std::to_string(40 + i % 7) +
                                             "\n0.10, 48\n0.20, 56\n0.30, 62\n");
  }
  const std::string out = box.File("import.out");
  // Ten seconds on an idle machine; a loaded one gets the time it needs.
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer type *.TXT all " + folder + "\ncommand 1017\nclose\n", out), 600), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_NE(said.find("dialog: selected 1000 files"), std::string::npos) << said;
  EXPECT_EQ(said.find("dialog: refused"), std::string::npos) << said;
  int samples = 0;
  for (const auto& e : std::filesystem::directory_iterator(box.Data()))
    if (e.path().extension() == ".SMP" && e.path().filename().string().rfind("silica sample with a long name ", 0) == 0)
      ++samples;
  EXPECT_EQ(samples, kFiles) << said.substr(0, 4000);
}

}  // namespace

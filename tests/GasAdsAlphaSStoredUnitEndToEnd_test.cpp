// The alpha-s options of a sample in the real program, shown in mmol/g:
// beside the reference amount at 0.4 (typed in the unit shown) the window
// says in which unit the reference files keep it, and the reference table's
// heading names the unit its amounts are typed in, cm³/g STP, whatever unit
// is shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

TEST(GasAdsAlphaSStoredUnitEndToEnd, TheAmountAndTheTableNameTheUnitTheFileKeeps) {
  CProgramSandbox box;
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) box.SetLocale("de_DE.UTF-8");
  plat::MakeDirs(box.Data());
  const std::string source = box.File("silica.txt");
  plat::WriteFileAtomic(source, "Relative pressure, Quantity adsorbed (mmol/g)\n0.1, 2\n0.3, 3\n0.5, 4\n0.95, 6\n");
  const std::string out = box.File("run.out");
  const std::string script = "answer \"" + source + "\"\ncommand 1017\nopen " + box.Data() +
                             "/silica.SMP\nview 1\ntab Report Options\nchoose 1221 Alpha-s Report\npress 1220\n"
                             "read 111\nread 28600\nread 100\npress 2\nclose\nreply no\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  // The field takes the unit shown; the file keeps cm³/g STP, and says so.
  EXPECT_NE(said.find("read: 111 | enabled | text: mmol/g"), std::string::npos) << said;
  const size_t note = said.find("read: 28600 | ");
  ASSERT_NE(note, std::string::npos) << said;
  const std::string noteLine = said.substr(note, said.find('\n', note) - note);
  EXPECT_NE(noteLine.find(".ALS"), std::string::npos) << noteLine;
  EXPECT_NE(noteLine.find("cm³/g STP"), std::string::npos) << noteLine;
  // The reference table: its amounts are cm³/g STP, as its heading says.
  const size_t table = said.find("read: 100 | ");
  ASSERT_NE(table, std::string::npos) << said;
  const std::string tableLine = said.substr(table, said.find('\n', table) - table);
  EXPECT_NE(tableLine.find("headings:"), std::string::npos) << tableLine;
  EXPECT_NE(tableLine.find("Alpha-s or cm³/g STP"), std::string::npos) << tableLine;
}

}  // namespace

// The options password in the real program: restricting the options sets it
// (only its salted digest is kept), lifting the restriction asks for it, a
// wrong entry is refused and leaves the options restricted, the right one
// lifts them; a password stored empty opens with the empty entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class OptionsPasswordEndToEnd : public ::testing::Test {
 protected:
  std::string Run(const std::string& script) {
    const std::string out = box.File("run.out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    for (const char* bad : {"no control", "greyed:", "no dialog"}) EXPECT_FALSE(Has(said, bad)) << said;
    return said;
  }
  CProgramSandbox box;
};

// The menu commands of the options' presentation.
constexpr const char* kRestrict = "command 1093\n";
constexpr const char* kStandard = "command 1094\n";
// The password field of both password forms, and the set form's second one.
constexpr const char* kField = "1021";
constexpr const char* kConfirm = "27010";

}  // namespace

TEST_F(OptionsPasswordEndToEnd, RestrictingSetsThePasswordAndLiftingAsksForIt) {
  std::string output =
      Run(std::string(kRestrict) + "type " + kField + " Secret 9\ntype " + kConfirm + " Secret 9\npress 1\nclose\n");
  std::string ini = Slurp(box.Ini());
  EXPECT_TRUE(Has(ini, "RestrictUser=1")) << output << ini;
  EXPECT_TRUE(Has(ini, "OptionPresentationPassword=")) << ini;
  EXPECT_FALSE(Has(ini, "Secret 9")) << "the password is kept as a digest only\n" << ini;

  // A wrong password is said, and Cancel leaves the options restricted.
  output = Run(std::string(kStandard) + "type " + kField + " secret 9\npress 1\npress 2\nclose\n");
  EXPECT_TRUE(Has(output, "box: " + zadtest::Text(1980))) << output;
  EXPECT_TRUE(Has(Slurp(box.Ini()), "RestrictUser=1")) << output << Slurp(box.Ini());

  output = Run(std::string(kStandard) + "type " + kField + " Secret 9\npress 1\nclose\n");
  EXPECT_FALSE(Has(output, "box:")) << output;
  EXPECT_TRUE(Has(Slurp(box.Ini()), "RestrictUser=0")) << output << Slurp(box.Ini());

  // The lock and the unlock are in the event log (the audit trail), once
  // each: the refused unlock is not.
  std::vector<std::string> changes;
  for (const std::string& m : box.LogMessages())
    if (m == zadtest::Text(27412) || m == zadtest::Text(27413)) changes.push_back(m);
  EXPECT_EQ(changes, (std::vector<std::string>{zadtest::Text(27412), zadtest::Text(27413)}));
}

TEST_F(OptionsPasswordEndToEnd, APasswordStoredEmptyOpensWithTheEmptyEntry) {
  plat::WriteFileAtomic(box.Ini(), "[private]\nRestrictUser=1\nOptionPresentationPassword=\n");
  std::string output = Run(std::string(kStandard) + "type " + kField + " anything\npress 1\npress 2\nclose\n");
  EXPECT_TRUE(Has(output, "box: " + zadtest::Text(1980))) << output;
  EXPECT_TRUE(Has(Slurp(box.Ini()), "RestrictUser=1")) << output << Slurp(box.Ini());
  output = Run(std::string(kStandard) + "press 1\nclose\n");
  EXPECT_FALSE(Has(output, "box:")) << output;
  EXPECT_TRUE(Has(Slurp(box.Ini()), "RestrictUser=0")) << output << Slurp(box.Ini());
}

// Setting the password asks for it twice: two entries that differ are
// refused with a word and set nothing (the options stay open); typed the
// same, the options are locked. Locked, the commands that change the
// program's set-up or a sample's data are greyed: Edit Default Sample, the
// Method Wizard and every family's import, with Import... and the units;
// lifted, they come back.
TEST_F(OptionsPasswordEndToEnd, ThePasswordIsTypedTwiceAndTheLockGreysTheSetUpCommands) {
  std::string output = Run(std::string(kRestrict) + "type " + kField + " Secret 9\ntype " + kConfirm +
                           " Secret 8\npress 1\npress 2\nclose\n");
  EXPECT_TRUE(Has(output, "box: " + zadtest::Text(27008))) << output;
  EXPECT_FALSE(Has(Slurp(box.Ini()), "RestrictUser=1")) << output << Slurp(box.Ini());
  EXPECT_FALSE(Has(Slurp(box.Ini()), "OptionPresentationPassword=")) << Slurp(box.Ini());

  output = Run(std::string(kRestrict) + "type " + kField + " Secret 9\ntype " + kConfirm + " Secret 9\npress 1\nclose\n");
  EXPECT_FALSE(Has(output, "box:")) << output;
  ASSERT_TRUE(Has(Slurp(box.Ini()), "RestrictUser=1")) << output << Slurp(box.Ini());

  const std::vector<std::string> locked = {"1033", "1310", "1017", "50000", "50001", "50040", "50041", "50042", "50043"};
  std::string tries;
  for (const std::string& id : locked) tries += "command " + id + "\n";
  const std::string out = box.File("locked.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(tries + "close\n", out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  for (const std::string& id : locked) EXPECT_TRUE(Has(said, "greyed: " + id + "\n")) << id << "\n" << said;
  EXPECT_FALSE(Has(said, "dialog:")) << said;

  // Lifted: the default samples and an import open again.
  output = Run(std::string(kStandard) + "type " + kField + " Secret 9\npress 1\nclose\n");
  ASSERT_TRUE(Has(Slurp(box.Ini()), "RestrictUser=0")) << output;
  const std::string open = box.File("open.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1033\nclose\nreply no\n", open), 180), 0) << Slurp(open);
  EXPECT_FALSE(Has(Slurp(open), "greyed: 1033")) << Slurp(open);
}

// The unit dialog in the real program: a choice clicked but not taken with OK
// is put back when the program closes with the dialog still open, so the
// settings file keeps what OK kept.
#include <gtest/gtest.h>

#include <string>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The settings file's line of the gas-pressure choice, or empty.
std::string PressureLine(const std::string& ini) {
  const std::string key = UnitSelection_GasPressure()->GetName().ToUtf8() + "=";
  size_t at = ini.find("\n" + key);
  if (at == std::string::npos) return std::string();
  ++at;
  return ini.substr(at, ini.find('\n', at) - at);
}

}  // namespace

TEST(UnitDialogAtCloseEndToEnd, ClosingWithTheDialogOpenKeepsWhatOKKept) {
  CProgramSandbox box;
  auto run = [&](const std::string& script) {
    const std::string out = box.File("run.out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    for (const char* bad : {"no control", "greyed:", "box:", "no dialog"}) EXPECT_FALSE(Has(said, bad)) << said;
    return said;
  };
  // Two gas-pressure units of the dialog's row.
  std::string output = run("command 1100\nunitdialog check 112 on\nunitdialog press 1\nclose\n");
  const std::string kept = PressureLine(Slurp(box.Ini()));
  ASSERT_FALSE(kept.empty()) << output << Slurp(box.Ini());

  output = run("command 1100\nunitdialog check 113 on\nclose\n");
  EXPECT_EQ(PressureLine(Slurp(box.Ini())), kept) << output << Slurp(box.Ini());

  // The same click taken with OK is stored: the click above did change the unit.
  output = run("command 1100\nunitdialog check 113 on\nunitdialog press 1\nclose\n");
  const std::string taken = PressureLine(Slurp(box.Ini()));
  EXPECT_FALSE(taken.empty()) << output;
  EXPECT_NE(taken, kept) << output;
}

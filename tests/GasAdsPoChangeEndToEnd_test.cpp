// A new Po typed on an imported isotherm of relative pressures, in the real
// program under de_DE (decimal comma): the relative pressures stay as the
// instrument gave them and the absolute pressures derived from them follow
// the new Po. The entered Po stands beside its pressure unit, and a Po
// typed and dropped with Cancel leaves nothing to save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Str.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class GasAdsPoChangeEndToEnd : public ::testing::Test {
 protected:
  std::string Run(const std::string& script, const std::string& name) {
    const std::string out = box.File(name + ".out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
    return said;
  }
  // Imported from relative pressures at the new sample's Po.
  std::string Import() {
    plat::MakeDirs(box.Data());
    const std::string source = box.File("silica.txt");
    plat::WriteFileAtomic(source, "Relative pressure, Quantity adsorbed (mmol/g)\n0.1, 2\n0.3, 3\n0.5, 4\n0.95, 6\n");
    Run("answer \"" + source + "\"\ncommand 1017\nclose\n", "import");
    return box.Data() + "/silica.SMP";
  }
  std::string Report(const std::string& sample, const std::string& name) {
    const std::string text = box.File(name + ".txt");
    Run("open " + sample + "\nclick 1428\nreporttext " + text + "\nclose\n", name);
    return Slurp(text);
  }
  CProgramSandbox box;
};

TEST_F(GasAdsPoChangeEndToEnd, ANewPoKeepsImportedRelativePressures) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = Import();
  const std::string set = Run("open " + sample + "\nview Isotherm Tabular Report\npress 121\nread 11742\ntype 11741 " +
                                  std::string(german ? "200,5" : "200.5") + "\npress 1\ncommand 1002\nclose\nreply no\n",
                              "po");
  // The entered Po is in kPa, and says so.
  EXPECT_NE(set.find("read: 11742 | enabled | text: kPa"), std::string::npos) << set;
  const std::string report = Report(sample, "after");
  // 0.95 stays 0.95; its absolute pressure is 0.95 x 200.5 kPa = 190.475 kPa.
  const std::string relative = german ? "0,950000000" : "0.950000000";
  const size_t at = report.find(relative);
  ASSERT_NE(at, std::string::npos) << report.substr(0, 3000);
  const std::string row = report.substr(at, report.find('\n', at) - at);
  EXPECT_NE(row.find(german ? "190,475" : "190.475"), std::string::npos) << row;
  EXPECT_NE(report.find(german ? "200,5000" : "200.5000"), std::string::npos) << report.substr(0, 3000);
}

TEST_F(GasAdsPoChangeEndToEnd, APoDroppedWithCancelLeavesNothingToSave) {
  const std::string sample = Import();
  const std::string said = Run("open " + sample + "\nview Isotherm Tabular Report\npress 121\ntype 11741 200\n"
                               "reply no\npress 2\nwindow\nclose\n",
                               "dropped");
  const size_t dropped = said.find("step: window");
  ASSERT_NE(dropped, std::string::npos) << said;
  EXPECT_NE(said.find("save: off", dropped), std::string::npos) << said.substr(dropped);
  // Nothing left unsaved: the close asks nothing.
  EXPECT_EQ(said.find("box: ", said.find("step: close")), std::string::npos) << said;
}

// The file states neither Po nor bath temperature: the user gives both on
// the sample's Analysis Conditions tab, and the points follow (the relative
// pressures as imported, the absolute ones from the new Po).
TEST_F(GasAdsPoChangeEndToEnd, TheConditionsTabSetsThePoAndTemperatureTheFileDoesNotState) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = Import();
  const std::string set = Run("open " + sample + "\nview 1\ntab Analysis Conditions\npress 11512\nread 11741\n" +
                                  "type 11741 " + std::string(german ? "200,5" : "200.5") + "\ntype 11745 " +
                                  std::string(german ? "87,3" : "87.3") + "\ncommand 1002\nclose\nreply no\n",
                              "conditions");
  EXPECT_NE(set.find("read: 11741 | enabled"), std::string::npos) << set;
  const std::string report = Report(sample, "reported");
  // 0.95 stays 0.95; its absolute pressure is 0.95 x 200.5 kPa = 190.475 kPa.
  const size_t at = report.find(german ? "0,950000000" : "0.950000000");
  ASSERT_NE(at, std::string::npos) << report.substr(0, 3000);
  const std::string row = report.substr(at, report.find('\n', at) - at);
  EXPECT_NE(row.find(german ? "190,475" : "190.475"), std::string::npos) << row;
  EXPECT_NE(report.find(german ? "87,300 K" : "87.300 K"), std::string::npos) << report.substr(0, 3000);
}

// The amounts a file states are data as measured: choosing another gas
// for a text-imported isotherm changes what is derived from the gas (its Po
// at the bath temperature, hence the absolute pressures), never the amounts.
TEST_F(GasAdsPoChangeEndToEnd, AnotherGasKeepsTheStatedAmounts) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = Import();
  const std::string set = Run("open " + sample + "\nview 1\ntab Analysis Conditions\nchoose 130 Carbon dioxide\n"
                                  "press 11512\ncheck 11713 on\ntype 11745 " +
                                  std::string(german ? "273,15" : "273.15") + "\ncommand 1002\nclose\nreply no\n",
                              "co2");
  EXPECT_NE(set.find("check: 11713 on"), std::string::npos) << set;
  const std::string report = Report(sample, "co2report");
  ASSERT_NE(report.find("CO2"), std::string::npos) << report.substr(0, 3000);
  // CO2's vapour pressure at 273.15 K is 3485 kPa (published 3.4851 MPa);
  // 0.1 of it is 348.5 kPa, and every amount stays as the file states it.
  const struct {
    const char* relative;
    const char* amount;
  } rows[] = {{"0,100000000", "2,00000"}, {"0,300000000", "3,00000"}, {"0,500000000", "4,00000"},
              {"0,950000000", "6,00000"}};
  for (const auto& r : rows) {
    std::string relative = r.relative, amount = r.amount;
    if (!german) relative[1] = '.', amount[1] = '.';
    const size_t at = report.find(relative);
    ASSERT_NE(at, std::string::npos) << report.substr(0, 3000);
    const std::string row = report.substr(at, report.find('\n', at) - at);
    EXPECT_NE(row.find(" " + amount), std::string::npos) << row;
  }
  EXPECT_NE(report.find(german ? "348,5" : "348.5"), std::string::npos) << report.substr(0, 3000);
  EXPECT_NE(report.find(german ? "3.485," : "3,485."), std::string::npos) << report.substr(0, 3000);
}

// The file states no Po: the gas chosen brings its own Po at the bath
// temperature (Po from the bath temperature is chosen on the data's Po
// page, and follows the 273.15 K typed there: CO2's published 3485 kPa),
// the amounts stay; a Po the user typed stays, and the user is told so.
TEST_F(GasAdsPoChangeEndToEnd, AChosenGasBringsItsPoUnlessOneWasTyped) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = Import();
  const std::string chosen = Run("open " + sample + "\nview 1\ntab Analysis Conditions\nchoose 130 Carbon dioxide\n"
                                 "press 11512\nread 11713\ntype 11745 " + std::string(german ? "273,15" : "273.15") +
                                 "\ncommand 1002\nclose\nreply no\n",
                                 "chosen");
  // The non-ideality factor is CO2's, no longer nitrogen's 0.0000620.
  const std::string factor = Run("open " + sample + "\nview Isotherm Tabular Report\nread 118\nclose\n", "factor");
  EXPECT_NE(factor.find("read: 118 | enabled"), std::string::npos) << factor;
  EXPECT_EQ(factor.find(german ? "0,0000620" : "0.0000620"), std::string::npos) << factor;
  EXPECT_EQ(chosen.find("box: "), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("read: 11713 | enabled | on"), std::string::npos) << chosen;
  const std::string report = Report(sample, "chosenreport");
  ASSERT_NE(report.find("CO2"), std::string::npos) << report.substr(0, 3000);
  EXPECT_NE(report.find(german ? "3.485," : "3,485."), std::string::npos) << report.substr(0, 3000);
  const size_t at = report.find(german ? "0,950000000" : "0.950000000");
  ASSERT_NE(at, std::string::npos) << report.substr(0, 3000);
  const std::string row = report.substr(at, report.find('\n', at) - at);
  // 0.95 x 3485 kPa = 3311 kPa, and the 6 mmol/g the file states.
  EXPECT_NE(row.find(german ? "3.310,8" : "3,310.8"), std::string::npos) << row;
  EXPECT_NE(row.find(german ? " 6,00000" : " 6.00000"), std::string::npos) << row;
}

TEST_F(GasAdsPoChangeEndToEnd, ATypedPoIsKeptForAChosenGas) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string other = Import();
  const std::string typed = Run("open " + other + "\nview 1\ntab Analysis Conditions\npress 11512\ntype 11741 " +
                                    std::string(german ? "200,5" : "200.5") +
                                    "\ncommand 1002\nclose\nreply no\n",
                                "typed");
  const std::string changed = Run("open " + other + "\nview 1\ntab Analysis Conditions\nchoose 130 Carbon dioxide\n"
                                  "command 1002\nclose\nreply no\n",
                                  "changed");
  EXPECT_NE(changed.find("is kept for the new gas"), std::string::npos) << typed << changed;
  EXPECT_NE(changed.find(german ? "200,5000 kPa" : "200.5000 kPa"), std::string::npos) << changed;
  const std::string kept = Report(other, "typedreport");
  ASSERT_NE(kept.find("CO2"), std::string::npos) << kept.substr(0, 3000);
  const size_t high = kept.find(german ? "0,950000000" : "0.950000000");
  ASSERT_NE(high, std::string::npos) << kept.substr(0, 3000);
  const std::string keptRow = kept.substr(high, kept.find('\n', high) - high);
  // 0.95 x 200.5 kPa = 190.475 kPa, 6 mmol/g as stated.
  EXPECT_NE(keptRow.find(german ? "190,475" : "190.475"), std::string::npos) << keptRow;
  EXPECT_NE(keptRow.find(german ? " 6,00000" : " 6.00000"), std::string::npos) << keptRow;
}

}  // namespace

// The same road, read in the isotherm editor's live results: CO2 at 273.15
// K has no liquid density in the adsorptive's table, so the total pore
// volumes there are none, and say why, instead of 0 cm³/g; nitrogen at the
// file's 77.35 K gives its volume, 6 mmol/g at 0.95: 6 x 22.414 cm³ STP/mmol
// x 0.00155 (the factor the reduction uses) = 0.208450 cm³/g by hand.
TEST_F(GasAdsPoChangeEndToEnd, TheLivePoreVolumeOfAGasWithoutLiquidIsNotAvailable) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = Import();
  const std::string none = CStr(26603u).ToUtf8();
  const auto live = [&](const std::string& name) {
    const std::string text = box.File(name + ".txt");
    const std::string said =
        Run("open " + sample + "\nview Isotherm Tabular Report\ninteractivetext " + text + "\nclose\nreply no\n", name);
    return Slurp(text) + "\n" + said;
  };
  const std::string volumeLabel = CStr(6182u).ToUtf8();
  const std::string nitrogen = live("nitrogen");
  const size_t row = nitrogen.find(volumeLabel);
  ASSERT_NE(row, std::string::npos) << nitrogen;
  EXPECT_EQ(nitrogen.find(none), std::string::npos) << nitrogen;
  std::string number = nitrogen.substr(row + volumeLabel.size(), 40);
  for (char& ch : number) if (ch == ',') ch = '.';
  EXPECT_NEAR(std::strtod(number.c_str(), nullptr), 0.208450, 0.00001) << nitrogen;

  Run("open " + sample + "\nview 1\ntab Analysis Conditions\nchoose 130 Carbon dioxide\npress 11512\ncheck 11713 on\n"
      "type 11745 " + std::string(german ? "273,15" : "273.15") + "\ncommand 1002\nclose\nreply no\n",
      "co2");
  const std::string co2 = live("co2live");
  ASSERT_NE(co2.find(volumeLabel), std::string::npos) << co2;
  EXPECT_NE(co2.find(none), std::string::npos) << co2;
  EXPECT_EQ(co2.find(german ? "0,000000 cm" : "0.000000 cm"), std::string::npos) << co2;
}

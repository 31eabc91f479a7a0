// Gas-adsorption quantities in the real program shown as what they are, in
// the unit chosen and with the number the reduction uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/reports/TemkinReportType.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/GasAdsReportRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::gasads::NumberAfter;

namespace {

// The settings line that chooses a unit of a selection, as the unit dialog
// writes it.
std::string UnitChoice(const std::shared_ptr<CUnitSelection>& selection, int32_t id) {
  const int32_t before = selection->GetCurrent();
  selection->Select(id);
  const std::string line = selection->GetName().ToUtf8() + "=" + selection->GetChoiceLabel().ToUtf8() + "\n";
  selection->Select(before);
  return line;
}

class GasAdsQuantityLabelsEndToEnd : public ::testing::Test, protected zadtest::gasads::CGasAdsReportRoad {};

// Temkin's V = (RT/E) ln(K P) makes K a reciprocal pressure: per kPa it is
// 7.50062 times what it is per mmHg. The MCM-41 isotherm's 41 points, fitted
// with numpy's least squares of V on ln P, on the published quantities
// (the error of K from those of the slope and intercept and their
// covariance, so the same in either unit):
//   K = 31.9479 ± 27.1290 1/kPa = 4.25937 ± 3.61691 1/mmHg.
// (The file holds no compressibility data of its own: the gas's, taken on
// opening, leave its imported quantities as they are.)
TEST_F(GasAdsQuantityLabelsEndToEnd, TemkinKIsAReciprocalPressureInEveryUnit) {
  const std::string sample = SamplePath("mcm41.SMP");
  ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(box.Data(), sample, "MCM-41", "MCM-41_N2_77.355.csv",
                                                   [](CGasAdsReportOpt& o) {
                                                     return o.SelectReport(CTemkinReportType::kListId);
                                                   }));
  const struct {
    int32_t unit;
    const char* label;
    double k, error;
  } cases[] = {{32, "1/kPa", 31.9479, 27.1290}, {34, "1/mmHg", 4.25937, 3.61691}};
  const std::string kLabel = CStr(static_cast<unsigned>(CTemkinReportType::IDS_K)).ToUtf8();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    plat::WriteFileAtomic(box.Ini(), "[private]\n" + UnitChoice(UnitSelection_GasPressure(), c.unit));
    zadtest::gasads::SReportRead r;
    ASSERT_NO_FATAL_FAILURE(Report(sample, std::string("temkin") + std::to_string(c.unit), r));
    const size_t at = r.screen.find(kLabel);
    ASSERT_NE(at, std::string::npos) << r.screen;
    const std::string row = r.screen.substr(at, r.screen.find('\n', at) - at);
    EXPECT_NEAR(NumberAfter(row, kLabel), c.k, 2e-4 * c.k) << row;
    EXPECT_NEAR(NumberAfter(row, "±"), c.error, 2e-4 * c.error) << row;
    EXPECT_NE(row.find(std::string(" ") + c.label), std::string::npos) << row;
    // The PDF and the spreadsheet say the same.
    EXPECT_NE(r.pdfText.find(c.label), std::string::npos);
    EXPECT_NE(r.cells.find(c.label), std::string::npos) << r.cells.substr(0, 1500);
  }
}

// The density conversion factor (liquid molar volume over 22414 cm³/mol)
// that the gas page shows is the one every pore volume is reduced with:
// with the correction from the compressibility data, nitrogen's saturated
// liquid at the 77.3 K bath (28783.8 mol/m³, between 77.0 and 77.355 K of
// the shared saturation table) gives 1e6 / 28783.8 / 22414 = 0.0015500, on
// the gas page (greyed, as it is not typed) as on the BJH report.
TEST_F(GasAdsQuantityLabelsEndToEnd, TheDensityFactorShownIsTheOneUsed) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = SamplePath("mcm41.SMP");
  ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(box.Data(), sample, "MCM-41", "MCM-41_N2_77.355.csv",
                                                   [](CGasAdsReportOpt& o) { return o.SelectReport(120); }));
  const std::string out = box.File("gas.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 1\ntab Analysis Conditions\npress 12672\n"
                                            "read 150\nread 105\nclose\nreply no\n",
                                            out)),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  // The correction from the compressibility data is on (a text isotherm
  // states no gas, so the gas page stays open to be set).
  const size_t check = said.find("read: 150 | ");
  ASSERT_NE(check, std::string::npos) << said;
  ASSERT_NE(said.substr(check, said.find('\n', check) - check).find("| on"), std::string::npos) << said;
  const std::string factor = german ? "0,0015500" : "0.0015500";
  EXPECT_NE(said.find("read: 105 | greyed | text: " + factor), std::string::npos) << said;
  zadtest::gasads::SReportRead r;
  ASSERT_NO_FATAL_FAILURE(Report(sample, "bjh", r, false));
  EXPECT_NE(r.screen.find(factor), std::string::npos) << r.screen.substr(0, 3000);
}

}  // namespace

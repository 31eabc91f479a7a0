// A report made from a sample's window in the real program reports the
// settings that window shows, saved or not: the Horvath-Kawazoe geometry
// chosen and the Dubinin-Astakhov exponent typed (with a decimal comma under
// de_DE) on their interactive editors are in the report made by the Report
// button before any save, and the file on disk keeps what was saved.
#include <gtest/gtest.h>

#include <string>

#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/HKReportType.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/GasAdsReportRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class GasAdsReportFromWindowEndToEnd : public ::testing::Test, protected zadtest::gasads::CGasAdsReportRoad {
 protected:
  // The Takeda carbon with the HK (slit, as written) and Dubinin reports.
  std::string Carbon() {
    const std::string sample = SamplePath("carbon.SMP");
    EXPECT_TRUE(zadtest::gasads::WriteIsothermSample(box.Data(), sample, "Takeda 5A", "Takeda5A_N2_77.355.csv",
                                                     [](CGasAdsReportOpt& o) {
                                                       o.SelectReport(CHKReportType::kListId);
                                                       o.SelectReport(CDubininReportType::kListId);
                                                       return true;
                                                     }));
    return sample;
  }
  // The report of the Report button after steps on the open window.
  std::string ReportAfter(const std::string& sample, const std::string& steps, const std::string& name) {
    const std::string out = box.File(name + ".out"), shown = box.File(name + ".txt");
    const std::string script = "open " + sample + "\n" + steps + "click 1428\nreporttext " + shown + "\nclose\nreply no\n";
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    EXPECT_EQ(Slurp(out).find("greyed"), std::string::npos) << Slurp(out);
    return Slurp(shown);
  }
};

bool Has(const std::string& text, unsigned id) { return text.find(CStr(id).ToUtf8()) != std::string::npos; }

TEST_F(GasAdsReportFromWindowEndToEnd, InteractiveSettingsNotYetSavedAreReported) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string sample = Carbon();
  const std::string exponent = german ? "2,5" : "2.5";
  const std::string report = ReportAfter(sample,
                                         "view Horvath-Kawazoe Differential Pore Volume Report\npress 11222\n"
                                         "view Dubinin-Astakhov\ncheck 11444 off\ntype 11445 " + exponent + "\n",
                                         "edited");
  ASSERT_FALSE(report.empty());
  // The geometry the window shows, not the one saved.
  EXPECT_TRUE(Has(report, 5887)) << report.substr(0, 4000);
  EXPECT_FALSE(Has(report, 5886)) << report.substr(0, 4000);
  // The exponent typed, not searched for: 2.5 as the report writes it.
  const std::string label = CStr(5730u).ToUtf8();
  const size_t at = report.find(label);
  ASSERT_NE(at, std::string::npos) << report;
  const std::string shown = report.substr(at + label.size(), 30);
  EXPECT_NE(shown.find(german ? "2,5000" : "2.5000"), std::string::npos) << shown;

  // Dropped at the close, the edits are not in the file: its report is slit.
  const std::string saved = ReportAfter(sample, "", "saved");
  EXPECT_TRUE(Has(saved, 5886)) << saved.substr(0, 4000);
  EXPECT_FALSE(Has(saved, 5887));
}

}  // namespace

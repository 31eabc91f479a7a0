// A report made from a sample's window in the real program reports the
// settings that window shows, saved or not: the Horvath-Kawazoe geometry
// chosen and the Dubinin-Astakhov exponent typed (with a decimal comma under
// de_DE) on their interactive editors are in the report made by the Report
// button before any save, and the file on disk keeps what was saved.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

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

// Two samples: the silica reported, the NaY chosen as its overlay file.
class GasAdsOverlaysFromWindowEndToEnd : public GasAdsReportFromWindowEndToEnd {
 protected:
  void SetUp() override {
    main = SamplePath("main.SMP");
    other = SamplePath("other.SMP");
    for (const auto& [path, text, file] : {std::tuple{main, "Main silica", "SiO2_N2_77.355.csv"},
                                           std::tuple{other, "Other NaY", "NaY_N2_77.355.csv"}})
      ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(box.Data(), path, text, file,
                                                       [](CGasAdsReportOpt& o) { return o.SelectReport(102); }));
  }
  std::string Run(const std::string& steps, const std::string& name) {
    const std::string out = box.File(name + ".out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start("open " + main + "\n" + steps + "close\nreply no\n", out)), 0)
        << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
    return said;
  }
  std::string ChooseOverlay() { return "view 1\ntab Report Options\nanswer \"" + other + "\"\npress 1217\n"; }
  std::string main, other;
};

// The overlay ticked on the isotherm report's options and reported before
// any save: the isotherm plots carry the other sample's curve.
TEST_F(GasAdsOverlaysFromWindowEndToEnd, OverlaySamplesTickedIsReportedBeforeTheSave) {
  const std::string shown = box.File("overlaid.txt");
  Run(ChooseOverlay() + "choose 1221 Isotherm Tabular Report\npress 1220\ncheck 11202 on\npress 1\nclick 1428\n"
          "reporttext " + shown + "\n",
      "overlaid");
  const std::string report = Slurp(shown);
  const size_t plot = report.find("Isotherm Linear Plot");
  ASSERT_NE(plot, std::string::npos) << report;
  EXPECT_NE(report.find("other : Other NaY", plot), std::string::npos) << report.substr(plot, 3000);
}

// Show Overlays on the isotherm editor's graph hides the overlay's curves
// and draws them again (67 adsorption and 36 desorption points of the NaY).
TEST_F(GasAdsOverlaysFromWindowEndToEnd, ShowOverlaysHidesAndDrawsTheOverlaysCurves) {
  const std::string said = Run(ChooseOverlay() + "view Isotherm Tabular Report\ngraphcurves\ngraphmenu Show Overlays\n"
                                                 "graphcurves\ngraphmenu Show Overlays\ngraphcurves\n",
                               "toggled");
  const size_t off = said.find("graphmenu: Show Overlays");
  ASSERT_NE(off, std::string::npos) << said;
  const size_t on = said.find("graphmenu: Show Overlays", off + 1);
  ASSERT_NE(on, std::string::npos) << said;
  EXPECT_LT(said.find("graphcurves: 4"), off) << said;
  const std::string hidden = said.substr(off, on - off), shown = said.substr(on);
  EXPECT_NE(hidden.find("graphcurves: 2"), std::string::npos) << hidden;
  EXPECT_EQ(hidden.find("Other NaY"), std::string::npos) << hidden;
  EXPECT_NE(shown.find("curve: other: Other NaY : Adsorption | points: 67"), std::string::npos) << shown;
  EXPECT_NE(shown.find("curve: other: Other NaY : Desorption | points: 36"), std::string::npos) << shown;
  EXPECT_NE(shown.find("graphcurves: 4"), std::string::npos) << shown;
}

// Overlay files chosen from the isotherm editor's graph are drawn at once.
TEST_F(GasAdsOverlaysFromWindowEndToEnd, OverlayFilesChosenOnTheEditorAreDrawnAtOnce) {
  const std::string said = Run("view Isotherm Tabular Report\ngraphcurves\nanswer \"" + other +
                                   "\"\ngraphmenu Overlay Files...\ngraphcurves\n",
                               "chosen");
  const size_t chosen = said.find("graphmenu: Overlay Files...");
  ASSERT_NE(chosen, std::string::npos) << said;
  EXPECT_NE(said.substr(0, chosen).find("graphcurves: 2"), std::string::npos) << said;
  const std::string after = said.substr(chosen);
  EXPECT_NE(after.find("curve: other: Other NaY : Adsorption | points: 67"), std::string::npos) << after;
  EXPECT_NE(after.find("graphcurves: 4"), std::string::npos) << after;
}

// Show Overlays turned off is kept with the sample: opened again, the
// isotherm editor draws the sample's own two curves, and turned on again it
// draws the overlay's too.
TEST_F(GasAdsOverlaysFromWindowEndToEnd, ShowOverlaysTurnedOffIsKeptWithTheSample) {
  const std::string off = Run(ChooseOverlay() + "view Isotherm Tabular Report\ngraphmenu Show Overlays\ngraphcurves\n",
                              "off");
  ASSERT_NE(off.find("graphcurves: 2"), std::string::npos) << off;
  const std::string again = Run("view Isotherm Tabular Report\ngraphcurves\ngraphmenu Show Overlays\n", "again");
  const size_t shown = again.find("graphcurves: ");
  ASSERT_NE(shown, std::string::npos) << again;
  EXPECT_EQ(again.substr(shown, 14), "graphcurves: 2") << again;
  EXPECT_EQ(again.find("Other NaY"), std::string::npos) << again;
  const std::string on = Run("view Isotherm Tabular Report\ngraphcurves\n", "on");
  EXPECT_NE(on.find("graphcurves: 4"), std::string::npos) << on;
  EXPECT_NE(on.find("curve: other: Other NaY : Adsorption | points: 67"), std::string::npos) << on;
}

}  // namespace

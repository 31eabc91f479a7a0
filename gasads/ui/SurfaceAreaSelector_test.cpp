#include "gasads/ui/SurfaceAreaSelector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gasads/GasAdsSampleSource.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "gasads/reports/LangmuirReportType.h"
#include "reports/framework/ReportListBase.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using S = SurfaceAreaSelector;

namespace {

constexpr double kDensityConversion = 0.0015468;

// The MCM-41 isotherm of the shared data, as the program imports it.
std::string McmIsotherm() {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) text += line + "\n";
  return text;
}

std::vector<std::pair<double, double>> Rows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::pair<double, double>> rows;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) break;
    rows.emplace_back(std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1)));
  }
  return rows;
}

class SurfaceAreaSelectorTest : public gasspctest::CSampleFolder {
 protected:
  void SetUp() override {
    gasspctest::CSampleFolder::SetUp();
    plat::EnsureGuiApplication();
  }
};

// The MCM-41 sample with its BET area: the BET choice is preselected over
// the Langmuir one, and OK writes one line per adsorption point with
// t = q c 10⁴ / S.
TEST_F(SurfaceAreaSelectorTest, McmFortyOneThicknessWithTheBETArea) {
  const std::string text = McmIsotherm();
  auto sample = Make("mcm41.SMP", text.c_str());
  ASSERT_TRUE(sample);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  const uint16_t adsorption = data->GetAdsorptionPointCount();
  ASSERT_GT(adsorption, 10);
  const double bet = S::ComputeBETArea(*sample);
  EXPECT_NEAR(bet, 359, 5);
  // The document's own Langmuir report is not the one computed: its results
  // and messages stay as they were.
  CGasAdsSampleSource source(*sample);
  auto* own = dynamic_cast<CLangmuirReportType*>(source.GetReportList()->FindById(CLangmuirReportType::kListId));
  ASSERT_NE(own, nullptr);
  const bool validBefore = own->IsResultsValid();
  const size_t messagesBefore = own->GetMessages().size();
  const double langmuir = S::ComputeLangmuirArea(*sample);
  EXPECT_GT(langmuir, bet) << "a mesoporous isotherm's Langmuir area lies above its BET area";
  EXPECT_EQ(own->IsResultsValid(), validBefore);
  EXPECT_FALSE(validBefore);
  EXPECT_EQ(own->GetMessages().size(), messagesBefore);

  const std::string target = dir.File("mcm41.THK");
  UiHarness ui;
  bool ran = false;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ran = true;
    EXPECT_EQ(ui.Check(dlg, S::IDC_BET), plat::BST_CHECKED);
    EXPECT_EQ(ui.IsEnabled(dlg, S::IDC_LANGMUIR), langmuir > 0);
    EXPECT_EQ(ui.Text(dlg, S::IDC_LANGMUIR_AREA), langmuir > 0 ? SurfaceAreaFmt().Format(langmuir).Std() : u"--");
    EXPECT_FALSE(ui.IsEnabled(dlg, S::IDC_LANGMUIR_AREA)) << "only the chosen row is enabled";
    EXPECT_EQ(ui.Text(dlg, S::IDC_BET_AREA), SurfaceAreaFmt().Format(bet).Std());
    EXPECT_TRUE(ui.IsEnabled(dlg, S::IDC_BET_AREA));
    EXPECT_FALSE(ui.IsEnabled(dlg, S::IDC_ENTERED_AREA));
    if (const char* keep = std::getenv("ZAD_THK_PICTURE")) ui.Grab(dlg, keep);
    ui.Click(dlg, plat::IDOK);
  });
  SurfaceAreaSelector dlg(nullptr, *sample, CFileSpec::FromNative(target));
  EXPECT_TRUE(dlg.RunModal());
  ASSERT_TRUE(ran);

  const auto rows = Rows(target);
  ASSERT_EQ(rows.size(), adsorption) << "adsorption rows only";
  const double k = kDensityConversion * 10000 / bet;
  // The first row against the imported text (mmol/g -> cm³ STP/g).
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  const double p0 = std::stod(line.substr(0, line.find(',')));
  const double q0 = std::stod(line.substr(line.find(',') + 1)) * 22.414;
  EXPECT_NEAR(rows[0].first, p0, p0 * 1e-5);
  EXPECT_NEAR(rows[0].second, k * q0, k * q0 * 2e-3);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i].second, 0);
}

// The Langmuir choice writes the thickness over the Langmuir area.
TEST_F(SurfaceAreaSelectorTest, LangmuirChoiceUsesTheLangmuirArea) {
  const std::string text = McmIsotherm();
  auto sample = Make("mcm41.SMP", text.c_str());
  ASSERT_TRUE(sample);
  const double bet = S::ComputeBETArea(*sample), langmuir = S::ComputeLangmuirArea(*sample);
  ASSERT_GT(langmuir, 0);
  const std::string viaBet = dir.File("bet.THK"), viaLangmuir = dir.File("langmuir.THK");
  UiHarness ui;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.Click(dlg, plat::IDOK);
  });
  ASSERT_TRUE(SurfaceAreaSelector(nullptr, *sample, CFileSpec::FromNative(viaBet)).RunModal());
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.Click(dlg, S::IDC_LANGMUIR);
    EXPECT_EQ(ui.Check(dlg, S::IDC_LANGMUIR), plat::BST_CHECKED);
    EXPECT_EQ(ui.Check(dlg, S::IDC_BET), plat::BST_UNCHECKED);
    EXPECT_TRUE(ui.IsEnabled(dlg, S::IDC_LANGMUIR));
    EXPECT_TRUE(ui.IsEnabled(dlg, S::IDC_LANGMUIR_AREA));
    EXPECT_FALSE(ui.IsEnabled(dlg, S::IDC_BET_AREA));
    ui.Click(dlg, plat::IDOK);
  });
  ASSERT_TRUE(SurfaceAreaSelector(nullptr, *sample, CFileSpec::FromNative(viaLangmuir)).RunModal());
  const auto a = Rows(viaBet), b = Rows(viaLangmuir);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  // t is inversely proportional to the area.
  EXPECT_NEAR(b[0].second / a[0].second, bet / langmuir, 1e-4);
}

// An entered area when the sample has no BET result, and the worked value:
// S 10, c 0.0015468, q 100 -> 154.68.
TEST_F(SurfaceAreaSelectorTest, EnteredAreaWhenNoBETResult) {
  auto sample = Make("flat.SMP", "Relative pressure, Quantity adsorbed (cm3/g)\n0.5, 100\n");
  ASSERT_TRUE(sample);
  const std::string target = dir.File("flat.THK");
  UiHarness ui;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    EXPECT_EQ(ui.Check(dlg, S::IDC_ENTERED), plat::BST_CHECKED);
    EXPECT_FALSE(ui.IsEnabled(dlg, S::IDC_BET));
    EXPECT_FALSE(ui.IsEnabled(dlg, S::IDC_LANGMUIR));
    EXPECT_EQ(ui.Text(dlg, S::IDC_BET_AREA), u"--");
    EXPECT_EQ(ui.Text(dlg, S::IDC_LANGMUIR_AREA), u"--");
    EXPECT_TRUE(ui.IsEnabled(dlg, S::IDC_ENTERED_AREA));
    ui.ClearText(dlg, S::IDC_ENTERED_AREA);
    ui.Type(dlg, S::IDC_ENTERED_AREA, u"10");
    ui.Click(dlg, plat::IDOK);
  });
  SurfaceAreaSelector dlg(nullptr, *sample, CFileSpec::FromNative(target));
  EXPECT_FALSE(dlg.IsBETAvailable());
  EXPECT_DOUBLE_EQ(dlg.GetChosenArea(), 1.0) << "the entered area starts at its default";
  EXPECT_TRUE(dlg.RunModal());
  const auto rows = Rows(target);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0].first, 0.5, 1e-9);
  EXPECT_NEAR(rows[0].second, 154.68, 1e-3);
}

// A folder that refuses the file: the reason is shown, the dialog stays
// open (only Cancel closes it, not as accepted) and nothing is left there.
TEST_F(SurfaceAreaSelectorTest, UnwritableFolderIsReportedAndTheDialogStaysOpen) {
  auto sample = Make("a.SMP", gasspctest::kFourPoints);
  ASSERT_TRUE(sample);
  const std::string folder = dir.File("readonly");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  const std::string target = folder + "/a.THK";
  // The superuser writes into any folder: the target's place is then taken
  // by a folder, which no file can be renamed over.
  if (::geteuid() == 0) { ASSERT_EQ(plat::MakeDirs(target), 0); }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  std::vector<std::string> before;
  plat::ListDir(folder, before);

  UiHarness ui;
  CLogQuietScope quiet;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.ClearText(dlg, S::IDC_ENTERED_AREA);
    ui.Click(dlg, S::IDC_ENTERED);
    ui.Type(dlg, S::IDC_ENTERED_AREA, u"10");
    ui.Click(dlg, plat::IDOK);
    // Still open: the refusal was shown, and Cancel is what ends it.
    EXPECT_EQ(quiet.HeldBack().size(), 1u);
    ui.Click(dlg, plat::IDCANCEL);
  });
  SurfaceAreaSelector dlg(nullptr, *sample, CFileSpec::FromNative(target));
  EXPECT_FALSE(dlg.RunModal()) << "OK did not close it as accepted";
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find("a.THK"), std::string::npos);
  std::vector<std::string> after;
  plat::ListDir(folder, after);
  EXPECT_EQ(after, before) << "no temporary or partial file left";
  ::chmod(folder.c_str(), 0755);
}

// Save-as hands its own sample over: the installed writer exports that
// sample, whichever document is active.
TEST_F(SurfaceAreaSelectorTest, InstalledWriterExportsTheSampleHandedOver) {
  auto sample = Make("b.SMP", gasspctest::kFourPoints);
  ASSERT_TRUE(sample);
  InstallSurfaceAreaSelector();
  UiHarness ui;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    ui.Show(dlg);
    ui.Click(dlg, plat::IDOK);
  });
  EXPECT_TRUE(NGasAdsCurveExport::ExportToFile(*sample, CFileSpec::FromNative(dir.File("b.THK"))));
  NGasAdsCurveExport::SetThicknessWriter(nullptr);
  EXPECT_EQ(Rows(dir.File("b.THK")).size(), 3u);
}

}  // namespace

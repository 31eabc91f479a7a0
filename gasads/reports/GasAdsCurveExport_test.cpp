#include "gasads/reports/GasAdsCurveExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/testing/TestSupport.h"

namespace {

using namespace NGasAdsCurveExport;

// Adsorption points with a few desorption points after them: only the
// adsorption branch belongs in a thickness curve.
const char* kWithDesorption =
    "Relative pressure, Quantity adsorbed (cm3/g)\n"
    "0.05, 20\n0.1, 30\n0.2, 40\n0.3, 45\n0.5, 100\n0.3, 90\n0.1, 60\n";

class ThicknessExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    SetThicknessWriter(nullptr);
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CGasAdsSample> Sample(const char* isotherm, SampleStatus status = 1, double dcf = 0.0015468) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("s" + std::to_string(++made) + ".SMP"), HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    s->SetStatus(status);
    // Nitrogen's liquid-to-gas density ratio, entered rather than taken
    // from a compressibility table the test does not carry.
    CAdsorptiveDataSubset* gas = s->GetAdsorptive();
    EXPECT_TRUE(gas);
    if (gas) {
      gas->SetCompressibilityCorrection(true);
      gas->Data().densityConversionFactor = DDCF(dcf);
    }
    if (isotherm) {
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      std::istringstream in(isotherm);
      CLogQuietScope quiet;
      data->ImportTextIsotherm(in, nullptr);
    }
    return s;
  }
  std::vector<std::pair<double, double>> Lines(const std::string& name) {
    std::ifstream file(dir.File(name), std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    const std::string text(std::istreambuf_iterator<char>(file), {});
    std::istringstream in(text);
    std::vector<std::pair<double, double>> rows;
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.find('\t');
      EXPECT_NE(tab, std::string::npos) << line;
      if (tab == std::string::npos) break;
      EXPECT_EQ(line.find('\t', tab + 1), std::string::npos) << line;
      rows.emplace_back(std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1)));
    }
    return rows;
  }

  plat::testing::TempDir dir;
  int made = 0;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(ThicknessExportTest, WritesAdsorptionRowsAsPressureAndLiquidVolumeOverTheArea) {
  auto s = Sample(kWithDesorption);
  ASSERT_TRUE(WriteThicknessFile(*s, Spec("curve.thk"), 10));
  const auto rows = Lines("curve.thk");
  ASSERT_EQ(rows.size(), 5u) << "desorption rows are not written";
  // Nitrogen: 0.0015468 cm³ liquid per cm³ STP; 100 cm³/g over 10 m²/g.
  EXPECT_NEAR(rows[4].first, 0.5, 1e-9);
  EXPECT_NEAR(rows[4].second, 154.68, 0.01);
  EXPECT_NEAR(rows[0].first, 0.05, 1e-9);
  EXPECT_NEAR(rows[0].second, 30.936, 0.01);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i].first, rows[i - 1].first);
}

TEST_F(ThicknessExportTest, ExportByExtensionUsesTheBETAreaOrAnInstalledWriter) {
  auto s = Sample(kWithDesorption);
  const double bet = ComputeBETArea(*s);
  ASSERT_GT(bet, 0) << "the sample's report list has the BET report";
  ASSERT_TRUE(ExportToFile(*s, Spec("bet.THK")));
  const auto rows = Lines("bet.THK");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NEAR(rows[4].second, 0.0015468 * 10000 / bet * 100, 0.01);

  // A window layer that lets the user choose the area takes over.
  CGasAdsSample* seen = nullptr;
  SetThicknessWriter([&](CGasAdsSample& sample, const CFileSpec& path) {
    seen = &sample;
    return WriteThicknessFile(sample, path, 20);
  });
  ASSERT_TRUE(ExportToFile(*s, Spec("chosen.thk")));
  EXPECT_EQ(seen, s.get());
  EXPECT_NEAR(Lines("chosen.thk")[4].second, 77.34, 0.01);

  // An analysed sample linked to a degas port is still exportable.
  auto linked = Sample(kWithDesorption, 1 | 32);
  EXPECT_TRUE(WriteThicknessFile(*linked, Spec("linked.thk"), 10));
}

TEST_F(ThicknessExportTest, ExportsThatCannotSucceedAreShownAndLeaveNoFile) {
  const double nan = std::nan("");
  struct {
    const char* isotherm;
    SampleStatus status;
    double area;
    double dcf;
    std::string path;
  } cases[] = {
      {kWithDesorption, 8, 10, 0.0015468, "new.thk"},                  // not analysed
      {nullptr, 1, 10, 0.0015468, "empty.thk"},                        // no points
      {kWithDesorption, 1, 0, 0.0015468, "zero.thk"},                  // no area
      {kWithDesorption, 1, -5, 0.0015468, "negative.thk"},
      {kWithDesorption, 1, nan, 0.0015468, "nan.thk"},
      {kWithDesorption, 1, 10, 0, "nodcf.thk"},                        // no liquid density
      {kWithDesorption, 1, 10, 0.0015468, "missing-folder/curve.thk"},  // unwritable
  };
  for (const auto& c : cases) {
    auto s = Sample(c.isotherm, c.status, c.dcf);
    CLogQuietScope quiet;
    EXPECT_FALSE(WriteThicknessFile(*s, Spec(c.path), c.area)) << c.path;
    EXPECT_EQ(quiet.HeldBack().size(), 1u) << c.path;
    EXPECT_FALSE(std::ifstream(dir.File(c.path)).good()) << c.path;
  }
  // Without a BET result and without a window to ask for an area, the
  // export is refused rather than written over an invented area.
  auto s = Sample("Relative pressure, Quantity adsorbed (cm3/g)\n0.5, 40\n");
  EXPECT_EQ(ComputeBETArea(*s), 0);
  CLogQuietScope quiet;
  EXPECT_FALSE(ExportToFile(*s, Spec("one.THK")));
  EXPECT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_FALSE(std::ifstream(dir.File("one.THK")).good());
}

}  // namespace

// The alpha-s curve divides by the quantity at p/p0 0.4 read off the curve:
// between points it is interpolated, and where every point lies on one side
// of 0.4 the curve's nearest end stands for it, so the file is written.
TEST_F(ThicknessExportTest, AlphaSCurveTakesTheQuantityAt04FromTheCurveEvenOutsideThePoints) {
  struct {
    const char* isotherm;
    size_t rows;
    double reference;  // the quantity the second column is divided by
  } cases[] = {
      {"Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 20\n0.1, 30\n0.2, 40\n0.3, 45\n", 4, 45},
      {"Relative pressure, Quantity adsorbed (cm3/g)\n0.5, 50\n0.6, 60\n0.7, 70\n0.8, 80\n", 4, 50},
      {"Relative pressure, Quantity adsorbed (cm3/g)\n0.2, 10\n", 1, 10},
      {"Relative pressure, Quantity adsorbed (cm3/g)\n0.3, 30\n0.5, 50\n", 2, 0},  // between: interpolated
  };
  int n = 0;
  for (const auto& c : cases) {
    auto s = Sample(c.isotherm);
    const std::string name = "curve" + std::to_string(++n) + ".ALS";
    CLogQuietScope quiet;
    ASSERT_TRUE(WriteAlphaSFile(*s, Spec(name))) << name;
    EXPECT_TRUE(quiet.HeldBack().empty()) << name;
    const auto rows = Lines(name);
    ASSERT_EQ(rows.size(), c.rows) << name;
    if (c.reference > 0) {
      std::istringstream in(c.isotherm);
      std::string line;
      std::getline(in, line);
      for (size_t i = 0; i < rows.size() && std::getline(in, line); ++i)
        EXPECT_NEAR(rows[i].second, std::stod(line.substr(line.find(',') + 1)) / c.reference, 1e-3) << name << " " << i;
    } else {
      // Halfway between 30 and 50 at 0.4 on a straight line of two points.
      EXPECT_GT(rows[0].second, 0.5);
      EXPECT_LT(rows[0].second, 1);
      EXPECT_GT(rows[1].second, 1);
    }
  }
}

// A sample that could not be made whole (here: its file could not be made)
// holds no points worth a curve: a Save As as a curve says so instead of
// ending without a word.
TEST_F(ThicknessExportTest, ACurveOfASampleThatCouldNotBeReadIsRefusedWithItsReason) {
  std::unique_ptr<CGasAdsSample> s(
      static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("no-such-folder/s.SMP"), HRX_EDIT)));
  ASSERT_TRUE(s);
  ASSERT_FALSE(s->IsValid());
  for (const char* name : {"unread.ALS", "unread.THK"}) {
    ASSERT_TRUE(s->HasSubfileKindFor(Spec(name))) << name;
    CLogQuietScope quiet;
    EXPECT_FALSE(s->SaveSubfile(Spec(name))) << name;
    ASSERT_EQ(quiet.HeldBack().size(), 1u) << name;
    EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find("is not complete"), std::string::npos) << name;
    EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find(name), std::string::npos) << name;
    EXPECT_FALSE(std::ifstream(dir.File(name)).good()) << name;
  }
}

// The reference quantity at 0.4 that cannot serve is refused with the
// reason it cannot: a zero quantity, or one that is not a number (a point
// whose quantity is undefined), and nothing is written.
TEST_F(ThicknessExportTest, AnAlphaSCurveWithoutAUsableQuantityAt04SaysWhy) {
  const double nan = std::nan("");
  struct {
    std::vector<double> pressures, quantities;
    const char* reason;
  } cases[] = {
      {{0.2}, {0}, "is zero"},
      {{0.3, 0.5}, {0, 0}, "is zero"},
      {{0.2}, {nan}, "is not a number"},
      {{0.1, 0.3, 0.5, 0.6}, {10, nan, nan, nan}, "is not a number"},
  };
  int n = 0;
  for (const auto& c : cases) {
    auto s = Sample(nullptr);
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->SetIsothermPoints(true, c.pressures, c.quantities));
    const std::string name = "bad" + std::to_string(++n) + ".ALS";
    CLogQuietScope quiet;
    EXPECT_FALSE(WriteAlphaSFile(*s, Spec(name))) << name;
    ASSERT_EQ(quiet.HeldBack().size(), 1u) << name;
    const std::string said = quiet.HeldBack()[0].ToUtf8();
    EXPECT_NE(said.find(c.reason), std::string::npos) << name << ": " << said;
    EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_FALSE(std::ifstream(dir.File(name)).good()) << name;
  }
}

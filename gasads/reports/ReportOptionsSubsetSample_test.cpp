// The report options of a real gas-adsorption sample over the program's
// report list: what a user sees when a report type's record in the sample
// cannot be read.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/PressureTable.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/ReportOptionsSubsetTestSupport.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/reports/IsothermReport.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/testing/AdsFixtureCatalog.h"
#include "core/StreamUtil.h"
#include "documents/RawSubset.h"
#include "reports/framework/PlotData.h"
#include "platform/testing/TestSupport.h"

namespace {

class ReportOptionsSampleTest : public ::testing::Test {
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
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::vector<CStr> Shown() {
    std::vector<CStr> out;
    for (const SLogEntry& e : LogStartupQueue())
      if (!e.quiet) out.push_back(e.text);
    return out;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

}  // namespace

TEST_F(ReportOptionsSampleTest, ADamagedSummaryRecordIsNamedOnceWhenTheSampleOpensAndTheFileIsKept) {
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    options->SelectReport(100);
    options->SelectReport(102);
    auto* summary = dynamic_cast<CSummaryReportType*>(options->GetReportList()->FindById(100));
    ASSERT_NE(nullptr, summary);
    summary->SetItem(PF_BET_AREA, false);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    // The summary's settings as saved read back.
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(options->IsReportSelected(100));
    auto* summary = dynamic_cast<CSummaryReportType*>(options->GetReportList()->FindById(100));
    ASSERT_NE(nullptr, summary);
    EXPECT_FALSE(summary->IsItemOn(PF_BET_AREA));
    EXPECT_TRUE(summary->IsItemOn(PF_LANGMUIR_AREA));
    EXPECT_TRUE(Shown().empty());
  }
  {
    // The summary's record replaced by a few bytes it cannot read.
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->GetSubsetFile());
    doctest::CBlobRecord damaged(CSummaryReportType::kTypeId, "xx");
    ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(damaged));
    ASSERT_TRUE(s->GetSubsetFile()->Flush());
  }
  ResetLogFrontEndForTests();
  const std::string before = doctest::FileBytes(dir.File("s.SMP"));
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("s.SMP"), HRX_READER));
    ASSERT_TRUE(s);
    const std::vector<CStr> shown = Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(CStr(FormatFromStringId(CReportOptionsSubset::IDS_REPORT_RECORD_DAMAGED) % CStr(6169u).ToWide() %
                   Spec("s.SMP").GetDisplayPath().ToWide()),
              shown.front());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    EXPECT_FALSE(options->IsReportSelected(100));
  }
  EXPECT_EQ(before, doctest::FileBytes(dir.File("s.SMP")));
}

// A sample of the oldest layout: its report options select the BJH
// adsorption report, whose record asks for its summary values, and its
// summary record holds the output flag alone. Opened, eagerly or type by
// type, the summary shows the BJH adsorption items and not the desorption
// ones, although the summary's record is read before the BJH types' own.
TEST_F(ReportOptionsSampleTest, AnOldestSummaryRecordTakesTheSelectionOfTheSamplesOwnTypes) {
  NLegacyReportSelection::Clear();
  EFMDataID optionsId = 0;
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("old.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    optionsId = options->GetTypeId();
    auto* ad = dynamic_cast<CBJHBaseReportType*>(options->GetReportList()->FindById(106));
    auto* des = dynamic_cast<CBJHBaseReportType*>(options->GetReportList()->FindById(107));
    ASSERT_TRUE(ad && des);
    ad->reportFlags[kBJHSummary] = 1;
    des->reportFlags[kBJHSummary] = 0;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("old.SMP"), HRX_EDIT));
    ASSERT_TRUE(s && s->GetSubsetFile());
    // The options of that time: 4 ids (BJH adsorption twice, BET, summary).
    std::string opts = gasadsreporttest::Fixture("reportopts_v1.bin");
    ASSERT_EQ(0x69, opts[3]);
    ASSERT_EQ(0x69, opts[7]);
    opts[3] = opts[7] = 0x6a;
    std::string summary(1, '\x01');
    summary += std::string(80 * 2 + 8, '\0');  // the report titles
    summary += std::string("\x01\x00", 2);     // output flag
    CRawSubset oldOptions(optionsId);
    oldOptions.SetBytes(opts);
    CRawSubset oldSummary(CSummaryReportType::kTypeId);
    oldSummary.SetBytes(summary);
    ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(oldOptions));
    ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(oldSummary));
    ASSERT_TRUE(s->GetSubsetFile()->Flush());
  }
  for (bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand);
    CReportOptionsSubset::CReadTypesOnDemand road(onDemand);
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec("old.SMP"), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(static_cast<CGasAdsSample*>(s.get())->GetReportOptions());
    ASSERT_NE(nullptr, options);
    EXPECT_TRUE(options->IsReportSelected(106));
    auto* summary = dynamic_cast<CSummaryReportType*>(options->GetReportList()->FindById(100));
    ASSERT_NE(nullptr, summary);
    EXPECT_TRUE(summary->HoldsLegacyRecord());
    for (uint16_t n : {5, 10, 13}) EXPECT_TRUE(summary->IsItemOn(n)) << n;
    for (uint16_t n : {6, 11, 14, 20, 23}) EXPECT_FALSE(summary->IsItemOn(n)) << n;
    EXPECT_TRUE(summary->IsItemOn(0)) << "from the reset";
  }
  // The BJH static option is process-wide: back to off for other tests.
  CBJHAdReportType(static_cast<CCoordSubset*>(nullptr)).SetStaticOption(false);
  NLegacyReportSelection::Clear();
}

namespace {

// An isotherm report record of the given older version as the program of
// that time wrote it, carrying the weight from version 4 on.
std::string OlderIsothermRecord(uint8_t version, double weight) {
  std::ostringstream os;
  os.put(static_cast<char>(version));
  os << std::string(80 * 2 + 8, '\0');  // the report titles of those versions
  for (int i = 0; i < (version >= 4 ? 5 : 4); ++i) {
    CPlotData p;
    SStreamRef ref(&os);
    ::Serialize(ref, static_cast<CDataContainer&>(p));
  }
  for (int i = 0; i < (version >= 4 ? 3 : 2); ++i) zad::WriteLE<uint16_t>(os, i == 0 ? 1 : 0);
  zad::WriteLE<uint16_t>(os, 0);
  zad::WriteLE<double>(os, 0.0);
  for (int i = 0; i < 2; ++i) zad::WriteLE<uint16_t>(os, 1);
  for (int i = 0; i < (version >= 4 ? 6 : 5); ++i) zad::WriteLE<uint16_t>(os, 1);
  if (version >= 4) zad::WriteLE<double>(os, weight);
  if (version >= 5) zad::WriteLE<uint16_t>(os, 0);
  return os.str();
}

}  // namespace

// An older file kept the adsorbate's molecular weight in its isotherm report:
// opened, the sample's adsorptive takes it when the adsorptive itself was
// stored without a weight (before its version 11). An adsorptive that kept
// its own weight holds it whatever the isotherm record says; a record too
// old to carry one, and the current record, leave the adsorptive alone.
TEST_F(ReportOptionsSampleTest, AnOlderIsothermRecordsMolecularWeightFillsAnAdsorptiveStoredWithoutOne) {
  struct {
    int isothermVersion;   // 0: the record as this program writes it
    int adsorptiveVersion; // 0: the record as this program writes it
    double expected;
  } cases[] = {
      {4, 10, 39.948}, {5, 10, 39.948}, {5, 3, 39.948},  // filled: the adsorptive kept none
      {5, 11, 28.0134}, {4, 0, 30.5},                     // the adsorptive's own weight stands
      {3, 10, 28.01},  {0, 10, 28.01},  {0, 0, 30.5},     // no older weight to take
  };
  for (const auto& c : cases) {
    const std::string name =
        "v" + std::to_string(c.isothermVersion) + "-a" + std::to_string(c.adsorptiveVersion) + ".SMP";
    {
      std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec(name), HRX_EDIT));
      ASSERT_TRUE(s && s->IsValid());
      auto* sample = static_cast<CGasAdsSample*>(s.get());
      sample->GetAdsorptive()->SetMolecularWeight(30.5);
      auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
      ASSERT_NE(nullptr, options);
      options->SelectReport(102);
      auto* isotherm = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(102));
      ASSERT_NE(nullptr, isotherm);
      isotherm->molecularWeight = DAdsorbateMolWeight(44.01);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
      if (c.isothermVersion > 0) {
        CRawSubset raw(CIsothermReportType::kTypeId);
        raw.SetBytes(OlderIsothermRecord(static_cast<uint8_t>(c.isothermVersion), 39.948));
        ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(raw));
      }
      if (c.adsorptiveVersion > 0) {
        adstest::SBodyParams p;
        p.mw = 28.0134;
        CRawSubset raw(GASADS_SUBSET_ADSORPTIVE);
        raw.SetBytes(std::string(1, static_cast<char>(c.adsorptiveVersion)) + adstest::AdsBody(c.adsorptiveVersion, p));
        ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(raw));
      }
      ASSERT_TRUE(s->GetSubsetFile()->Flush());
    }
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec(name), HRX_READER));
    ASSERT_TRUE(s && s->IsValid()) << name;
    auto* sample = static_cast<CGasAdsSample*>(s.get());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions());
    auto* isotherm = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(102));
    ASSERT_NE(nullptr, isotherm);
    EXPECT_EQ(isotherm->IsOldFormat(), c.isothermVersion > 0) << name;
    if (c.adsorptiveVersion > 0) {
      EXPECT_EQ(sample->GetAdsorptive()->GetStoredVersion(), c.adsorptiveVersion) << name;
    }
    EXPECT_DOUBLE_EQ(sample->GetAdsorptive()->GetMolecularWeight().GetValue(), c.expected) << name;
  }
}

// The f-plot, Freundlich and Temkin fit the points the user chose: each has
// its exclusion bit in the collected points (the Pressures dialog's column
// and its Include/Exclude all work on it), a point excluded for one of them
// is kept through a save and a read, and only that report leaves it out.
TEST_F(ReportOptionsSampleTest, FPlotFreundlichAndTemkinTakePartInPointSelection) {
  const char* isotherm =
      "Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 20\n0.1, 30\n0.15, 35\n0.2, 40\n0.3, 45\n";
  for (uint16_t id : {113, 114, 117}) {
    const std::string name = "r" + std::to_string(id) + ".SMP";
    int32_t bit = -1;
    {
      std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec(name), HRX_EDIT));
      ASSERT_TRUE(s && s->IsValid());
      auto* sample = static_cast<CGasAdsSample*>(s.get());
      auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
      ASSERT_NE(data, nullptr);
      std::istringstream in(isotherm);
      {
        CLogQuietScope quiet;
        data->ImportTextIsotherm(in, nullptr);
      }
      CPressureTable& points = data->GetPressTable().Points();
      ASSERT_EQ(points.GetCount(), 5);
      bit = points.GetReportList().IndexOfId(id);
      ASSERT_GE(bit, 0) << id;
      points.GetRow(2).SetFlag(static_cast<uint32_t>(bit), true);
      dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions())->SelectReport(id);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    std::unique_ptr<CCoordSubset> s(CreateGasAdsSample(Spec(name), HRX_READER));
    ASSERT_TRUE(s && s->IsValid()) << id;
    auto* sample = static_cast<CGasAdsSample*>(s.get());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
    const CPressureTable& points = data->GetPressTable().Points();
    ASSERT_EQ(points.GetCount(), 5);
    EXPECT_EQ(points.GetReportList().IndexOfId(id), bit);
    for (uint16_t r = 0; r < 5; ++r) EXPECT_EQ(points.GetRow(r).TestFlag(static_cast<uint32_t>(bit)), r == 2) << id << " " << r;
    CGasAdsSampleSource source(*sample);
    GAD gad(source);
    data->FillGAD(gad);
    std::vector<short> excluded;
    gad.GetPointExclusions(true, id, excluded);
    ASSERT_EQ(excluded.size(), 5u) << id;
    EXPECT_EQ(excluded[2], 1) << id;
    std::vector<short> others;
    gad.GetPointExclusions(true, 103, others);
    for (short e : others) EXPECT_EQ(e, 0) << "the BET report keeps every point";
  }
}

// The high-pressure line's analysis file imported into a new sample through
// the older-file dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsLegacyImport.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/ImportedAnalysis.h"
#include "gasads/ImportedAnalysisTestSupport.h"
#include "gasads/reports/IsothermReport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "platform/testing/TestSupport.h"

namespace {

using namespace hptest;

class ImportedAnalysisSampleTest : public ::testing::Test {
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
  CFileSpec Place(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return Spec(name);
  }
  std::unique_ptr<CGasAdsSample> NewSample(const std::string& name) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    return s;
  }
  static std::string Saved(CGasAdsSample& s) {
    std::ostringstream os;
    s.GetAnalysisConditions()->Write(os);
    s.GetReportOptions()->Write(os);
    s.GetSampleInfo()->Write(os);
    s.GetCollectedData()->Write(os);
    return os.str() + std::to_string(s.GetStatus());
  }
  static SFile Analysis() {
    SFile f;
    SRun run;
    run.points = {Point(1.2, 0.2), Point(1.5, 0.9), Point(1.8, 0.9), Point(1.0, 0.5)};
    f.runs = {run};
    return f;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(ImportedAnalysisSampleTest, AnAnalysisFileFillsTheNewSample) {
  const CFileSpec source = Place("carbon.HIsh", Build(Analysis()));
  SFile he;
  SRun hr;
  hr.gas = "Helium";
  hr.temperature2C = 22;
  hr.points = {Point(2.0, 1.2, true), Point(2.0, 1.3, true)};
  he.runs = {hr};
  Place("CARBON.HIHE", Build(he));
  const NTarvex::CImportedAnalysis expected(source, 0);
  ASSERT_TRUE(expected.IsComplete());

  auto s = NewSample("carbon.SMP");
  CStr messages;
  ASSERT_EQ(1, NGasAdsLegacyImport::ImportLegacyFile(*s, messages, source)) << messages.ToUtf8();
  EXPECT_EQ(4, s->GetStatus());
  const CSampleInformationBase* info = s->GetSampleInfo();
  EXPECT_EQ(u"Carbon 12", info->GetUserText(1).Std());
  EXPECT_EQ(u"Operator A", info->GetUserText(2).Std());
  // The run's header text is the fifth label text (the comment); user
  // text 3 keeps what it held.
  EXPECT_EQ(u"HP line 2", info->GetComment().Std());
  EXPECT_NE(u"HP line 2", info->GetUserText(3).Std());
  EXPECT_EQ(1, info->GetDataKind());
  EXPECT_NEAR(0.25, info->GetSampleMass().GetValue(), 1e-6);
  EXPECT_EQ(u"N2", s->GetAdsorptive()->GetMnemonic().Std());

  auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions());
  ASSERT_NE(nullptr, cond);
  EXPECT_NEAR(expected.GetFreeSpace1(), cond->FreeSpace.FreespaceVolume1.GetValue(), 1e-9);
  EXPECT_GT(cond->FreeSpace.FreespaceVolume1.GetValue(), 0) << "from the helium file, found in any case";
  EXPECT_NEAR(expected.GetAnalysisTemperature(), cond->PoAndT.BathTemperature.GetValue(), 1e-9);

  auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
  ASSERT_NE(nullptr, data);
  const CGasCollPressTable& table = data->GetPressTable();
  ASSERT_EQ(4, table.Points().GetCount());
  // The highest pressure is the third point (a tie with the second): the
  // adsorption branch ends there.
  EXPECT_EQ(2u, expected.GetHighestPressureIndex());
  EXPECT_EQ(3, table.GetAdsorptionCount());
  EXPECT_NEAR(expected.GetPressures()[1], table.Points().GetRow(1).Value(0), 1e-9);
  EXPECT_NEAR(expected.GetSaturationPressure(), data->GetPoAndT().EnteredPo.GetValue(), 1e-9);
  EXPECT_NEAR(22 + NTarvex::kCelsiusOffset, data->GetPoAndT().AmbientTemperature.GetValue(), 1e-9);
  EXPECT_NEAR(3.5, data->GetFreespace().GetUpperStemVolume().GetValue(), 1e-12);
  // Where the gas properties came from, as the report prints it: the
  // program's own equations of state, not a library it never used.
  EXPECT_EQ(data->GetOrigin().ToUtf8(), "equations of state of this program");
  EXPECT_NE(cond->Description.ToUtf8().find("(equations of state of this program)"), std::string::npos)
      << cond->Description.ToUtf8();

  // The isotherm is chosen and set up for a computed Po.
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
  ASSERT_NE(nullptr, options);
  auto* iso = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(CIsothermReportType::kListId));
  ASSERT_NE(nullptr, iso);
  ASSERT_TRUE(expected.IsPoComputed());
  EXPECT_EQ(0, iso->interPlotType);
}

// Above the adsorptive's critical temperature no Po is computed: the
// isotherm is set up for absolute pressures and BET is not chosen.
TEST_F(ImportedAnalysisSampleTest, WithoutAComputedPoTheIsothermShowsAbsolutePressures) {
  SFile f = Analysis();
  for (SPoint& p : f.runs[0].points) p.d[11] = p.e[3] = 200.0 - NTarvex::kCelsiusOffset;
  const CFileSpec source = Place("warm.HIsh", Build(f));
  auto s = NewSample("warm.SMP");
  CStr messages;
  ASSERT_EQ(1, NGasAdsLegacyImport::ImportLegacyFile(*s, messages, source)) << messages.ToUtf8();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
  ASSERT_NE(nullptr, options);
  auto* iso = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(CIsothermReportType::kListId));
  ASSERT_NE(nullptr, iso);
  EXPECT_EQ(1, iso->interPlotType);
  EXPECT_TRUE(options->IsReportSelected(CIsothermReportType::kListId));
  EXPECT_FALSE(options->IsReportSelected(CIsothermReportType::kBETListId));
}

// An import that does not complete says why and leaves the new sample as it was.
TEST_F(ImportedAnalysisSampleTest, AnIncompleteImportChangesNothing) {
  const std::string whole = Build(Analysis());
  SFile empty = Analysis();
  empty.runs[0].points.clear();
  struct SCase {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut.HIsh", whole.substr(0, whole.size() - 10)}, {"empty.HIsh", Build(empty)}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = NewSample(std::string(c.name) + ".SMP");
    const std::string before = Saved(*s);
    CStr messages;
    EXPECT_EQ(0, NGasAdsLegacyImport::ImportLegacyFile(*s, messages, Place(c.name, c.bytes)));
    EXPECT_NE(std::string::npos, messages.ToUtf8().find(c.name)) << messages.ToUtf8();
    EXPECT_EQ(before, Saved(*s));
  }
}


// The isotherm's tabular page of an imported run: no elapsed time, interval
// or weight percent whatever the tabular options, and no absolute pressures
// unless the point table is an entered one. The same points in a sample of
// measured data keep every column the options ask for.
TEST_F(ImportedAnalysisSampleTest, TheTabularPageOfAnImportedRunDropsTimesAndComposition) {
  const CFileSpec source = Place("tab.HIsh", Build(Analysis()));
  auto s = NewSample("tab.SMP");
  CStr messages;
  ASSERT_EQ(1, NGasAdsLegacyImport::ImportLegacyFile(*s, messages, source)) << messages.ToUtf8();
  auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
  ASSERT_NE(nullptr, options);
  auto* iso = dynamic_cast<CIsothermReportType*>(options->GetReportList()->FindById(CIsothermReportType::kListId));
  ASSERT_NE(nullptr, iso);
  iso->tabular = {1, 1, 1};
  std::vector<double> firstColumn;
  auto titles = [&]() {
    CGasAdsReportGen run(*s, nullptr);
    CReportPageData page{CStr()};
    auto* table = dynamic_cast<CReportTableData*>(iso->BuildTabularPage(page, run.GetReportData(), nullptr));
    std::vector<std::string> out;
    if (!table || table->GetColumnCount() == 0) return out;
    for (size_t c = 0; c < table->GetColumnCount(); ++c) out.push_back(table->GetColumn(c)->GetTitleText(false).ToUtf8());
    // The first column holds relative pressures: blank on a Po row.
    firstColumn = table->GetColumn(0)->GetData()->GetNumbers();
    return out;
  };
  const CStr elapsed(static_cast<unsigned>(CIsothermReportType::IDS_COL_ELAPSED));
  const CStr interval(static_cast<unsigned>(CIsothermReportType::IDS_COL_INTERVAL));
  auto has = [](const std::vector<std::string>& v, const CStr& t) {
    for (const std::string& s : v)
      if (s == t.ToUtf8()) return true;
    return false;
  };
  ASSERT_EQ(1, s->GetSampleInfo()->GetDataKind());
  const std::vector<std::string> imported = titles();
  // Relative and absolute pressure (the line's own measure), quantity and Po.
  EXPECT_EQ(4u, imported.size());
  EXPECT_FALSE(has(imported, elapsed));
  EXPECT_FALSE(has(imported, interval));
  // The run's Po reading comes before the four points.
  ASSERT_EQ(5u, firstColumn.size());
  EXPECT_TRUE(std::isnan(firstColumn[0]));
  for (size_t r = 1; r < firstColumn.size(); ++r) EXPECT_FALSE(std::isnan(firstColumn[r])) << r;

  s->GetSampleInfo()->SetDataKind(0);
  const std::vector<std::string> measured = titles();
  // Relative and absolute pressure, quantity, weight percent, elapsed time,
  // interval and Po.
  EXPECT_EQ(7u, measured.size());
  EXPECT_TRUE(has(measured, elapsed));
  EXPECT_TRUE(has(measured, interval));
}

}  // namespace

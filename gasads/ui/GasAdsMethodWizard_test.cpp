#include "gasads/ui/GasAdsMethodWizard.h"

#include <gtest/gtest.h>
#include <cmath>
#include "gasads/GasAdsQuantities.h"
#include "adsorptive/AdsorptiveDataSubset.h"

#include <vector>
#include <fstream>
#include <memory>
#include "core/Log.h"
#include "adsorptive/DFTModelSpec.h"
#include "gasads/reports/DFTReportType.h"
#include "models/DFTModel.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsMethod.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/ResultItems.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "reports/framework/ReportListBase.h"
#include "platform/testing/TestSupport.h"

namespace {

using namespace NGasAdsMethodWizard;

std::vector<double> Pressures(const std::vector<SPressureRow>& rows) {
  std::vector<double> out;
  for (const auto& r : rows) out.push_back(r.relativePressure);
  return out;
}

TEST(GasAdsMethodWizard, AMicroporousKindWithAllResultsRunsUpThenDownWithoutTheRepeatedTop) {
  SAnswers a;
  a.kind = 2;
  a.soakTemperature = KindSoakTemperature(2);
  a.adsorptive = kNitrogen;
  const std::vector<double> expected{0.001, 0.01, 0.1, 0.3, 0.8, 0.95, 0.99, 0.995, 0.998,
                                     0.995, 0.99,  0.95, 0.9, 0.1};
  EXPECT_EQ(Pressures(PressureRows(a)), expected);
  const auto rows = PressureRows(a);
  EXPECT_EQ(rows[0].doseIncrement, 3);
  EXPECT_EQ(rows[0].equilibrationSeconds, 45);

  const auto steps = DegasSteps(a);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].temperature, 90);
  EXPECT_EQ(steps[0].soakMinutes, 60);
  EXPECT_EQ(steps[1].temperature, 300);
  EXPECT_EQ(steps[1].soakMinutes, 480);
  EXPECT_EQ(steps[1].rampRate, 10);
  EXPECT_EQ(SelectedReports(a), (std::vector<uint16_t>{100, 102, 103, 105, 106, 107, 108, 118}));
  EXPECT_EQ(FreeSpaceType(a), 2);
  a.kind = 3;
  EXPECT_EQ(PressureRows(a)[0].doseIncrement, 10) << "first micropore row of kind 3";
}

TEST(GasAdsMethodWizard, KryptonOnALowAreaKindGivesOneRowAndPoOptionTwo) {
  SAnswers a;
  a.kind = 0;
  a.adsorptive = kKrypton;
  EXPECT_EQ(OfferedResults(0, kKrypton), std::vector<int>{1});
  const auto rows = PressureRows(a);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].relativePressure, 0.25);
  EXPECT_EQ(rows[0].pressureIncrement, 0.05);
  EXPECT_EQ(rows[0].doseIncrement, 0);
  EXPECT_EQ(rows[0].equilibrationSeconds, 10);
  EXPECT_EQ(PoOption(a), 2);
  EXPECT_EQ(SelectedReports(a), (std::vector<uint16_t>{100, 102, 103}));
  a.adsorptive = kOtherGas;  // no file shown: four choices
  EXPECT_EQ(OfferedResults(0, kOtherGas), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(PoOption(a), 5);
}

TEST(GasAdsMethodWizard, CarbonKindAndOtherKindRules) {
  SAnswers a;
  a.kind = 4;
  a.soakTemperature = 250.7;
  EXPECT_EQ(SampleDensity(a), 1.9);
  EXPECT_EQ(SelectedReports(a), (std::vector<uint16_t>{100, 102, 103, 105}));
  const auto steps = DegasSteps(a);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].temperature, 25);
  EXPECT_EQ(steps[0].soakMinutes, 10);
  EXPECT_EQ(steps[1].temperature, 250.7);
  // The degas unit takes whole degrees of the unit the user reads.
  const CFmtNum& soak = SoakTempFmt();
  EXPECT_DOUBLE_EQ(soak.units.ToDisplay(WholeDisplayedSoakTemperature(250.7)),
                   std::floor(soak.units.ToDisplay(250.7)));
  EXPECT_EQ(KindSoakTemperature(3), 190);
  EXPECT_EQ(KindSoakTemperature(6), 40);
  EXPECT_EQ(OfferedResults(6, kNitrogen), std::vector<int>{1});

  // Ticks of choices that are not offered do not count.
  a.results = {true, false, false, true, true, true};
  EXPECT_FALSE(CanFinish(a));
  a.kind = 1;
  EXPECT_TRUE(CanFinish(a));
  a.kind = kNoKind;
  EXPECT_TRUE(PressureRows(a).empty());
  EXPECT_EQ(FreeSpaceType(a), -1);
}


class GasAdsMethodWizardFile : public ::testing::Test {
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
    CFileManager::Get()->RegisterAppName(338, CStr(u"Zadoravo"));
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
  // The wizard's reference gas, as the adsorptive library holds it.
  void WriteNitrogen() {
    CAdsorptiveDataSubset f(Spec("N2.ADP"), HRX_EDIT);
    f.SetName(CStr(u"Nitrogen"));
    f.SetMnemonic(CStr(u"N2"));
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  bool Exists(const std::string& name) const { return std::ifstream(dir.File(name)).good(); }

  // The method made and then saved, as its editor's Save writes it.
  bool MadeAndSaved(const SAnswers& a, const std::string& name) {
    auto m = CreateMethod(a, Spec(name), Spec("N2.ADP"));
    return m && m->SaveAs(CFileSpec());
  }
  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(GasAdsMethodWizardFile, WithoutTheNitrogenFileNoMethodFileIsCreated) {
  SAnswers a;
  a.kind = 2;
  CLogQuietScope quiet;
  EXPECT_EQ(CreateMethod(a, Spec("M1.MTH"), Spec("missing.ADP")), nullptr);
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_EQ(quiet.HeldBack()[0], CStr(IDS_NO_NITROGEN));
  EXPECT_FALSE(Exists("M1.MTH"));
}

TEST_F(GasAdsMethodWizardFile, TheMethodIsWrittenWithItsTableAndSelectionAndReadsBack) {
  WriteNitrogen();
  SAnswers a;
  a.kind = 2;
  a.adsorptive = kNitrogen;
  auto made = CreateMethod(a, Spec("M2.MTH"), Spec("N2.ADP"));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(Exists("M2.MTH")) << "the method is the editor's to save";
  ASSERT_TRUE(made->SaveAs(CFileSpec()));
  made.reset();
  ASSERT_TRUE(Exists("M2.MTH"));
  std::unique_ptr<CGasAdsMethod> m(static_cast<CGasAdsMethod*>(CreateGasAdsMethod(Spec("M2.MTH"), HRX_READER)));
  auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(m->GetAnalysisConditions());
  ASSERT_NE(analysis, nullptr);
  ASSERT_EQ(analysis->PressureTable.GetCount(), 14);
  EXPECT_DOUBLE_EQ(analysis->PressureTable.GetRow(8).Value(1), 0.998);
  EXPECT_DOUBLE_EQ(analysis->PressureTable.GetRow(9).Value(1), 0.995);
  EXPECT_EQ(analysis->PoAndT.PoOption, 5);
  EXPECT_EQ(analysis->PoAndT.TempOption, 1);
  EXPECT_EQ(analysis->FreeSpace.FreeSpaceType, 2);
  EXPECT_EQ(analysis->OptionSwitch1, 0);
  // The morphology answer sets the evacuation rate; the reference gas
  // prepares, gives Po and backfills.
  EXPECT_DOUBLE_EQ(analysis->Preparation.EvacuationRate, 10);
  for (CAdsorptiveDataSubset* gas : std::initializer_list<CAdsorptiveDataSubset*>{
           analysis->PrepBackfillAdsorptive.get(), analysis->PsatAdsorptive.get(),
           analysis->TermBackfillAdsorptive.get(), analysis->AnalysisAdsorptive.get()})
    EXPECT_EQ(gas->GetName(), CStr(u"Nitrogen"));
  auto* options = dynamic_cast<CGasAdsReportOpt*>(m->GetReportOptions());
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->IsReportSelected(103));
  EXPECT_TRUE(options->IsReportSelected(100));
  EXPECT_NE(m->GetSampleInfo()->GetMass().GetDensity().GetValue(), 1.9) << "density is the carbon kind's only";

  a.kind = 4;
  a.morphology = 1;
  ASSERT_TRUE(MadeAndSaved(a, "M3.MTH"));
  std::unique_ptr<CGasAdsMethod> carbon(static_cast<CGasAdsMethod*>(CreateGasAdsMethod(Spec("M3.MTH"), HRX_READER)));
  EXPECT_DOUBLE_EQ(carbon->GetSampleInfo()->GetMass().GetDensity().GetValue(), 1.9);
  auto* carbonAnalysis = dynamic_cast<CGasAdsAnalysisCond*>(carbon->GetAnalysisConditions());
  EXPECT_DOUBLE_EQ(carbonAnalysis->Preparation.EvacuationRate, 50);
  EXPECT_EQ(carbonAnalysis->FreeSpace.FreeSpaceType, 0);
  EXPECT_EQ(carbonAnalysis->FreeSpace.Type0Option, 1);
}

// The summary shows exactly the results of the reports it was given.
void ExpectSummaryItemsOf(const CSummaryReportType& summary, const std::vector<uint16_t>& ids) {
  uint32_t mask = 0;
  for (uint16_t id : ids) mask |= NResultItems::ItemMaskOfSource(id);
  for (uint16_t n = 0; n < NResultItems::kCount; ++n)
    EXPECT_EQ(summary.IsItemOn(n), (mask & (1u << n)) != 0) << "item " << n;
}

TEST_F(GasAdsMethodWizardFile, TheCarbonKindPresetsTheTPlotAndTheSummaryTakesTheChosenResults) {
  WriteNitrogen();
  SAnswers a;
  a.kind = 4;
  a.adsorptive = kNitrogen;
  ASSERT_TRUE(MadeAndSaved(a, "C.MTH"));
  // Read back from the file: the presets are stored, not just held.
  std::unique_ptr<CGasAdsMethod> m(static_cast<CGasAdsMethod*>(CreateGasAdsMethod(Spec("C.MTH"), HRX_READER)));
  auto* options = dynamic_cast<CGasAdsReportOpt*>(m->GetReportOptions());
  ASSERT_NE(options, nullptr);
  CReportListBase* list = options->GetReportList();
  auto* tplot = dynamic_cast<CTPlotReportType*>(list->FindById(CTPlotReportType::kListId));
  auto* summary = dynamic_cast<CSummaryReportType*>(list->FindById(CSummaryReportType::kListId));
  ASSERT_NE(tplot, nullptr);
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(options->IsReportSelected(CTPlotReportType::kListId));
  EXPECT_EQ(tplot->equationType, CThicknessFunction::Carbon);
  EXPECT_DOUBLE_EQ(tplot->lowerThickness, 4.5);
  EXPECT_DOUBLE_EQ(tplot->upperThickness, 6.5);
  ExpectSummaryItemsOf(*summary, {103, 105});
  EXPECT_FALSE(summary->IsSectionOn(CSummaryReportType::kDFTPoreSize));

  // Another kind keeps the t-plot's own equation and range; with all its
  // results the summary also takes the BJH and micropore ones.
  a.kind = 2;
  ASSERT_TRUE(MadeAndSaved(a, "M.MTH"));
  std::unique_ptr<CGasAdsMethod> meso(static_cast<CGasAdsMethod*>(CreateGasAdsMethod(Spec("M.MTH"), HRX_READER)));
  auto* mesoOptions = dynamic_cast<CGasAdsReportOpt*>(meso->GetReportOptions());
  ASSERT_NE(mesoOptions, nullptr);
  list = mesoOptions->GetReportList();
  tplot = dynamic_cast<CTPlotReportType*>(list->FindById(CTPlotReportType::kListId));
  summary = dynamic_cast<CSummaryReportType*>(list->FindById(CSummaryReportType::kListId));
  ASSERT_NE(tplot, nullptr);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(tplot->equationType, CThicknessFunction::Harkins);
  EXPECT_DOUBLE_EQ(tplot->lowerThickness, 3.5);
  ExpectSummaryItemsOf(*summary, {103, 105, 106, 107, 108});
  EXPECT_TRUE(summary->IsSectionOn(CSummaryReportType::kDFTPoreSize));
}

}  // namespace

namespace {

// The DFT pore-size report takes the first installed model named for the
// kind: activated carbons (kind 5) a carbon slit model, the others a
// Tarazona model; without one it keeps its reset model.
TEST(GasAdsMethodWizard, TheDFTReportTakesTheKindsModel) {
  CNumVector<double> p, w;
  for (double v : {1e-5, 1e-3, 0.1, 0.9}) p.Append(v);
  for (double v : {4.0, 10.0, 40.0}) w.Append(v);
  const CNumMatrix<double> k(4, 3, 1.0);
  CReportListBase prototypes;
  prototypes.SetOwnsItems(1);
  prototypes.Add(new CSummaryReportType(static_cast<CCoordSubset*>(nullptr)));
  prototypes.Add(new CDFTPoreSizeReportType(static_cast<CCoordSubset*>(nullptr)));
  CGasAdsReportOpt options(prototypes, nullptr, false);
  auto* dft = dynamic_cast<CDFTPoreSizeReportType*>(options.GetReportList()->FindById(118));
  ASSERT_NE(dft, nullptr);
  // Each case: the installed models, then the model each kind takes.
  const struct {
    std::vector<const char16_t*> installed;
    int kind;
    const char16_t* model;
  } cases[] = {
      {{u"N2 Carbon Slit", u"N2 Plain"}, 5, u"N2 Carbon Slit"},
      // No model named for the kind: the report keeps the model a new report
      // takes, the first installed one (null here).
      {{u"N2 Carbon Slit", u"N2 Plain"}, 2, nullptr},
      {{u"N2 Plain", u"N2 Cylinder Tarazona"}, 2, u"N2 Cylinder Tarazona"},
      {{u"N2 Cylinder Tarazona"}, 5, u"N2 Cylinder Tarazona"},
      {{}, 2, u""},
  };
  for (const auto& c : cases) {
    plat::testing::TempDir dir;
    for (size_t i = 0; i < c.installed.size(); ++i) {
      CDFTModelSpecBase h;
      h.Set(0, 1, 0, 77.35, u"N2", c.installed[i]);
      ASSERT_TRUE(CDFTModel::WriteFile(dir.File("m" + std::to_string(i) + ".DF3"), h, 0.01, p, w, k));
    }
    CDFTModelList::Instance().Clear();
    CDFTModelList::Instance().ScanFolder(CStr::FromUtf8(dir.Path()));
    ASSERT_EQ(CDFTModelList::Instance().Size(), c.installed.size());
    SAnswers a;
    a.kind = c.kind;
    a.adsorptive = kNitrogen;
    ASSERT_TRUE(ApplyReportOptions(a, options));
    EXPECT_TRUE(options.IsReportSelected(118)) << c.kind;
    const CStr want = c.model ? CStr(c.model) : CStr(CDFTModelList::Instance()[0].name);
    EXPECT_EQ(dft->modelSpec.name, want) << c.kind;
  }
  CDFTModelList::Instance().Clear();
}

// The report options start from their defaults: the title, the flag and the
// overlays the default sample's options held are not carried into the method.
TEST(GasAdsMethodWizard, TheReportOptionsStartFromTheirDefaults) {
  CReportListBase prototypes;
  prototypes.SetOwnsItems(1);
  prototypes.Add(new CSummaryReportType(static_cast<CCoordSubset*>(nullptr)));
  CGasAdsReportOpt options(prototypes, nullptr, false);
  options.SetOptionFlag(1);
  options.GetOverlayList()->SetFile(0, CStr(u"/lab/other.SMP"));
  SAnswers a;
  a.kind = 2;
  a.adsorptive = kNitrogen;
  ASSERT_TRUE(ApplyReportOptions(a, options));
  EXPECT_EQ(options.GetOptionFlag(), 0);
  EXPECT_TRUE(options.GetOverlayFile(0).IsEmpty());
  EXPECT_TRUE(options.IsReportSelected(100));
}

}  // namespace

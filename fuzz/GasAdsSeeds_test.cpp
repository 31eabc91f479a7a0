// Writes the seed corpora of the gas-adsorption targets with the family's
// own writers: a sample holding the MCM-41 isotherm with every report of the
// family's list selected, and each record kind of the records target in its
// fresh stored form. Not part of the normal run: scripts/fuzz.sh --seeds runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/FixedPoreTable.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/DoseOptions.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/PressureOptions.h"
#include "gasads/reports/SummaryPassFail.h"
#include "gasads/reports/TPlotReportType.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

void Seed(const char* target, const std::string& name, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus"), target);
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), bytes), 0);
}

template <class T>
std::string Saved(T& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

}  // namespace

TEST(FuzzSeedsGasAds, DISABLED_Write) {
  plat::testing::TempDir dir;
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  CFileManager::Create(CStr(u"Zadoravo"));
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(dir.File("start.SMP"))));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(dir.File("mcm41.SMP")), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(1);
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_TRUE(info && data && options);
    info->SetDescription(CStr(u"MCM-41"));
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
    std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::getline(csv, line);
    while (std::getline(csv, line)) text += line + "\n";
    std::istringstream in(text);
    {
      CLogQuietScope quiet;
      ASSERT_EQ(data->ImportTextIsotherm(in, nullptr), 67);
    }
    for (const auto& row : GasAdsReportRows()) options->SelectReport(row.listId);
    ASSERT_NE(s->SaveAs(CFileSpec()), 0);
  }
  std::string sample;
  ASSERT_EQ(plat::ReadFile(dir.File("mcm41.SMP"), sample), 0);
  Seed("gasads_sample_file", "mcm41-all-reports.SMP", sample);
  Seed("gasads_sample_roundtrip", "mcm41-all-reports.SMP", sample);

  // The records target: the kind byte, then a fresh record's stored form.
  auto seed = [](uint8_t kind, const char* name, const std::string& body) {
    Seed("gasads_records", name, std::string(1, static_cast<char>(kind)) + body);
  };
  { CGasAdsDoseOpt r; seed(0, "dose-options", Saved(r)); }
  { CGasAdsFreespace r; seed(2, "free-space-options", Saved(r)); }
  { CGasAdsPressureOpt r; seed(4, "pressure-options", Saved(r)); }
  { CGasCollPoAndT r; seed(7, "collected-po-t", Saved(r)); }
  { CSummaryPassFail r; seed(10, "pass-fail", Saved(r)); }
  {
    CGasAdsCollectedData r;
    std::istringstream in("Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
    CLogQuietScope quiet;
    r.ImportTextIsotherm(in, nullptr);
    seed(13, "collected-data", Saved(r));
  }
  { CBETReportType r(static_cast<CCoordSubset*>(nullptr)); seed(15, "bet", Saved(r)); }
  { CTPlotReportType r(static_cast<CCoordSubset*>(nullptr)); seed(16, "t-plot", Saved(r)); }
  { CIsothermReportType r(static_cast<CCoordSubset*>(nullptr)); seed(17, "isotherm", Saved(r)); }
  auto* none = static_cast<CCoordSubset*>(nullptr);
  { CAlphaSReportType r(none); seed(20, "alpha-s", Saved(r)); }
  { CLangmuirReportType r(none); seed(21, "langmuir", Saved(r)); }
  { CTemkinReportType r(none); seed(22, "temkin", Saved(r)); }
  { CFreundlichReportType r(none); seed(23, "freundlich", Saved(r)); }
  { CFPlotReportType r(none); seed(24, "f-plot", Saved(r)); }
  { CHKReportType r(none); seed(25, "horvath-kawazoe", Saved(r)); }
  { CMPMethodReportType r(none); seed(26, "mp-method", Saved(r)); }
  { CDubininReportType r(none); seed(27, "dubinin", Saved(r)); }
  { CDiffHysteresisReport r(none); seed(28, "differential-hysteresis", Saved(r)); }
  { AdsParameters r; seed(29, "adsorbate-parameters", Saved(r)); }
  { CFixedPoreTable r; seed(30, "fixed-pore-table", Saved(r)); }

  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
}

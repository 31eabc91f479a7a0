// Test support (included by tests only): the family's records installed over
// a temporary folder and real gas-adsorption sample files written there from
// short isotherm texts, as the program writes them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "platform/testing/TestSupport.h"

namespace gasspctest {

// Three rising adsorption points and one desorption point.
constexpr const char* kFourPoints =
    "Relative pressure, Quantity adsorbed (cm3/g)\n"
    "0.05, 100\n0.1, 110\n0.2, 120\n0.1, 115\n";

class CSampleFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    UseGasAdsSmpInfoRecord();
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

  // A sample in memory (the caller saves it when it wants a file).
  std::unique_ptr<CGasAdsSample> Make(const std::string& name, const char* isotherm, SampleStatus status = 1) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    if (!s) return s;
    s->SetStatus(status);
    if (CAdsorptiveDataSubset* gas = s->GetAdsorptive()) {
      gas->SetCompressibilityCorrection(true);
      gas->Data().densityConversionFactor = DDCF(0.0015468);
    }
    if (isotherm) Import(*s, isotherm);
    return s;
  }
  static void Import(CGasAdsSample& s, const char* isotherm) {
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s.GetCollectedData());
    ASSERT_TRUE(data);
    std::istringstream in(isotherm);
    CLogQuietScope quiet;
    data->ImportTextIsotherm(in, nullptr);
  }
  // Writes the sample file and answers its spec.
  CFileSpec Write(CGasAdsSample& s) {
    EXPECT_NE(s.SaveAs(CFileSpec()), 0);
    return s.GetFileSpec();
  }
  CFileSpec WriteSample(const std::string& name, const char* isotherm, SampleStatus status = 1) {
    auto s = Make(name, isotherm, status);
    return s ? Write(*s) : CFileSpec();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

}  // namespace gasspctest

// CGasAdsRecordScope: the gas-adsorption family's records outside the
// running program, for the end-to-end tests that write a sample for the
// program and read back what it saved. The scope installs a documents folder,
// the family's report list and record factories, and undoes all of it when
// it ends.
#pragma once
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"

namespace zadtest {

class CGasAdsRecordScope {
 public:
  explicit CGasAdsRecordScope(const std::string& folder) {
    ResetLogFrontEndForTests();
    shell_ = std::make_shared<CShell>();
    shell_->dataDir = CFileSpec::FromNative(folder + "/");
    shell_->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell_);
    files_ = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ok_ = RegisterGasAdsReportTypes(*files_, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  ~CGasAdsRecordScope() {
    ResetGasAdsRecordFactories();
    files_.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CGasAdsRecordScope(const CGasAdsRecordScope&) = delete;
  CGasAdsRecordScope& operator=(const CGasAdsRecordScope&) = delete;

  bool IsReady() const { return ok_; }
  // The sample at path, for editing or, with read set, as a report reads it;
  // null when it is not a readable sample.
  std::unique_ptr<CGasAdsSample> Open(const std::string& path, bool read) const {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), read ? HRX_REPORT : HRX_EDIT)));
    if (!s || !s->IsValid()) return nullptr;
    return s;
  }
  // The report type of the list id in the sample's report options.
  template <class T>
  static T* ReportOf(CGasAdsSample& s, uint16_t listId) {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions());
    return options ? dynamic_cast<T*>(options->GetReportList()->FindById(listId)) : nullptr;
  }
  // The published MCM-41 nitrogen isotherm as a text isotherm file holds
  // it: the header naming the pressure kind and the quantity unit, then
  // pressure and quantity per line.
  static std::string Mcm41Text() {
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
    std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
    std::getline(csv, line);
    while (std::getline(csv, line)) {
      const size_t first = line.find(',');
      const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
      if (second != std::string::npos) text += line.substr(0, second) + "\n";
    }
    return text;
  }
  // Imports the published MCM-41 nitrogen isotherm into the collected data;
  // the number of points taken.
  static int ImportMcm41(CGasAdsSample& s) {
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s.GetCollectedData());
    if (!data) return 0;
    std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
    std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::getline(csv, line);
    while (std::getline(csv, line)) text += line + "\n";
    std::istringstream in(text);
    CLogQuietScope quiet;
    return data->ImportTextIsotherm(in, nullptr);
  }

 private:
  class CShell : public CDocumentShell {
   public:
    CFileSpec GetDataDir() override { return dataDir; }
    CFileSpec dataDir;
  };
  std::shared_ptr<CShell> shell_;
  std::unique_ptr<CFileSubsystem> files_;
  bool ok_ = false;
};

}  // namespace zadtest

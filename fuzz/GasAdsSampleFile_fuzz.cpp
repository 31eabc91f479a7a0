// A gas-adsorption sample file opened as the program opens one, with the
// family's records and report types registered, and its selected reports
// run into a report document: every reader of the sample and every report
// type the file selects meets the bytes.
#include <memory>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTypeBase.h"

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

void InstallOnce() {
  static bool done = [] {
    auto shell = std::make_shared<CDataShell>();
    shell->dataDir = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    // The file subsystem makes the file manager and keeps it for the
    // process: the report list lives in the subsystem.
    static auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    RegisterGasAdsReportTypes(*files, GasAdsReportRows(),
                              CFileSpec::FromNative(zadfuzz::ScratchDir() + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    InstallGasAdsReportGen();
    return true;
  }();
  (void)done;
}

}  // namespace

ZAD_FUZZ_TARGET(gasads_sample_file) {
  InstallOnce();
  const std::string path = zadfuzz::PutScratchFile("sample.SMP", data, size);
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> opened(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_READER));
    auto* s = dynamic_cast<CGasAdsSample*>(opened.get());
    if (s && s->IsValid()) {
      (void)s->GetDescription();
      (void)s->GetStatus();
      auto model = std::make_shared<CReportModel>(CStr(u"Report"));
      s->GenerateReports(model);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}

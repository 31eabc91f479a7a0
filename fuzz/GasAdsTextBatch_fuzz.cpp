// The text isotherm file of the import over many files, taken as the gas-
// adsorption importer takes it: read as ANSI text, cut into data sets at
// each header line, each set imported into a fresh sample that is saved
// and opened again. The sets follow each other inside the text, and a
// saved sample holds the points its import took.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsLegacyImport.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/IsothermImport.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportTypeBase.h"

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// The family as the program registers it, once per process (the sample-file
// target of the same family may have done it already in the replay test).
void InstallOnce() {
  static bool done = [] {
    if (g_pFileSubsystem) return true;
    auto shell = std::make_shared<CDataShell>();
    shell->dataDir = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    static auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(zadfuzz::ScratchDir() + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    return true;
  }();
  (void)done;
}

}  // namespace

ZAD_FUZZ_TARGET(gasads_text_batch) {
  InstallOnce();
  std::istringstream raw(std::string(reinterpret_cast<const char*>(data), size));
  const std::string text = NIsothermImport::ReadAsAnsi(raw);
  const std::vector<size_t> starts = NGasAdsLegacyImport::TextIsothermHeaderStarts(text);
  for (size_t i = 0; i < starts.size(); ++i) {
    ZAD_FUZZ_CHECK(starts[i] < text.size());
    if (i > 0) ZAD_FUZZ_CHECK(starts[i] > starts[i - 1]);
  }
  CLogQuietScope quiet;
  const std::string path = zadfuzz::ScratchDir() + "/batch.SMP";
  for (size_t i = 0; i < starts.size() && i < 3; ++i) {
    const size_t to = i + 1 < starts.size() ? starts[i + 1] : text.size();
    std::istringstream block(text.substr(starts[i], to - starts[i]));
    plat::RemoveFile(path);
    uint16_t rows = 0;
    {
      std::unique_ptr<CCoordSubset> made(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT));
      auto* s = dynamic_cast<CGasAdsSample*>(made.get());
      auto* collected = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
      if (!collected) continue;
      if (collected->ImportTextIsotherm(block, nullptr) == 0 || collected->GetRowCount() == 0) continue;
      rows = collected->GetRowCount();
      s->SetStatus(1);
      if (!s->SaveAs(CFileSpec())) continue;
    }
    std::unique_ptr<CCoordSubset> opened(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_READER));
    auto* back = dynamic_cast<CGasAdsSample*>(opened.get());
    ZAD_FUZZ_CHECK(back && back->IsValid());
    auto* collected = dynamic_cast<CGasAdsCollectedData*>(back->GetCollectedData());
    ZAD_FUZZ_CHECK(collected && collected->GetRowCount() == rows);
  }
  plat::RemoveFile(path);
  return 0;
}

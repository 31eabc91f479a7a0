// A gas-adsorption sample file opened as the program opens one and saved
// under a new name; that file opened and saved once more. Every record of
// the second file must have the bytes it has in the first: what a record
// reads is what it writes, so a document saved, reopened and saved again
// does not change.
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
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
    static auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    RegisterGasAdsReportTypes(*files, GasAdsReportRows(),
                              CFileSpec::FromNative(zadfuzz::ScratchDir() + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    return true;
  }();
  (void)done;
}

// Opens from and saves it as to; false when from is no sample or the save failed.
bool SaveAsAnother(const std::string& from, const std::string& to) {
  std::unique_ptr<CCoordSubset> opened(CreateGasAdsSample(CFileSpec::FromNative(from), HRX_EDIT));
  auto* s = dynamic_cast<CGasAdsSample*>(opened.get());
  return s && s->IsValid() && s->SaveAs(CFileSpec::FromNative(to)) != 0;
}

// A record's stored bytes as they are (version byte and body).
class CStoredBytes : public CFileHrx {
 public:
  explicit CStoredBytes(EFMDataID id) : id_(id) {}
  EFMDataID GetTypeId() const override { return id_; }
  bool Load(std::istream& is) override {
    bytes.assign(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
    return !is.bad();
  }
  std::string bytes;

 private:
  EFMDataID id_;
};

struct SStored {
  std::set<uint16_t> ids;
  std::map<uint16_t, std::string> bytes;
  bool ok = false;
};

SStored StoredRecords(const std::string& path) {
  SStored out;
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  if (!file.IsValid()) return out;
  file.GetSubsetIds(out.ids);
  for (uint16_t id : out.ids) {
    if (id == 101 || id == 102) continue;  // the directory: places, not content
    CStoredBytes r(id);
    if (!file.ReadSubsetFromFile(r)) return out;
    out.bytes[id] = r.bytes;
  }
  out.ok = true;
  return out;
}

}  // namespace

ZAD_FUZZ_TARGET(gasads_sample_roundtrip) {
  InstallOnce();
  const std::string in = zadfuzz::PutScratchFile("roundtrip-in.SMP", data, size);
  const std::string first = zadfuzz::ScratchDir() + "/roundtrip-1.SMP";
  const std::string second = zadfuzz::ScratchDir() + "/roundtrip-2.SMP";
  plat::RemoveFile(first);
  plat::RemoveFile(second);
  {
    CLogQuietScope quiet;
    if (SaveAsAnother(in, first)) {
      // What the program wrote it opens and writes again, record for record.
      ZAD_FUZZ_CHECK(SaveAsAnother(first, second));
      const SStored a = StoredRecords(first), b = StoredRecords(second);
      ZAD_FUZZ_CHECK(a.ok && b.ok);
      ZAD_FUZZ_CHECK(a.ids == b.ids);
      for (const auto& [id, bytes] : a.bytes) {
        if (b.bytes.at(id) != bytes) std::fprintf(stderr, "record %u written differently the second time\n", id);
        ZAD_FUZZ_CHECK(b.bytes.at(id) == bytes);
      }
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}

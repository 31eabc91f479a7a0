// The result import of networked pycnometers, the first byte choosing the
// reader: even, a result document (the JSON checks of every schema, then
// the sample written from it as the import dialog writes one); odd, the
// import settings file (ours and the older text-mode form). A refused
// result leaves no file; settings that read write back and read the same.
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetTypeIds.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "pycnometry/netimport/RestJson.h"
#include "pycnometry/netimport/ResultSample.h"
#include "pycnometry/netimport/StatusData.h"
#include "pycnometry/netimport/UpdateManager.h"

namespace {

void ImportResult(const std::string& body) {
  rapidjson::Document doc;
  if (!NRestImport::ParseJson(body, doc)) return;
  for (auto schema : {NRestImport::ESchema::kInstrumentList, NRestImport::ESchema::kResultList,
                      NRestImport::ESchema::kResultHeader, NRestImport::ESchema::kPycResult})
    (void)NRestImport::ValidatesAgainst(doc, schema);
  if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo"));
  const std::string folder = zadfuzz::ScratchDir() + "/imports";
  NRestImport::CStatusData settings;
  settings.folder = CFileSpec::FromNative(folder + "/").GetFolder();
  const NRestImport::SResultPayload payload{CStr(u"Zeze"), CStr(u"1042"), 1, body};
  CLogQuietScope quiet;
  const NRestImport::SSampleResult r =
      NRestImport::CreateSampleFromResult(settings, payload, NRestImport::SupportedModels());
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names) {
    ZAD_FUZZ_CHECK(n.find(".partial") == std::string::npos);
    if (n.rfind("VQXDIR", 0) != 0) plat::RemoveFile(folder + "/" + n);
  }
  ZAD_FUZZ_CHECK(r.outcome != NRestImport::ESampleOutcome::kWritten || !r.path.IsEmpty());
}

void ReadSettings(const std::string& bytes) {
  NRestImport::CStatusData d;
  if (!NRestImport::DecodeStatusData(bytes, d)) return;
  ZAD_FUZZ_CHECK(d.addresses.size() <= NRestImport::CStatusData::kMaxAddresses);
  NRestImport::CStatusData again;
  ZAD_FUZZ_CHECK(NRestImport::DecodeStatusData(NRestImport::EncodeStatusData(d), again));
  ZAD_FUZZ_CHECK(again.folder == d.folder && again.addresses == d.addresses);
}

}  // namespace

ZAD_FUZZ_TARGET(pycnometry_import) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) ImportResult(body);
  else ReadSettings(body);
  ResetLogFrontEndForTests();
  return 0;
}

// A whole pycnometer sample file opened as the program opens one (its
// records read in their order: header, information, conditions, report
// options, collected data, log); a sample that reads is saved under a new
// name, and that file opens again with every record's bytes the same. The
// first byte 0xFF instead gives the rest to the SPC variable list's reader.
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/PycSample.h"

namespace {

void InstallPycOnce() {
  static bool done = [] {
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {1401, 1402, 1403, 1404, 1405, 1419, 1420})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Pycnometry"));
    NPyc::RegisterPycModels(CStr(u"Zadoravo Pycnometry"));
    NPyc::RegisterPycDocumentTypes();
    return true;
  }();
  (void)done;
}

std::string PycRecord(const CFileSpec& spec, uint16_t id) {
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(id);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

}  // namespace

ZAD_FUZZ_TARGET(pycnometry_sample_file) {
  InstallPycOnce();
  if (size > 0 && data[0] == 0xFF) {
    NPyc::CSPCVarList list;
    std::istringstream is(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!list.Load(is)) return 0;
    std::ostringstream os;
    ZAD_FUZZ_CHECK(list.Save(os));
    NPyc::CSPCVarList again;
    std::istringstream back(os.str());
    ZAD_FUZZ_CHECK(again.Load(back));
    ZAD_FUZZ_CHECK(again.GetVariableIds() == list.GetVariableIds() && again.GetSPCType() == list.GetSPCType());
    return 0;
  }
  const CFileSpec path = CFileSpec::FromNative(zadfuzz::PutScratchFile("sample.SMP", data, size));
  const CFileSpec copy = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/copy.SMP");
  plat::RemoveFile(copy.NativePath());
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(path, HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    if (!s || !s->IsValid() || s->IsReadFailed()) return 0;
    (void)s->GetCycleVolumes();
    if (!s->SaveAs(copy)) return 0;
  }
  {
    CLogQuietScope quiet;
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(copy, HRX_EDIT));
    auto* again = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ZAD_FUZZ_CHECK(again && again->IsValid() && !again->IsReadFailed());
    const CFileSpec second = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/second.SMP");
    plat::RemoveFile(second.NativePath());
    ZAD_FUZZ_CHECK(again->SaveAs(second));
    for (uint16_t id : {1401, 1402, 1403, 1404, 1405}) ZAD_FUZZ_CHECK(PycRecord(copy, id) == PycRecord(second, id));
  }
  ResetLogFrontEndForTests();
  return 0;
}

// A whole porosimetry sample file opened as the program opens one, with the
// family's records registered; a sample that reads is saved under a new
// name, and that file opens again with every record's bytes the same.
#include <memory>
#include <set>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilSample.h"

namespace {

void InstallOnce() {
  static bool done = [] {
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    return true;
  }();
  (void)done;
}

std::string Record(const CFileSpec& spec, uint16_t id) {
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(id);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_sample_file) {
  InstallOnce();
  const CFileSpec path = CFileSpec::FromNative(zadfuzz::PutScratchFile("sample.SMP", data, size));
  const CFileSpec copy = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/copy.SMP");
  plat::RemoveFile(copy.NativePath());
  {
    CLogQuietScope quiet;
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(path, HRX_EDIT));
    if (!s || !s->IsValid() || s->IsReadFailed()) return 0;
    (void)s->GetStatus();
    if (!s->SaveAs(copy)) return 0;
  }
  {
    CLogQuietScope quiet;
    std::unique_ptr<CJaxtilSample> again(CJaxtilSample::CreateAndLoad(copy, HRX_EDIT));
    ZAD_FUZZ_CHECK(again && again->IsValid() && !again->IsReadFailed());
    const CFileSpec second = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/second.SMP");
    plat::RemoveFile(second.NativePath());
    ZAD_FUZZ_CHECK(again->SaveAs(second));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634}) ZAD_FUZZ_CHECK(Record(copy, id) == Record(second, id));
  }
  ResetLogFrontEndForTests();
  return 0;
}

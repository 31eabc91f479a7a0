// The step programs read from outside input. The first byte chooses the
// reader: even, a step list read through the prototype list of a model code
// (the second byte, 0 to 6), which once read must write a form that reads
// and writes the same bytes, the regeneration table of every trap step
// holding at most its five rows; odd, a conditions file whose program
// record holds the rest, opened as the program opens it: a program that
// could not be read whole leaves the file as it was.
#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"

namespace {

bool ReadList(int code, const std::string& in, std::string& out) {
  CChemLibTaskList list(nullptr, CreatePrototypeListForCode(code, nullptr, nullptr));
  std::istringstream is(in, std::ios::binary);
  if (!list.Load(is)) return false;
  for (const auto& s : list)
    if (auto* trap = dynamic_cast<const NFlowTvor::CTrapRegenerationStep*>(s.get()))
      ZAD_FUZZ_CHECK(trap->table.GetCount() <= 5);
  std::ostringstream os(std::ios::binary);
  ZAD_FUZZ_CHECK(list.Save(os));
  out = os.str();
  return true;
}

void ConditionsFile(uint8_t flags, const std::string& body) {
  static bool made = [] {
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(NFlowChem::CAnalysisConditions::kTypeId, CStr(u"Zadoravo Dynamic Chemi"));
    return true;
  }();
  (void)made;
  const std::string path = zadfuzz::ScratchDir() + "/program.ANC";
  plat::RemoveFile(path);
  const CFileSpec spec = CFileSpec::FromNative(path);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo Dynamic Chemi"));
    f.SetAttribute(FATTR_SECOND_NAME, CStr(flags & 1 ? u"Tvor" : u"Zadoravo Dynamic Chemi"));
    CRawSubset raw(NFlowChem::CAnalysisConditions::kTypeId);
    raw.SetBytes(body);
    if (!f.WriteSubset(raw)) return;
    f.Flush();
  }
  std::string before;
  plat::ReadFile(path, before);
  {
    auto record = NFlowChem::CAnalysisConditions::Create(spec, HRX_EDIT);
    if (record && record->IsValid() && record->IsDamaged()) {
      // A save of a program not read whole is refused.
      ZAD_FUZZ_CHECK(record->SaveAs(CFileSpec()) == 0);
    }
  }
  std::string after;
  plat::ReadFile(path, after);
  ZAD_FUZZ_CHECK(after == before);
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_steps) {
  if (size < 2) return 0;
  const uint8_t kind = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  {
    CLogQuietScope quiet;
    if (kind % 2 == 0) {
      std::string once, twice;
      const int code = data[1] % 7;
      if (ReadList(code, rest, once)) {
        ZAD_FUZZ_CHECK(ReadList(code, once, twice));
        ZAD_FUZZ_CHECK(twice == once);
      }
    } else {
      ConditionsFile(data[1], rest);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}

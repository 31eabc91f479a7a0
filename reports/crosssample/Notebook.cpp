#include "reports/crosssample/Notebook.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"

void CNotebookRecord::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    uint16_t id = 0;
    if (!zad::ReadLE(ref.GetIStream(), id)) {
      ref.SetFail();
      return;
    }
    reportListId = id;
  } else {
    zad::WriteLE<uint16_t>(ref.GetOStream(), reportListId);
    if (!ref.GetOStream()) ref.SetFail();
  }
}

CNotebookKinds& CNotebookKinds::Get() {
  static CNotebookKinds kinds;
  return kinds;
}

bool CNotebookKinds::Register(const SNotebookKindEntry& kind, bool prototypeValid, const CFileSpec& prototypeFile) {
  if (!prototypeValid) {
    LogMessageBox(CStr(FormatFromStringId(IDS_NOTEBOOK_PROTOTYPE_INVALID) % prototypeFile.GetFileName().ToWide()),
                  nullptr, 2);
    return false;
  }
  kinds_.push_back(kind);
  return true;
}

const SNotebookKindEntry* CNotebookKinds::Find(uint16_t reportListId) const {
  for (const auto& k : kinds_)
    if (k.reportListId == reportListId) return &k;
  return nullptr;
}

std::vector<SReportChoiceEntry> CNotebookKinds::Choices() const {
  std::vector<SReportChoiceEntry> r;
  for (const auto& k : kinds_) r.push_back({k.reportListId, k.displayName});
  return r;
}

uint16_t CNotebookKinds::Detect(const std::set<uint16_t>& recordTypes) const {
  std::vector<SNotebookKind> kinds;
  for (const auto& k : kinds_) kinds.push_back({k.reportListId, k.recordTypeId});
  return DetectNotebookKind(kinds, recordTypes);
}

CFileSpec NotebookPrototypeFile(const CFileSpec& dataDir, const CStr& programName) {
  CFileSpec spec;
  spec.SetFolder(dataDir.GetFolder().IsEmpty() ? dataDir.GetFullPath() : dataDir.GetFolder());
  spec.SetStem(programName);
  spec.SetExtension(u".NBK");
  return spec;
}

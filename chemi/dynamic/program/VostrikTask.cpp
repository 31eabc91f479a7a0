#include "chemi/dynamic/program/VostrikTask.h"

#include <algorithm>
#include <typeinfo>

namespace NFlowVostrik {

namespace {
enum : unsigned { IDS_FLAG_ON = 10348, IDS_FLAG_OFF = 10349 };
}  // namespace

bool CVostrikxxTask::CopyParametersTo(CChemLibTaskBase& other, bool sameTypeOnly) const {
  if (&other == this || !CopiesParameters()) return false;
  if (other.GetTypeCode() == GetTypeCode() && typeid(other) == typeid(*this)) {
    CopyWhole(other);
    return true;
  }
  if (sameTypeOnly) return false;
  if (auto* target = dynamic_cast<CVostrikxxTask*>(&other)) PushSettings(*target);
  return false;
}

bool IsBlockCode(uint16_t code) { return code >= kCodeGasCal && code <= kCodeTermination; }

bool IsValidAfterExperiment(const CChemLibTaskList& list, int index) {
  if (list.GetCount() == 1) return false;
  for (int k = std::min(index, list.GetCount()) - 1; k >= 0; --k) {
    const uint16_t code = list.GetItem(k)->GetTypeCode();
    if (code == kCodeGasCal || code == kCodeLoopCal) return false;
    if (code == kCodeExperiment) return true;
  }
  return false;
}

bool IsValidBeforeBlock(const CChemLibTaskList& list, int index) {
  if (list.GetCount() == 1 || index == 0) return true;
  const CChemLibTaskBase* at = list.GetItem(index);
  return at && IsBlockCode(at->GetTypeCode());
}

CStr OnOffText(uint16_t flag) { return CStr(flag ? IDS_FLAG_ON : IDS_FLAG_OFF); }

bool IsBlank(const CStr& s) { return s.IsBlank(); }

void ReadText(std::istream& is, CStr& s) {
  if (is.good()) s.Read(is);
}

void WriteText(std::ostream& os, const CStr& s) {
  if (os.good()) s.Write(os);
}

}  // namespace NFlowVostrik

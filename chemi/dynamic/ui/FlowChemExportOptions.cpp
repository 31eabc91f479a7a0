#include "chemi/dynamic/ui/FlowChemExportOptions.h"

#include <string>

#include "chemi/dynamic/SelectExperiment.h"
#include "documents/DocumentShell.h"

namespace {

const CStr kPrivate(u"private");
const CStr kIntervalKey(u"ExportDynChemTimeIntvl"), kStartKey(u"ExportDynChemTimeStart"),
    kEndKey(u"ExportDynChemTimeEnd"), kExperimentsKey(u"ExportExperiments");

CStr Trimmed(CStr s) { return s.Trim(); }

// The profile text of a quantity read into it; the default is what it shows now.
void ReadQuantity(const CStr& key, TFormattedNumeric<double>& q, const TFormattedNumeric<double>& shown) {
  CStr text = GetDocumentShell().ReadProfileString(kPrivate, key, Trimmed(shown.Format()));
  if (text.GetLength() > 128) text = text.Left(128);
  q.SetFromText(text);
}

}  // namespace

CFlowChemExportOptions::CFlowChemExportOptions() : selection_(std::make_shared<CSelectedExperiments>()), mass_(1.0) {
  const bool defaults[6] = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) SetFlag(i, defaults[i]);
  SetValue(0);
}

CFlowChemExportOptions::CFlowChemExportOptions(const CFlowChemExportOptions& other) : CFlowChemExportOptions() {
  *this = other;
}

CFlowChemExportOptions::~CFlowChemExportOptions() = default;

CFlowChemExportOptions& CFlowChemExportOptions::operator=(const CFlowChemExportOptions& other) {
  if (this == &other) return *this;
  CopyFrom(other);
  extra_ = other.extra_;
  selection_ = other.selection_;
  interval_ = other.interval_;
  start_ = other.start_;
  end_ = other.end_;
  mass_ = other.mass_;
  rowLimit_ = other.rowLimit_;
  return *this;
}

void CFlowChemExportOptions::CopyWhole(const CFlowChemExportOptions& other) {
  *this = other;
  selection_ = std::make_shared<CSelectedExperiments>();
  if (other.selection_)
    for (size_t i = 0; i < other.selection_->GetCount(); ++i) selection_->Append(other.selection_->GetAt(i));
}

bool CFlowChemExportOptions::UnpackExtraFlags() {
  for (size_t k = 0; k < extra_.size(); ++k) extra_[k] = (value_ >> k) & 1u;
  return extra_[2];
}

void CFlowChemExportOptions::PackExtraFlags() {
  uint16_t v = 0;
  for (size_t k = 0; k < extra_.size(); ++k)
    if (extra_[k]) v = static_cast<uint16_t>(v | (1u << k));
  value_ = v;
}

DSampleSeconds CFlowChemExportOptions::GetTimeInterval() const {
  return UsesTimeInterval() ? DSampleSeconds(interval_.GetValue()) : DSampleSeconds(0.0);
}
DSampleMinutes CFlowChemExportOptions::GetTimeStart() const {
  return UsesTimeRange() ? DSampleMinutes(start_.GetValue()) : DSampleMinutes(0.0);
}
DSampleMinutes CFlowChemExportOptions::GetTimeEnd() const {
  return UsesTimeRange() ? DSampleMinutes(end_.GetValue()) : DSampleMinutes(0.0);
}
DSampleMass CFlowChemExportOptions::GetSampleMass() const {
  return UsesSampleMass() ? DSampleMass(mass_.GetValue()) : DSampleMass(1.0);
}

void CFlowChemExportOptions::SetBreakthroughContent() {
  SetFlag(1, false);
  SetFlag(2, false);
  SetFlag(3, true);
  SetFlag(4, true);
  SetFlag(5, false);
}

bool CFlowChemExportOptions::IsExperimentIncluded(size_t position) const {
  return !selection_ || selection_->IsExperimentIncluded(position);
}

void CFlowChemExportOptions::LoadFlags() {
  CExportOptions::LoadFlags();
  ReadQuantity(kIntervalKey, interval_, GetTimeInterval());
  ReadQuantity(kStartKey, start_, GetTimeStart());
  ReadQuantity(kEndKey, end_, GetTimeEnd());
  const auto mask = static_cast<uint32_t>(ReadProfileInt(kPrivate, kExperimentsKey, 0));
  while (selection_->GetCount() < kStoredSelections) selection_->Append(CSelectExperiment());
  for (size_t i = 0; i < kStoredSelections; ++i) selection_->GetAt(i).included = (mask >> i) & 1u;
}

void CFlowChemExportOptions::SaveFlags() {
  CExportOptions::SaveFlags();
  uint32_t mask = 0;
  for (size_t i = 0; i < kStoredSelections && i < selection_->GetCount(); ++i)
    if (selection_->IsExperimentIncluded(i)) mask |= 1u << i;
  CDocumentShell& shell = GetDocumentShell();
  shell.WriteProfileString(kPrivate, kIntervalKey, Trimmed(interval_.Format()));
  shell.WriteProfileString(kPrivate, kStartKey, Trimmed(start_.Format()));
  shell.WriteProfileString(kPrivate, kEndKey, Trimmed(end_.Format()));
  shell.WriteProfileString(kPrivate, kExperimentsKey, CStr::FromUtf8(std::to_string(mask)));
}

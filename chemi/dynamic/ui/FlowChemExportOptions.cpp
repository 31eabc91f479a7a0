#include "chemi/dynamic/ui/FlowChemExportOptions.h"

#include <charconv>
#include <cmath>
#include <string>

#include "chemi/dynamic/SelectExperiment.h"
#include "core/ClassicNumber.h"
#include "documents/DocumentShell.h"

namespace {

const CStr kPrivate(u"private");
const CStr kIntervalKey(u"ExportDynChemTimeIntvl"), kStartKey(u"ExportDynChemTimeStart"),
    kEndKey(u"ExportDynChemTimeEnd"), kExperimentsKey(u"ExportExperiments");

CStr Trimmed(CStr s) { return s.Trim(); }

// A time of the profile is kept as its internal value in the classic
// notation, so that neither the user's decimal mark nor a display unit can
// change what is read back.
CStr StoredText(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value);
  if (end.ec != std::errc()) return CStr(u"0");
  return CStr::FromUtf8(std::string(text, end.ptr));
}

// The shown text earlier builds stored, in the locale they ran under:
// "0,50" with a decimal comma, "1,234.50" or "1.234,50" with digit grouping.
// The time formats always show decimals, so the last point or comma is the
// decimal mark and every other one groups digits. False unless the rest
// is one number.
bool ReadShownText(const CStr& text, double& displayed) {
  const std::u16string s(text.GetString(), static_cast<size_t>(text.GetLength()));
  size_t mark = std::u16string::npos;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == u',' || s[i] == u'.') mark = i;
  std::string narrow;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (i == mark) narrow += '.';
    else if (c == u',' || c == u'.' || c == u' ' || c == u'\'' || c == 0xA0 || c == 0x202F) continue;
    else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+') narrow += static_cast<char>(c);
    else return false;
  }
  size_t used = 0;
  double v = 0;
  if (!ReadClassicNumber(narrow, v, &used) || used != narrow.size() || !std::isfinite(v)) return false;
  displayed = v;
  return true;
}

// The profile text of a time read into it; the default is the value it has
// now. A text that is not a number leaves the value as it is.
void ReadQuantity(const CStr& key, TFormattedNumeric<double>& q, const TFormattedNumeric<double>& current) {
  CStr text = Trimmed(GetDocumentShell().ReadProfileString(kPrivate, key, StoredText(current.GetValue())));
  if (text.GetLength() > 128) text = text.Left(128);
  const std::string narrow = text.ToUtf8();
  double v = 0;
  size_t used = 0;
  if (ReadClassicNumber(narrow, v, &used) && used == narrow.size() && std::isfinite(v)) {
    q.SetValue(v);
    return;
  }
  if (ReadShownText(text, v)) q.SetValue(q.GetUnits().FromDisplay(v));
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
  shell.WriteProfileString(kPrivate, kIntervalKey, StoredText(interval_.GetValue()));
  shell.WriteProfileString(kPrivate, kStartKey, StoredText(start_.GetValue()));
  shell.WriteProfileString(kPrivate, kEndKey, StoredText(end_.GetValue()));
  shell.WriteProfileString(kPrivate, kExperimentsKey, CStr::FromUtf8(std::to_string(mask)));
}

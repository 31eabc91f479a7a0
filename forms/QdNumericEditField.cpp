#include "forms/QdNumericEditField.h"

#include <cmath>
#include <limits>

#include "forms/EditorBase.h"
#include "forms/FormatId.h"
#include "platform/ui/Styles.h"

namespace {

template <class T>
uint32_t BaseStyle() {
  if constexpr (std::is_same_v<T, double>) return 0x08;
  else if constexpr (std::is_same_v<T, short>) return 0x02;
  else return 0x04;
}

template <class T>
std::pair<T, T> TypeRange() {
  if constexpr (std::is_same_v<T, double>) return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  else return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

// Resolved for 0: automatic notation counts as fixed.
uint32_t StyleFor(uint32_t base, const SNumFormatSpec& edit) {
  return CFmtNum::ResolveNotation(edit, 0).notation == 1 ? 0x80 : base;
}

CStr Trimmed(CStr s) {
  s.Trim();
  return s;
}

}  // namespace

template <class T>
CQdNumericEditField<T>::CQdNumericEditField(int controlId, TFormattedNumeric<T>& q, int labelId, int unitId)
    : CQdEditField(controlId, labelId, unitId), holder_(&q) {
  editStyle_ = StyleFor(BaseStyle<T>(), q.GetFmt().editSpec);
}

template <class T>
void CQdNumericEditField<T>::MakeOwnFormat(const CUnits& units, SNumFormatSpec spec, T value) {
  auto [lo, hi] = TypeRange<T>();
  ownFormat_ = std::make_unique<CFmtNum>(static_cast<double>(lo), static_cast<double>(hi), static_cast<double>(value),
                                         spec, spec, units);
  ownsFormat_ = true;
  ownsHolder_ = true;
  holder_ = new TFormattedNumeric<T>(ownFormat_.get(), value);
}

template <class T>
CQdNumericEditField<T>::CQdNumericEditField(int controlId, T& member, int width, int decimals, int labelId, int unitId,
                                            const CUnits& units)
    : CQdEditField(controlId, labelId, unitId), data_(&member) {
  SNumFormatSpec spec;
  spec.width = width;
  spec.decimals = decimals;
  spec.notation = 0;
  MakeOwnFormat(units, spec, member);
  editStyle_ = BaseStyle<T>();
}

template <class T>
CQdNumericEditField<T>::CQdNumericEditField(int controlId, T& member, int width, int decimals, int notation,
                                            int labelId, int unitId, const CUnits& units)
    : CQdEditField(controlId, labelId, unitId), data_(&member) {
  SNumFormatSpec spec;
  spec.width = width;
  spec.decimals = decimals;
  spec.notation = notation;
  spec.sciDecimals = decimals;
  spec.fixedUpper = 1e6;
  spec.fixedLower = 1e-3;
  MakeOwnFormat(units, spec, member);
  editStyle_ = (notation == 1 || notation == 2) ? 0x80 : BaseStyle<T>();
}

template <class T>
CQdNumericEditField<T>::~CQdNumericEditField() {
  if (ownsHolder_) delete holder_;
}

template <class T>
CFmtNum CQdNumericEditField<T>::RangeFormat() const {
  // The format is shared by every value of its quantity type: the own range
  // is applied to a copy, never to the shared descriptor.
  CFmtNum f = holder_->GetFmt();
  if (ownRange_ && !(ownMin_ > ownMax_)) {
    f.minimum = static_cast<double>(ownMin_);
    f.maximum = static_cast<double>(ownMax_);
  }
  return f;
}

template <class T>
bool CQdNumericEditField<T>::RangeCheck(T value) const {
  return RangeFormat().IsInRange(static_cast<double>(value));
}

template <class T>
T CQdNumericEditField<T>::Clamp(T value) const {
  CFmtNum f = RangeFormat();
  double v = static_cast<double>(value);
  if (v < f.minimum) v = f.minimum;
  else if (v > f.maximum) v = f.maximum;
  return static_cast<T>(v);
}

template <class T>
void CQdNumericEditField<T>::WriteMember(T value) {
  if (ownsHolder_ && data_) *data_ = value;
}

template <class T>
int CQdNumericEditField<T>::TextLimit(bool withMargins) const {
  const CFmtNum& f = holder_->GetFmt();
  SNumFormatSpec s = CFmtNum::ResolveNotation(f.AdjustForUnits(f.editSpec), f.units.ToDisplay(static_cast<double>(holder_->GetValue())));
  int limit = s.width;
  if (withMargins) {
    if (editStyle_ & 0x80) limit += 8;
    else if (editStyle_ & (0x2 | 0x8)) limit += 3;
    // A whole number shows its thousands grouped: a width of 4 holds 1,000.
    else if (editStyle_ & 0x4) limit += (limit - 1) / 3;
  }
  return limit;
}

template <class T>
bool CQdNumericEditField<T>::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdEditField::SetContainer(container)) return false;
  if (!(GetStyle() & plat::ES_RIGHT)) ModifyStyle(0, plat::ES_RIGHT);
  SetLimitText(TextLimit(true));
  T current = ownsHolder_ && data_ ? *data_ : holder_->GetValue();
  if (!RangeCheck(current)) {
    T v = Clamp(current);
    holder_->SetValue(v);
    if (errorCode_ == 2) errorCode_ = 0;
    WriteMember(holder_->GetValue());
  }
  Load();
  SetErrorText(errorCode_);
  ShowStatusText();
  CQdField::Invalidate(true);
  return true;
}

template <class T>
void CQdNumericEditField<T>::Load() {
  if (ownsHolder_ && data_) holder_->SetValue(*data_);
  SetText(Trimmed(holder_->FormatField()));
  CStr label = Trimmed(holder_->GetUnits().GetLabel());
  if (!label.IsEmpty()) SetUnitText(label);
  errorCode_ = Validate();
  SetErrorText(errorCode_);
  ShowStatusText();
  CQdField::Invalidate(true);
}

template <class T>
int CQdNumericEditField<T>::ParseText(T& out) {
  CStr text = Trimmed(GetText());
  if (text.IsEmpty()) return 1;
  int end = 0;
  T v{};
  if (!holder_->Parse(text, &end, v)) return 4;
  out = v;
  return RangeCheck(v) ? 0 : 2;
}

template <class T>
int CQdNumericEditField<T>::Validate() {
  T v{};
  return ParseText(v);
}

template <class T>
bool CQdNumericEditField<T>::Save() {
  CStr text = Trimmed(GetText());
  TFormattedNumeric<T> copy(*holder_);
  int end = 0;
  T v{};
  if (holder_->Parse(text, &end, v)) copy.SetValue(v);
  CStr newText = Trimmed(copy.Format());
  if (ownsHolder_ && data_) holder_->SetValue(*data_);
  if (!updateImmediately) {
    // An unchanged text keeps the stored value, with all its digits.
    if (newText == Trimmed(holder_->FormatField())) {
      dirty_ = false;
      return true;
    }
  }
  if (!CQdField::Save()) return false;
  holder_->SetFromText(newText);
  WriteMember(holder_->GetValue());
  Load();
  return true;
}

template <class T>
void CQdNumericEditField<T>::StoreImmediately() {
  holder_->SetFromText(Trimmed(GetText()));
  WriteMember(holder_->GetValue());
  CEventServer::RaiseKind3(&changedServer_, this, static_cast<uint32_t>(controlId_));
}

template <class T>
void CQdNumericEditField<T>::SetErrorText(int code) {
  if (code != 0 && code != 2) {
    CQdField::SetErrorText(code);
    return;
  }
  CFmtNum f = RangeFormat();
  // A side the field does not limit (the largest double stands for none)
  // is left out of the text: written out it would be a number of hundreds
  // of digits that no one could type.
  auto limits = [](double bound) { return std::fabs(bound) < std::numeric_limits<double>::max(); };
  const bool hasLo = limits(f.minimum), hasHi = limits(f.maximum);
  const CStr lo = hasLo ? Trimmed(f.Format(f.minimum)) : CStr(), hi = hasHi ? Trimmed(f.Format(f.maximum)) : CStr();
  const bool error = code == 2;
  if (hasLo && hasHi)
    errorText_ = FormatStringId(error ? IDS_NUMERIC_RANGE_ERROR : IDS_NUMERIC_RANGE, {lo, hi});
  else if (hasLo)
    errorText_ = FormatStringId(error ? IDS_NUMERIC_RANGE_ERROR_FROM : IDS_NUMERIC_RANGE_FROM, {lo});
  else if (hasHi)
    errorText_ = FormatStringId(error ? IDS_NUMERIC_RANGE_ERROR_UP_TO : IDS_NUMERIC_RANGE_UP_TO, {hi});
  else
    errorText_ = CStr(static_cast<unsigned>(IDS_NUMERIC_RANGE_ANY));
}

template <class T>
void CQdNumericEditField<T>::SetValue(T value) {
  if (!RangeCheck(value)) errorCode_ = 2;
  else if (errorCode_ == 2) errorCode_ = 0;
  holder_->SetValue(value);
  WriteMember(holder_->GetValue());
  SetErrorText(errorCode_);
  CQdField::Invalidate(true);
  ShowStatusText();
  Load();
  if (!HasError()) CEventServer::RaiseKind3(&changedServer_, this, static_cast<uint32_t>(controlId_));
}

template <class T>
void CQdNumericEditField<T>::SetRange(T minimum, T maximum) {
  if (!ownsHolder_) {
    ownMin_ = minimum;
    ownMax_ = maximum;
    ownRange_ = true;
    return;
  }
  ownRange_ = false;
  if (!(minimum > maximum)) {
    ownFormat_->minimum = static_cast<double>(minimum);
    ownFormat_->maximum = static_cast<double>(maximum);
  }
  if (!RangeCheck(holder_->GetValue())) errorCode_ = 2;
  else if (errorCode_ == 2) errorCode_ = 0;
  SetErrorText(errorCode_);
  CQdField::Invalidate(true);
  ShowStatusText();
}

template <class T>
void CQdNumericEditField<T>::SetUnits(const CUnits& units) {
  if constexpr (std::is_same_v<T, double>) {
    if (!ownsHolder_ || !data_) return;
    auto f = std::make_unique<CFmtNum>(ownFormat_->minimum, ownFormat_->maximum, *data_, ownFormat_->editSpec,
                                       ownFormat_->displaySpec, units);
    auto* h = new TFormattedNumeric<double>(f.get(), *data_);
    delete holder_;
    holder_ = h;
    ownFormat_ = std::move(f);
    if (units == NoUnits()) SetUnitText(CStr());
    Load();
  }
}

template <class T>
const void* CQdNumericEditField<T>::GetDataAddress() const {
  return ownsHolder_ ? static_cast<const void*>(data_) : static_cast<const void*>(holder_);
}

template <class T>
void CQdNumericEditField<T>::OnUnitSelectionChange() {
  if (holder_->GetUnits() == NoUnits()) return;
  if (Exists()) SetLimitText(TextLimit(false));
  if (!GetWnd()) return;
  Load();
  SetErrorText(errorCode_);
  ShowStatusText();
}

template class CQdNumericEditField<double>;
template class CQdNumericEditField<short>;
template class CQdNumericEditField<unsigned short>;

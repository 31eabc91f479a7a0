#include "core/FormattedNumeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/DataContainer.h"

namespace {

template <class T>
T FromDouble(double v) {
  if constexpr (std::is_floating_point_v<T>) {
    return v;
  } else {
    // Truncated toward zero and kept inside the type, so that a display
    // conversion cannot wrap an integer round.
    v = std::trunc(v);
    v = std::clamp(v, static_cast<double>(std::numeric_limits<T>::min()),
                   static_cast<double>(std::numeric_limits<T>::max()));
    return static_cast<T>(v);
  }
}

}  // namespace

template <class T>
TFormattedNumeric<T>::TFormattedNumeric(const CFmtNum* fmt)
    : fmt_(fmt), value_(FromDouble<T>(fmt->defaultValue)) {}

bool ParseShortQuantity(const CFmtNum& fmt, const CStr& text, int* end, short& value) {
  double v = 0;
  if (!fmt.ParseInteger(text, end, std::numeric_limits<short>::min(), std::numeric_limits<short>::max(), v))
    return false;
  value = FromDouble<short>(v);
  return true;
}

short ShortDisplayValue(const CFmtNum& fmt, short value) {
  short read = value;
  if (!ParseShortQuantity(fmt, fmt.FormatField(value), nullptr, read)) read = value;
  return FromDouble<short>(fmt.units.ToDisplay(read));
}

bool IsShortInRange(const CFmtNum& fmt, short value) {
  const short v = ShortDisplayValue(fmt, value);
  return ShortDisplayValue(fmt, FromDouble<short>(fmt.minimum)) <= v &&
         v <= ShortDisplayValue(fmt, FromDouble<short>(fmt.maximum));
}

template <class T>
bool TFormattedNumeric<T>::Parse(const CStr& text, int* end, T& value) const {
  if constexpr (std::is_same_v<T, short>) {
    return ParseShortQuantity(*fmt_, text, end, value);
  } else {
    double v = 0;
    bool ok;
    if constexpr (std::is_floating_point_v<T>)
      ok = fmt_->ParseText(text, end, v);
    else
      ok = fmt_->ParseInteger(text, end, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v);
    if (ok) value = FromDouble<T>(v);
    return ok;
  }
}

template <class T>
T TFormattedNumeric<T>::SetFromText(const CStr& text) {
  T v{};
  if (Parse(text, nullptr, v)) SetValue(v);
  return value_;
}

template <class T>
T TFormattedNumeric<T>::SetValue(T x) {
  value_ = x;
  // Inside the bounds the snap below leaves the value as it is: only a
  // value past a bound needs the display rounding (which formats text).
  const double d = static_cast<double>(x);
  if (fmt_->minimum <= d && d <= fmt_->maximum) return value_;
  const double v = fmt_->RoundToDisplay(static_cast<double>(x));
  const double lo = fmt_->RoundToDisplay(fmt_->minimum);
  const double hi = fmt_->RoundToDisplay(fmt_->maximum);
  if (lo <= v && v <= hi) {
    const double snapped = std::max(fmt_->minimum, std::min(static_cast<double>(value_), fmt_->maximum));
    value_ = FromDouble<T>(snapped);
  }
  return value_;
}

template <class T>
SNumFormatSpec TFormattedNumeric<T>::GetDisplayFormat() const {
  const double internal = static_cast<double>(value_);
  return CFmtNum::ResolveNotation(fmt_->AdjustForUnits(fmt_->displaySpec), fmt_->units.ToDisplay(internal));
}

template <class T>
CStr TFormattedNumeric<T>::FormatWithUnit() const {
  CStr r = Format();
  r += u' ';
  r += fmt_->units.GetLabel();
  return r;
}

template <class T>
CStr TFormattedNumeric<T>::GetTextWithLabel(unsigned stringId) const {
  CStr r = Format();
  r += u' ';
  r += stringId ? CStr(stringId) : fmt_->units.GetLabel();
  return r;
}

template <class T>
T TFormattedNumeric<T>::SetFromDisplayValue(double x) {
  return SetValue(FromDouble<T>(fmt_->units.FromDisplay(x)));
}

template <class T>
T TFormattedNumeric<T>::SetClamped(T v) {
  value_ = v;
  bool inRange;
  if constexpr (std::is_same_v<T, short>)
    inRange = IsShortInRange(*fmt_, v);
  else
    inRange = fmt_->IsInRange(static_cast<double>(v));
  if (inRange) {
    const double lo = fmt_->minimum, hi = fmt_->maximum;
    const double d = static_cast<double>(v);
    if (d < lo) value_ = FromDouble<T>(lo);
    else if (d > hi) value_ = FromDouble<T>(hi);
  }
  return value_;
}

template <class T>
T TFormattedNumeric<T>::SetText(const CStr& text) {
  T v{};
  if (Parse(text, nullptr, v)) SetClamped(v);
  return value_;
}

template class TFormattedNumeric<double>;
template class TFormattedNumeric<unsigned short>;
template class TFormattedNumeric<short>;

namespace {
template <class T>
void SerializeValue(SStreamRef& ref, TFormattedNumeric<T>& q) {
  T v = q.GetValue();
  ref.Value(v);
  if (ref.IsReading() && ref.IsGood()) q = TFormattedNumeric<T>(&q.GetFmt(), v);
}
}  // namespace

void Serialize(SStreamRef& ref, TFormattedNumeric<double>& q) { SerializeValue(ref, q); }
void Serialize(SStreamRef& ref, TFormattedNumeric<unsigned short>& q) { SerializeValue(ref, q); }
void Serialize(SStreamRef& ref, TFormattedNumeric<short>& q) { SerializeValue(ref, q); }

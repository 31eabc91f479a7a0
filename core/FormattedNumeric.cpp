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

namespace {

// A 16-bit number typed in the user's unit, read as the quantity type reads
// it: one base-10 integer of the type's range, converted to the internal unit
// and cut toward zero.
template <class T>
bool ParseIntegerQuantity(const CFmtNum& fmt, const CStr& text, int* end, T& value) {
  double v = 0;
  if (!fmt.ParseInteger(text, end, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v)) return false;
  value = FromDouble<T>(v);
  return true;
}

// The 16-bit value as its edit field shows it, through the integer text form:
// written, read back (the value itself when that fails), in the user's unit
// and cut toward zero. Kept as a double: an unsigned quantity may show a
// negative number (kelvin held, Celsius shown), which its own type cannot.
template <class T>
double IntegerDisplayValue(const CFmtNum& fmt, T value) {
  T read = value;
  if (!ParseIntegerQuantity(fmt, fmt.FormatField(value), nullptr, read)) read = value;
  return std::trunc(fmt.units.ToDisplay(read));
}

template <class T>
bool IsIntegerInRange(const CFmtNum& fmt, T value) {
  const double v = IntegerDisplayValue(fmt, value);
  return IntegerDisplayValue(fmt, FromDouble<T>(fmt.minimum)) <= v &&
         v <= IntegerDisplayValue(fmt, FromDouble<T>(fmt.maximum));
}

// The range test at display precision of a quantity type: the integer types
// through their integer text, double through the edit field's rounding.
template <class T>
bool InRangeAsDisplayed(const CFmtNum& fmt, T value) {
  if constexpr (std::is_floating_point_v<T>)
    return fmt.IsInRange(value);
  else
    return IsIntegerInRange(fmt, value);
}

}  // namespace

bool ParseShortQuantity(const CFmtNum& fmt, const CStr& text, int* end, short& value) {
  return ParseIntegerQuantity(fmt, text, end, value);
}

short ShortDisplayValue(const CFmtNum& fmt, short value) { return FromDouble<short>(IntegerDisplayValue(fmt, value)); }

bool IsShortInRange(const CFmtNum& fmt, short value) { return IsIntegerInRange(fmt, value); }

template <class T>
bool TFormattedNumeric<T>::Parse(const CStr& text, int* end, T& value) const {
  if constexpr (std::is_floating_point_v<T>)
    return fmt_->ParseText(text, end, value);
  else
    return ParseIntegerQuantity(*fmt_, text, end, value);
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
  if (InRangeAsDisplayed(*fmt_, x)) {
    const double snapped = std::max(fmt_->minimum, std::min(d, fmt_->maximum));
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
  if (InRangeAsDisplayed(*fmt_, v)) {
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

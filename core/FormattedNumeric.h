// TFormattedNumeric<T>: a typed quantity, a value in its internal unit with
// the numeric-format descriptor of its quantity type. Concrete quantity types
// (DSampleMass, DPressureRel, ...) derive from it and only pick their static
// descriptor. T is double, unsigned short or short.
#pragma once
#include <cstdint>

#include "core/FmtNum.h"

class SStreamRef;

template <class T>
class TFormattedNumeric {
 public:
  // A quantity without a value takes its descriptor's default.
  explicit TFormattedNumeric(const CFmtNum* fmt);
  // A quantity made from a value takes it unchanged (no snapping).
  TFormattedNumeric(const CFmtNum* fmt, T value) : fmt_(fmt), value_(value) {}
  TFormattedNumeric(const TFormattedNumeric&) = default;
  // Copies the value only: the descriptor belongs to the type.
  TFormattedNumeric& operator=(const TFormattedNumeric& o) {
    value_ = o.value_;
    return *this;
  }
  virtual ~TFormattedNumeric() = default;

  // The value passed through the format's displayed text and read back, in
  // display units: limits and values compared as the user sees them.
  static double ToDisplayedValue(const CFmtNum& fmt, T value) { return fmt.RoundToDisplay(static_cast<double>(value)); }

  // Parses text; on success stores it with SetValue. Returns the stored value
  // either way (unchanged on failure).
  virtual T SetFromText(const CStr& text);
  virtual bool Parse(const CStr& text, int* end, T& value) const;

  // Stores x; a value that equals a bound at display precision is snapped
  // onto it, any other value is stored as given.
  T SetValue(T x);
  T GetValue() const { return value_; }
  operator T() const { return value_; }

  const CFmtNum& GetFmt() const { return *fmt_; }
  // Shows the value with another format of the same quantity (the format
  // must outlive the quantity); the value is kept as it is.
  void UseFormat(const CFmtNum& fmt) { fmt_ = &fmt; }
  const CUnits& GetUnits() const { return fmt_->units; }
  // The display format fitted to the current display unit, automatic
  // notation resolved for this value: what a table column needs to show the
  // quantity's digits.
  SNumFormatSpec GetDisplayFormat() const;
  CStr Format() const { return fmt_->Format(static_cast<double>(value_)); }
  CStr FormatField() const { return fmt_->FormatField(static_cast<double>(value_)); }
  // Display text, one blank, the unit label (the blank also when it is empty).
  CStr FormatWithUnit() const;
  bool IsInRange() const { return fmt_->IsInRange(static_cast<double>(value_)); }
  double ToDisplay() const { return fmt_->units.ToDisplay(static_cast<double>(value_)); }
  CStr GetTextWithUnit() const { return FormatWithUnit(); }
  // Display text, one blank, then the text of the string id (the unit label
  // when the id is 0).
  CStr GetTextWithLabel(unsigned stringId) const;
  // x is a number in the user's display unit: it is converted to the internal
  // unit and stored snapped as SetValue does. Answers the stored value.
  T SetFromDisplayValue(double x);
  // Stores v; a value in range as displayed is clamped to [minimum, maximum]
  // (which only removes differences below the displayed precision), a value
  // out of range as displayed is kept as it is. 16-bit quantities compare
  // their range with ShortDisplayValue.
  T SetClamped(T v);
  // Parses text; on success stores the value as SetClamped does, on failure
  // keeps the value. Answers the stored value.
  T SetText(const CStr& text);

 protected:
  const CFmtNum* fmt_;
  T value_;
};

extern template class TFormattedNumeric<double>;
extern template class TFormattedNumeric<unsigned short>;
extern template class TFormattedNumeric<short>;

// A signed 16-bit number typed in the user's unit, thousands separators of
// the program locale allowed: true only when the whole text is one base-10
// integer of -32768..32767; value receives it converted to the internal unit,
// truncated toward zero. end receives the position where reading stopped.
bool ParseShortQuantity(const CFmtNum& fmt, const CStr& text, int* end, short& value);
// A 16-bit value rounded as displayed: written as the edit field shows it,
// read back (the value itself when that fails) and converted to the user's
// unit, truncated toward zero. Every range test of 16-bit quantities uses it.
short ShortDisplayValue(const CFmtNum& fmt, short value);
// The format's minimum <= value <= maximum, each rounded as displayed.
bool IsShortInRange(const CFmtNum& fmt, short value);

// Stored form: the internal value, little-endian (8 bytes for double, 2 for the others).
void Serialize(SStreamRef& ref, TFormattedNumeric<double>& q);
void Serialize(SStreamRef& ref, TFormattedNumeric<unsigned short>& q);
void Serialize(SStreamRef& ref, TFormattedNumeric<short>& q);

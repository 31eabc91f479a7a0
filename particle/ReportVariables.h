// What a particle report shows, as small stored values: a row variable (a
// per-class quantity of a table column or a row graph), a statistic
// variable (a statistic of the whole distribution) and a peak variable (a
// statistic of one peak). Each is a type and an option.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"

class CFormattedText;
class CQdFieldContainerBase;
class CQdCheckField;

namespace NPartlib {

class CVariable : public CBaseDataContainer {
 public:
  // Options of statistic and peak variables.
  static constexpr uint16_t kValue = 0;
  static constexpr uint16_t kSpread = 1;
  static constexpr uint16_t kInterval = 2;

  CVariable() = default;
  CVariable(int32_t type, uint16_t option) : type_(type), option_(option) {}

  void Reset() override {
    type_ = 0;
    option_ = 0;
  }
  // The marker 0xE0, the type as i32 and the option; the older form without
  // the marker holds the type as i16.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  int32_t GetType() const { return type_; }
  uint16_t GetOption() const { return option_; }
  void Assign(const CVariable& other) {
    type_ = other.type_;
    option_ = other.option_;
  }
  bool Equals(const CVariable& other) const { return type_ == other.type_ && option_ == other.option_; }
  // Option 1: the first text variant of a row variable, the spread over
  // the tests for statistic and peak variables.
  bool IsFirstVariant() const { return option_ == kSpread; }
  bool IsInterval() const { return option_ == kInterval; }
  // The quantity (format, unit and a value) the type's values are shown
  // in: a cumulative value for statistics and peaks.
  virtual TFormattedNumeric<double> GetQuantity() const;
  // The name of a column choice and of an option row for the basis. The
  // title texts are built with the report layer's units (unit codes, so a
  // heading follows the user's units when it is drawn).
  CFormattedText GetColumnHeader(uint16_t basis) const;

 private:
  int32_t type_ = 0;
  uint16_t option_ = 0;
};

class CRowVariable : public CVariable {
 public:
  using CVariable::CVariable;
  // By type: sizes, the fractions (3 or 4 decimals), areas, numbers, phi
  // sizes, settling velocities; a cumulative value for any other type.
  TFormattedNumeric<double> GetQuantity() const override;

  // The heading of a table column: number is the count of tests (the spread
  // headings name it), sieve chooses the sieve sense of the cumulative unit.
  CFormattedText GetColumnHeader(uint16_t basis, int number, bool sieve) const;
  using CVariable::GetColumnHeader;
  CStr GetName() const;
  // The axis title of the values and the title of their curves.
  CFormattedText GetValueTitle(uint16_t basis) const;
  CFormattedText GetGraphTitle(uint16_t basis) const;
  // The graph's title over sizes, phi sizes or settling velocities.
  CFormattedText GetSizeAxisTitle(uint16_t basis) const;
  CFormattedText GetPhiAxisTitle(uint16_t basis) const;
  CFormattedText GetVelocityAxisTitle(uint16_t basis) const;
};

class CPeakVariable : public CVariable {
 public:
  using CVariable::CVariable;
  // Type 14 stands for no value.
  static constexpr int32_t kNone = 14;
  // The column's name in the summary's options: the spread or interval
  // prefix, then the statistic (x1 and x2 the n-sigma multipliers of types
  // 10 and 11, level the confidence level of option 2).
  CStr GetOptionsLabel(double x1, double x2, double level) const;
};

class CStatVariable : public CVariable {
 public:
  CStatVariable() = default;
  CStatVariable(int32_t type, uint16_t option) : CVariable(type, option) {}
  void Reset() override {
    CVariable::Reset();
    selected_ = 0;
  }
  // The variable's record, then the selected flag as u16.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The statistic's row label in a summary table (empty for the spread
  // variant) and its name in the summary's options; x1 and x2 are the
  // n-sigma multipliers of types 8 and 9.
  CStr GetLabel(double x1, double x2) const;
  CStr GetOptionsLabel(double x1, double x2) const;

  bool IsPlain() const { return GetOption() == kValue; }
  bool IsSelected() const { return selected_ != 0; }
  void SetSelected(uint8_t on) { selected_ = on; }
  uint16_t& SelectedRef() { return selected_; }
  // A check box of a form bound to the selected flag; null where the form
  // has no such control.
  CQdCheckField* AddSelectedField(CQdFieldContainerBase& editor, int controlId);

 private:
  uint16_t selected_ = 0;
};

}  // namespace NPartlib

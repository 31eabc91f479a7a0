// Report texts stay unrendered in the document: a CFormattedText is a text
// with placeholders plus the typed quantities that fill them, and becomes a
// string only when a window draws it or an export writes it, through a
// CUnitsContext. So a finished report follows the user's current units.
//
// Placeholders (i a value index in decimal): "{%i%}" value, blank, unit;
// "{%i-v%}" value only; "{%i-u%}" unit only; "{%US:key%}" the current choice
// label of a unit selection of the context; "{%UT:key%}" the label of a unit
// of the context. Anything else is left in the text as it is.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "core/Str.h"
#include "core/UnitSelection.h"
#include "core/Units.h"

class CFormattedText {
 public:
  CFormattedText() = default;
  CFormattedText(const CStr& text) : text_(text) {}  // NOLINT: texts convert freely
  CFormattedText(const char16_t* text) : text_(text) {}  // NOLINT

  static CFormattedText FromNumber(const TFormattedNumeric<double>& value);
  static CFormattedText FromTextAndValues(const CStr& text, const CFormattedText& other);

  const CStr& GetText() const { return text_; }
  void SetText(const CStr& text) { text_ = text; }
  void AddValue(const TFormattedNumeric<double>& value) { values_.push_back({&value.GetFmt(), value.GetValue()}); }
  void AddValue(const CFmtNum* fmt, double value) { values_.push_back({fmt, value}); }
  size_t GetValueCount() const { return values_.size(); }
  TFormattedNumeric<double> GetValue(size_t i) const { return TFormattedNumeric<double>(values_[i].fmt, values_[i].value); }
  const CFmtNum& GetValueFormat(size_t i) const { return *values_[i].fmt; }
  double GetValueNumber(size_t i) const { return values_[i].value; }
  void ClearValues() { values_.clear(); }

 private:
  // The descriptor pointer and the base-unit number; kept apart from
  // TFormattedNumeric, whose assignment copies the number only.
  struct SValue {
    const CFmtNum* fmt;
    double value;
  };
  CStr text_;
  std::vector<SValue> values_;
};

class CUnitsContext {
 public:
  using Ptr = std::shared_ptr<CUnitsContext>;
  using SelectionMap = std::map<CStr, CUnitSelection::Ptr>;
  using UnitsMap = std::map<CStr, CUnits>;

  static Ptr Create(const CStr& name, SelectionMap selections, UnitsMap units);
  // The process-wide context named "default" with no codes.
  static Ptr GetDefault();
  // ctx when set, else the default context.
  static const CUnitsContext& Or(const Ptr& ctx) { return ctx ? *ctx : *GetDefault(); }

  const CStr& GetName() const { return name_; }
  CStr FormatText(const CFormattedText& text) const;
  CStr ExpandUnitCodes(const CStr& text) const;
  const SelectionMap& GetSelections() const { return selections_; }
  const UnitsMap& GetUnits() const { return units_; }

 private:
  CUnitsContext(const CStr& name, SelectionMap selections, UnitsMap units)
      : name_(name), selections_(std::move(selections)), units_(std::move(units)) {}
  CStr name_;
  SelectionMap selections_;
  UnitsMap units_;
};

// NFlowTvor::TSchematicChange<T...>: the value holder of every instrument
// control of a schematic. The first value it receives stays its initial
// value; each later one replaces the current value and marks the control
// changed when it differs from the initial one — texts by collation,
// quantities by the text they display in the initial value's format, so a
// difference below the shown precision does not count.
#pragma once
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/FormattedNumeric.h"
#include "core/Str.h"

namespace NFlowTvor {

// Valve positions and the temperature-control state of the
// instrument-settings step, 16-bit values.
using EAnalysisValvePosition = uint16_t;
using EBlendValvePosition = uint16_t;
using ELoopValvePosition = uint16_t;
using ETrapValvePosition = uint16_t;
using EVaporValvePosition = uint16_t;
using ETempControlState = uint16_t;

inline bool SchematicValueDiffers(const CStr& initial, const CStr& current) { return initial.Collate(current) != 0; }
template <class Q>
bool SchematicValueDiffers(const TFormattedNumeric<Q>& initial, const TFormattedNumeric<Q>& current) {
  const CFmtNum& f = initial.GetFmt();
  return f.Format(static_cast<double>(initial.GetValue())) != f.Format(static_cast<double>(current.GetValue()));
}
template <class T>
  requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
bool SchematicValueDiffers(const T& initial, const T& current) {
  return initial != current;
}

template <class... T>
class TSchematicChange {
 public:
  using Values = std::tuple<T...>;
  virtual ~TSchematicChange() = default;

  void Set(const T&... values) {
    Values v(values...);
    if (!initial_) initial_.emplace(v);
    current_.emplace(std::move(v));
    changed_ = Differs(std::index_sequence_for<T...>{});
    Apply();
  }
  // Pushes the current value into the control's picture and ports.
  virtual void Apply() {}

  const std::optional<Values>& Initial() const { return initial_; }
  const std::optional<Values>& Current() const { return current_; }
  bool IsChanged() const { return changed_; }
  bool HasBoth() const { return initial_.has_value() && current_.has_value(); }

 protected:
  std::optional<Values> initial_;
  std::optional<Values> current_;
  bool changed_ = false;

 private:
  template <size_t... I>
  bool Differs(std::index_sequence<I...>) const {
    return (SchematicValueDiffers(std::get<I>(*initial_), std::get<I>(*current_)) || ...);
  }
};

}  // namespace NFlowTvor

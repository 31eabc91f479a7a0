// CUnits: the unit of a value, an ordered product of simple units. Values are
// held in one internal unit per kind of quantity; a CUnits converts them to
// the user's display unit (displayed = internal x factor + offset, factor by
// factor) and back, and builds the unit label shown beside them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Str.h"

class CUnitSelection;

namespace NBaseUnit {

// One choice of a simple unit: the selection's choice id it serves (0 for a
// fixed unit), the string id of the unit label, and the conversion.
struct SUnitChoice {
  int32_t id = 0;
  uint16_t label = 0;
  double factor = 1.0;
  double offset = 0.0;
};

// One factor of a unit. Never changed after construction and always held by
// shared pointer: its identity is the object itself.
struct SSimpleUnit {
  std::string name;  // the unit type's name, e.g. "UT_GasPressure"; empty for NoUnits
  bool showLabel = true;
  std::vector<SUnitChoice> choices;  // never empty; the first is the fallback
  std::shared_ptr<CUnitSelection> selection;  // null for a fixed unit

  // The choice the selection's current id picks, else the first.
  const SUnitChoice& Current() const;
  // The choice with this id, else the first.
  const SUnitChoice& ChoiceWithId(int32_t id) const;
};

}  // namespace NBaseUnit

// Converting with choices other than the user's current ones, without
// touching the selections (for example to write a value in a fixed unit).
using CUnitChoiceOverride = std::map<std::shared_ptr<CUnitSelection>, int32_t>;

class CUnits {
 public:
  using SimplePtr = std::shared_ptr<const NBaseUnit::SSimpleUnit>;

  CUnits() = default;  // the empty unit: no factors
  // One fixed simple unit: one choice {0, label, x1, +0}, label shown.
  CUnits(const char* name, uint16_t label);
  // One simple unit following a selection.
  CUnits(const char* name, std::shared_ptr<CUnitSelection> selection,
         std::vector<NBaseUnit::SUnitChoice> choices, bool showLabel);

  // This unit's factors followed by other's (order matters for the label).
  CUnits Combine(const CUnits& other) const;

  // Same factor objects in the same order (identity, not content).
  friend bool operator==(const CUnits& a, const CUnits& b) { return a.factors_ == b.factors_; }
  friend bool operator!=(const CUnits& a, const CUnits& b) { return !(a == b); }
  bool HasCommonFactor(const CUnits& other) const;

  double ToDisplay(double internal) const;
  double ToDisplayWith(double internal, CUnitChoiceOverride overrides) const;
  // With an empty override map the inverse of ToDisplay.
  double FromDisplayWith(double displayed, CUnitChoiceOverride overrides) const;
  double FromDisplay(double displayed) const { return FromDisplayWith(displayed, {}); }
  // Product of the current factors, offsets ignored.
  double GetFactor() const;
  CStr GetLabel() const;

  const std::vector<SimplePtr>& Factors() const { return factors_; }

 private:
  std::vector<SimplePtr> factors_;
};

// The dimensionless unit; every call shares one simple unit, so results compare equal.
CUnits NoUnits();

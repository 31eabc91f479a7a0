#include "core/Units.h"

#include "core/UnitSelection.h"

namespace NBaseUnit {

const SUnitChoice& SSimpleUnit::ChoiceWithId(int32_t id) const {
  for (const auto& c : choices)
    if (c.id == id) return c;
  return choices.front();
}

const SUnitChoice& SSimpleUnit::Current() const {
  if (!selection) return choices.front();
  return ChoiceWithId(selection->GetCurrent());
}

}  // namespace NBaseUnit

namespace {

// The choice ids a conversion with overrides uses: the explicit entries, plus
// one level of links of each overridden selection. Explicit entries win.
void ExpandOverrides(CUnitChoiceOverride& overrides) {
  CUnitChoiceOverride noted;
  for (const auto& [selection, id] : overrides) {
    if (!selection) continue;
    for (const auto& [linked, mapping] : selection->GetLinks()) {
      auto it = mapping.find(id);
      noted[linked] = it != mapping.end() ? it->second : linked->GetCurrent();
    }
  }
  for (auto& [linked, id] : noted) overrides.emplace(linked, id);
}

const NBaseUnit::SUnitChoice& ChoiceFor(const NBaseUnit::SSimpleUnit& u, const CUnitChoiceOverride& overrides) {
  auto it = overrides.find(u.selection);
  return u.ChoiceWithId(it != overrides.end() ? it->second : u.selection->GetCurrent());
}

}  // namespace

CUnits::CUnits(const char* name, uint16_t label) {
  auto u = std::make_shared<NBaseUnit::SSimpleUnit>();
  u->name = name ? name : "";
  u->showLabel = true;
  u->choices.push_back({0, label, 1.0, 0.0});
  factors_.push_back(std::move(u));
}

CUnits::CUnits(const char* name, std::shared_ptr<CUnitSelection> selection,
               std::vector<NBaseUnit::SUnitChoice> choices, bool showLabel) {
  auto u = std::make_shared<NBaseUnit::SSimpleUnit>();
  u->name = name ? name : "";
  u->showLabel = showLabel;
  u->choices = std::move(choices);
  if (u->choices.empty()) u->choices.push_back({0, 0, 1.0, 0.0});  // keeps "never empty"
  u->selection = std::move(selection);
  factors_.push_back(std::move(u));
}

CUnits CUnits::Combine(const CUnits& other) const {
  CUnits r(*this);
  r.factors_.insert(r.factors_.end(), other.factors_.begin(), other.factors_.end());
  return r;
}

bool CUnits::HasCommonFactor(const CUnits& other) const {
  for (const auto& f : other.factors_)
    for (const auto& g : factors_)
      if (f == g) return true;
  return false;
}

double CUnits::ToDisplay(double x) const {
  for (const auto& f : factors_) {
    const auto& c = f->Current();
    x = x * c.factor + c.offset;
  }
  return x;
}

double CUnits::ToDisplayWith(double x, CUnitChoiceOverride overrides) const {
  ExpandOverrides(overrides);
  for (const auto& f : factors_) {
    if (!f->selection) continue;
    const auto& c = ChoiceFor(*f, overrides);
    x = x * c.factor + c.offset;
  }
  return x;
}

double CUnits::FromDisplayWith(double x, CUnitChoiceOverride overrides) const {
  ExpandOverrides(overrides);
  for (const auto& f : factors_) {
    if (!f->selection) continue;
    const auto& c = ChoiceFor(*f, overrides);
    x = (x - c.offset) / c.factor;
  }
  return x;
}

double CUnits::GetFactor() const {
  double r = 1.0;
  for (const auto& f : factors_) r *= f->Current().factor;
  return r;
}

CStr CUnits::GetLabel() const {
  if (factors_.size() == 1) return CStr(static_cast<unsigned>(factors_.front()->Current().label));
  CStr r;
  for (const auto& f : factors_) {
    if (!f->showLabel) continue;
    CStr t(static_cast<unsigned>(f->Current().label));
    if (t.IsEmpty()) continue;
    if (!r.IsEmpty() && t.GetAt(0) != u'/') r += u'\u00B7';
    r += t;
  }
  return r;
}

CUnits NoUnits() {
  static const CUnits none("", nullptr, {{0, 0, 1.0, 0.0}}, false);
  return none;
}

// NGasAds::CUDREditPressures: the pressure button of the gas-adsorption
// user-defined report's options page and dialog, the report pressures
// dialog over one slot's range and the sample's measured points.
#pragma once
#include <functional>

#include "reports/python/UDREditor.h"

class CPressureRange;
class CPressureTableBase;

namespace NGasAds {

class CUDRType;

class CUDREditPressures : public NUserDefReport::CEditPressures {
 public:
  explicit CUDREditPressures(CUDRType& report);
  // The report pressures dialog (5175) on the slot's range and a copy of
  // the sample's measured points; on OK the points' exclusions for the
  // report are written back and the form is marked modified.
  void Edit(int slot) override;
  // Takes the place of the modal dialog in tests: edits the range and the
  // points copy, answers OK.
  using Runner = std::function<bool(CPressureRange& range, CPressureTableBase* points)>;
  static Runner& DialogRunner();

 private:
  CUDRType& report_;
};

}  // namespace NGasAds

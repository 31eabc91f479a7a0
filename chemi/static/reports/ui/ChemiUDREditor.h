// The options page of the static-chemisorption user-defined report (list
// id 1008): the five script slots and the script list (CUDREditor on the
// page template 13040), whose pressure buttons open the family's report
// pressures dialog on one slot's range and the sample's points.
#pragma once
#include <functional>

#include "reports/python/UDREditor.h"

namespace NStaticChemi {

class CUDRType;

class CUDREditPressures : public NUserDefReport::CEditPressures {
 public:
  explicit CUDREditPressures(CUDRType& report) : report_(report) {}
  // The dialog edits the report's first range in the slot's place: the
  // slot's range goes in, comes back on OK, and the report's own range is
  // as it was either way.
  void Edit(int slot) override;
  // Told the slot whose range an OK took, after the report's own range is
  // back: the options page refreshes that slot's open views with it.
  std::function<void(int slot)> changed;

 private:
  CUDRType& report_;
};

}  // namespace NStaticChemi

// The options page and the slots' interactive editors.
void InstallChemiUDREditors();

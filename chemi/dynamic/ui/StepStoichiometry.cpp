#include "chemi/dynamic/ui/StepStoichiometry.h"

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/ui/StoParamEditor.h"

bool EditStepStoichiometry(CQdEditorBase* parent, MetalTable& stepTable, const std::shared_ptr<MetalTable>& shared,
                           bool editable, const std::function<void(StoParamEditor&)>& prepare) {
  MetalTable working(stepTable);
  // The metals the sample holds now, with the stoichiometry this experiment
  // was given for the metals of those names.
  if (shared) working.Assign(*shared);
  working.ApplyStoichiometryMap(stepTable.RebuildStoichiometryMap());
  MetalTable::StoMap map = working.RebuildStoichiometryMap();
  if (map.empty()) return false;
  StoParamEditor dialog(parent, map, !editable);
  if (prepare) prepare(dialog);
  if (!dialog.RunModal() || !editable) return false;
  working.ApplyStoichiometryMap(map);
  stepTable = working;
  return true;
}

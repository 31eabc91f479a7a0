#include "forms/PressureRangeSubEditor.h"

#include "core/PressureQuantities.h"
#include "core/PressureRange.h"
#include "forms/EditorBase.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"

namespace {

// The editor a container belongs to: itself, or the editor of a sub-editor.
CQdEditorBase* EditorOf(CQdFieldContainerBase* container) {
  if (auto* editor = dynamic_cast<CQdEditorBase*>(container)) return editor;
  if (auto* sub = dynamic_cast<CSubEditor*>(container)) return sub->GetParent();
  return nullptr;
}

}  // namespace

CPressureRangeSubEditor::CPressureRangeSubEditor(CPressureRange& range, CQdFieldContainerBase* parent, int lowerId,
                                                 int lowerUnitId, int upperId, int upperUnitId)
    : CSubEditor(EditorOf(parent)), range_(range) {
  // The width comes from the edit format and the decimals from the display
  // format of the quantity. Both are given in the stored unit: the field
  // adapts them to the user's display unit whenever it writes the value, so
  // they follow a change of the unit while the dialog is open. (The display
  // format of absolute pressures has no width of its own; the edit width
  // keeps the typed text from being cut to a few characters.)
  const CFmtNum& fmt = range.IsAbsolute() ? PressureAbsFullFmt() : PressureRelFmt();
  const int width = fmt.editSpec.width;
  const int decimals = fmt.displaySpec.decimals;
  auto add = [&](int id, double& member, int unitId) -> CQdNumericEditField<double>* {
    // Bare fields without a range of their own: a report may take relative
    // pressures above 1, or a bound past the instrument's pressures; only the
    // order of the two bounds is checked (below).
    auto* field = new CQdNumericEditField<double>(id, member, width, decimals, 0, unitId, fmt.units);
    return static_cast<CQdNumericEditField<double>*>(AddField(field));
  };
  lower_ = add(lowerId, range.LowerRef(), lowerUnitId);
  upper_ = add(upperId, range.UpperRef(), upperUnitId);
  CQdEditorBase* editor = GetParent();
  if (lower_ && upper_ && editor) {
    minMax_ = new CQdMinMaxSubEditor<double>(editor, lower_, upper_, 0.0);
    parent->AddSubEditor(minMax_);
  }
}

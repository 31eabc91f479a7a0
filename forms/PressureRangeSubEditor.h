// CPressureRangeSubEditor: edits a CPressureRange as two numeric fields,
// minimum and maximum. A relative range is edited as relative pressures
// (DPressureRel); an absolute one as absolute pressures (DPressureAbsFull),
// shown and typed in the user's pressure unit and stored in mmHg. A min/max
// sub-editor with a gap of 0 marks a maximum below the minimum (warning 5),
// which keeps the dialog from being accepted until the order is right.
//
// The fields belong to the editor and reach the range when they are saved;
// the range must outlive the dialog.
#pragma once
#include "forms/SubEditor.h"

class CPressureRange;
template <class T>
class CQdNumericEditField;
template <class T>
class CQdMinMaxSubEditor;

class CPressureRangeSubEditor : public CSubEditor {
 public:
  // parent is the editor or one of its sub-editors. Use
  // CQdFieldContainerBase::AddPressureRangeSubEditor, which also hands the
  // sub-editor to the parent.
  CPressureRangeSubEditor(CPressureRange& range, CQdFieldContainerBase* parent, int lowerId, int lowerUnitId,
                          int upperId, int upperUnitId);

  CPressureRange& GetRange() const { return range_; }
  // Null when the control id was already taken in the editor.
  CQdNumericEditField<double>* GetLowerField() const { return lower_; }
  CQdNumericEditField<double>* GetUpperField() const { return upper_; }
  CQdMinMaxSubEditor<double>* GetMinMaxSubEditor() const { return minMax_; }

 private:
  CPressureRange& range_;
  CQdNumericEditField<double>* lower_ = nullptr;
  CQdNumericEditField<double>* upper_ = nullptr;
  CQdMinMaxSubEditor<double>* minMax_ = nullptr;
};

// CFlowChemSPCOptionsEditor: the dialog (template 21123) in which the user
// ticks the SPC variables of a flow-chemisorption SPC document, one box per
// entry of the variable table (508 + the entry's place), and the number of
// peaks of the peak-count variable (edit 570, usable while its box is
// ticked). OK rebuilds the list from the ticks in table order; Cancel leaves
// it as it was.
#pragma once
#include <array>

#include "chemi/dynamic/reports/FlowChemSPCVarList.h"
#include "forms/QdFormDialog.h"

class CFlowChemSPCOptionsEditor : public CMessageFormDlg {
 public:
  enum : int { IDD_VARIABLES = 21123, IDC_FIRST_VARIABLE = 508, IDC_PEAKS_LABEL = 569, IDC_PEAKS = 570 };

  CFlowChemSPCOptionsEditor(plat::Window* parent, CFlowChemSPCVarList& list);
  ~CFlowChemSPCOptionsEditor() override;

  bool InitFields() override;
  bool CanAccept() override;

  std::array<short, CFlowChemSPCVariable::kCount>& GetTicks() { return ticks_; }
  UFirstNPeaks& GetPeaks() { return peaks_; }

 private:
  CFlowChemSPCVarList& list_;
  std::array<short, CFlowChemSPCVariable::kCount> ticks_{};
  UFirstNPeaks peaks_;
};

// Makes the dialog the way the family's variable list is edited.
void InstallFlowChemSPCVariableEditor();

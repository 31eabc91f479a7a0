// CFlowChemSPCOptEditor: the page of a flow-chemisorption SPC document
// (template 1384): the SPC document's page whose variables button runs the
// family's variable chooser and then checks the graph sets against the new
// list. InstallFlowChemSPCEditors makes it the options' editor and the
// variable dialog the way the list is edited.
#pragma once
#include "reports/spc/ui/SPCReportOptEditor.h"

class CFlowChemSPCOpt;

class CFlowChemSPCOptEditor : public CSPCReportOptEditor {
 public:
  CFlowChemSPCOptEditor(int templateId, CFlowChemSPCOpt* options, CContainer* frame);
  ~CFlowChemSPCOptEditor() override;

  // An accepted choice checks the graph sets, refreshes the page and marks
  // it modified.
  int OnEditVariables(zEvent* e) override;

 private:
  CFlowChemSPCOpt* options_;
};

void InstallFlowChemSPCEditors();

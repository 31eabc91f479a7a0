// CGasLibSPCOptEditor: the page of a gas-adsorption SPC document (template
// 1384): the SPC document's page with the family's variable chooser behind
// its variables button. InstallGasAdsSPCEditors installs the family's
// windows: this page as the options' editor, the variable choosers, and the
// surface-area dialog of the thickness-curve save-as.
#pragma once
#include "reports/spc/ui/SPCReportOptEditor.h"

class CGasLibSPCOpt;

class CGasLibSPCOptEditor : public CSPCReportOptEditor {
 public:
  CGasLibSPCOptEditor(int templateId, CGasLibSPCOpt* options, CContainer* frame);
  ~CGasLibSPCOptEditor() override;

  // The chooser with this page as its parent; an accepted choice refreshes
  // the page and marks it modified.
  int OnEditVariables(zEvent* e) override;

 private:
  CGasLibSPCOpt* options_;
};

void InstallGasAdsSPCEditors();

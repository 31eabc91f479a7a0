// The options form of the validation report: one check box per report the
// validation covers. Box 100 + e edits entry e of the selection; an entry
// whose box the form lacks keeps its value.
#pragma once
#include "forms/QdEditor.h"

class CValidationReportType;

class CValidationEditor : public CQdEditor {
 public:
  enum : int { IDD = 5356, IDC_FIRST = 100 };
  CValidationEditor(CValidationReportType& report, CContainer* frame, int templateId = IDD);
  // How many entries got a box.
  int GetBoundCount() const { return bound_; }

 private:
  int bound_ = 0;
};

void InstallValidationEditors();

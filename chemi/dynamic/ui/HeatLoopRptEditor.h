// The options pages of the heat of adsorption and loop calibration reports:
// the experiments each may include and, for the heat report, its two pages
// and whether the overlay samples' experiments join the fit.
#pragma once
#include <memory>

#include "forms/QdEditor.h"

class CHeatRpt;
class CLoopCalRpt;
class CNexilExperimentRows;

class CHeatRptEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21026, IDC_TABLE = 101, IDC_GRAPH = 102, IDC_OVERLAYS = 103 };
  enum : unsigned { IDS_OPEN_SAMPLE = 22383 };
  CHeatRptEditor(CHeatRpt* report, CContainer* frame);
  ~CHeatRptEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

class CLoopCalRptEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21028 };
  enum : unsigned { IDS_OPEN_SAMPLE = 22383 };
  CLoopCalRptEditor(CLoopCalRpt* report, CContainer* frame);
  ~CLoopCalRptEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

// Installs the pages as the two reports' option editors.
void InstallHeatLoopReportEditors();

// The options pages of the pulse chemisorption and active surface reports:
// the experiments each may include, and for the pulse report the reference
// of the uptake (the saturated peaks, whose count is editable only while
// they are the reference, or the calculated injection volume).
#pragma once
#include <memory>

#include "forms/QdEditor.h"

class CActiveSurfaceReport;
class CNexilExperimentRows;
class CPulseChemi;
class CQdField;
class CQdRadioField;

class CPulseChemiEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21025, IDC_REFERENCE_FIRST = 100, IDC_REFERENCE_LAST = 101, IDC_PEAKS = 102,
               IDC_PEAKS_LABEL = 103, IDC_PEAKS_UNIT = 104 };
  enum : unsigned { IDS_OPEN_SAMPLE = 21901 };
  CPulseChemiEditor(CPulseChemi* report, CContainer* frame);
  ~CPulseChemiEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

class CActiveSurfaceReportEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21029 };
  enum : unsigned { IDS_OPEN_SAMPLE = 21943 };
  CActiveSurfaceReportEditor(CActiveSurfaceReport* report, CContainer* frame);
  ~CActiveSurfaceReportEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

// Installs the pages as the two reports' option editors.
void InstallPulseReportEditors();

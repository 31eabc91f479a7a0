// The one-field panels of the one-page editors that take a stored file
// over: the analysis conditions from a conditions file (*.ANC), the report
// options from a report-options file (*.RPO).
#pragma once
#include "forms/SubEditor.h"

class CFileSelectComboField;
class CJaxtilAnalysisCond;
class CJaxtilReportOptions;
class CQdEditor;

class CNoviceAnlCondSubEditor : public CSubEditor {
 public:
  enum : int { IDC_CONDITIONS = 1216 };
  CNoviceAnlCondSubEditor(CQdEditor* host, CJaxtilAnalysisCond* record);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CFileSelectComboField* combo_ = nullptr;
};

class CNoviceReportOptionsSubEditor : public CSubEditor {
 public:
  enum : int { IDC_REPORT_OPTIONS = 1240 };
  CNoviceReportOptionsSubEditor(CQdEditor* host, CJaxtilReportOptions* record);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CFileSelectComboField* combo_ = nullptr;
};

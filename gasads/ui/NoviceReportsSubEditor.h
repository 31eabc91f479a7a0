// CNoviceReportsSubEditor: the report panel of the simple sample editor: one
// combo of report-options files ("*.RPO" of that kind's folder), bound to the
// options' title. Choosing a file loads its report settings into the
// sample's options; the parent editor then shows them and is marked
// modified. A file that cannot be read shows its error.
#pragma once
#include "forms/SubEditor.h"

class CGasAdsReportOpt;
class CFileSelectComboField;
struct zEvent;

class CNoviceReportsSubEditor : public CSubEditor {
 public:
  enum : int { kRpoFileKind = 4 };

  CNoviceReportsSubEditor(CQdEditorBase* parent, CGasAdsReportOpt* options, int controlId);
  ~CNoviceReportsSubEditor() override;

  int OnSettingsFileChosen(zEvent* e);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CGasAdsReportOpt* options_;
  CStr displayName_;
  CFileSelectComboField* combo_ = nullptr;
};

// Creates the panel on the control and hands it to the parent (which owns
// it); null when the parent's form has no such control.
CNoviceReportsSubEditor* CreateNoviceReportsSubEditor(CQdEditorBase* parent, CGasAdsReportOpt* options, int controlId);

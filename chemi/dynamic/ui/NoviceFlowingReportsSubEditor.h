// CNoviceFlowingReportsSubEditor: the report panel of the flow-chemisorption
// sample pages: one combo of report-options files of that kind's folder,
// showing the options' title. Choosing a file loads its report settings
// (integration settings included) into the sample's options; the parent
// editor then shows them and is marked modified. A file that cannot be read
// shows its error and leaves the options as they were.
#pragma once
#include "core/Str.h"
#include "forms/SubEditor.h"

class CNexilReportOptions;
class CFileSelectComboField;
struct zEvent;

class CNoviceFlowingReportsSubEditor : public CSubEditor {
 public:
  enum : int { kRpoFileKind = 4 };

  CNoviceFlowingReportsSubEditor(CQdEditorBase* parent, CNexilReportOptions* options, int controlId);
  ~CNoviceFlowingReportsSubEditor() override;

  int OnSettingsFileChosen(zEvent* e);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CNexilReportOptions* options_;
  CStr displayName_;
  CFileSelectComboField* combo_ = nullptr;
};

// Creates the panel on the control and hands it to the parent (which owns
// it); null when the parent's form has no such control.
CNoviceFlowingReportsSubEditor* AddNoviceFlowingReportsSubEditor(CNexilReportOptions* options, CQdEditorBase* parentEditor,
                                                                 int controlId);

// CNexilReportOptsEditor: the report-options page of the flow-chemisorption
// documents (template 21022): the common report list, settings combo and
// overlay button, plus the button that opens the peak-integration settings
// all the family's reports share.
#pragma once
#include "reports/framework/ui/ReportOptionsEditorBase.h"

class CNexilReportOptions;
class CQdButtonField;

class CNexilReportOptsEditor : public CROBaseEditor {
 public:
  enum : int { IDD_TEMPLATE = 21022, IDC_INTEGRATION = 115 };
  // Documents of the reduced kind do not offer the integration settings.
  enum : uint16_t { kReducedOption = 6158 };

  CNexilReportOptsEditor(CNexilReportOptions* options, CContainer* frame);
  ~CNexilReportOptsEditor() override;

  // The settings' dialog; the page is modified only when the confirmed
  // settings differ from those before.
  int OnIntegrationOptions(zEvent* e);

 private:
  CNexilReportOptions* nexil_;
  CQdButtonField* integration_ = nullptr;
};

// Installs the page as the report options' editor.
void InstallNexilReportOptsEditor();

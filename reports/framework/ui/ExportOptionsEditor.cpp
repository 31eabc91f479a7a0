#include "reports/framework/ui/ExportOptionsEditor.h"

#include "reports/framework/ui/ExportOptions.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "forms/CheckField.h"

CExportOptionsEditor::CExportOptionsEditor(plat::Window* parent, CReportDest& destination, CExportOptions& options,
                                           bool hasSamples, bool hasRecords, int templateId)
    : CMessageFormDlg(parent, templateId), options_(options) {
  CQdCheckField* checks[6] = {};
  for (int i = 0; i < 6; ++i) checks[i] = AddBoolCheckField(options_.FlagMember(i), kFlagControls[i]);
  // Flag 0 applies to every record; flags 1-4 describe samples only.
  for (int i = 1; i <= 4; ++i)
    if (checks[i] && !hasSamples) checks[i]->Disable();
  if (checks[5]) {
    if (!hasRecords) checks[5]->Disable();
    // Without a sample check box 120 is disabled but keeps its check, and
    // flag 5 stays open to conditions and methods.
    else if (checks[2]) checks[2]->EnableWhenChecked(checks[5], false);
  }
  destEditor_ = CReportDestSubEditor::Create(destination, this);
}

CExportOptionsEditor::~CExportOptionsEditor() = default;

bool CExportOptionsEditor::CanAccept() {
  // The destination's fields edit it in place; a field in error keeps the form open.
  return CMessageFormDlg::CanAccept() && !(destEditor_ && destEditor_->HasFieldErrors());
}

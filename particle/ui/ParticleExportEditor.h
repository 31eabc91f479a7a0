// The export of particle-sizing samples and methods: the options dialog
// (descriptive tables or one of the three text tables, and where the export
// goes) and the family's export function that the program's export command
// calls with the chosen files.
#pragma once
#include <memory>

#include "forms/QdFormDialog.h"
#include "reports/framework/ui/ExportOptions.h"

class CReportDest;
class CReportDestSubEditor;
class CQdCheckField;
class CQdComboBoxField;

namespace NPartlib {

class CExportOptionsVedeze;

class CExportOptionsEditor : public CMessageFormDlg {
 public:
  enum : int { IDD = 24077 };
  enum : int { IDC_KIND = 200, IDC_TEXT_TABLE = 122, IDC_LOG = 124, IDC_SETUP = 120, IDC_LABELS = 125 };

  // The set-up check is enabled with a; the text-table check, its kind and
  // the log check with b.
  CExportOptionsEditor(bool a, bool b, CReportDest* destination, CExportOptionsVedeze& options);
  ~CExportOptionsEditor() override;
  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  // The enable rule of the text-table check.
  void ApplyTextTableRule();

 private:
  bool a_, b_;
  CExportOptionsVedeze& options_;
  std::unique_ptr<CExportOptionsVedeze> copy_;
  CReportDestSubEditor* destination_ = nullptr;
  CQdComboBoxField* kind_ = nullptr;
};

// The family's export function (family code 6).
NExportOptions::ExportFn GetExportFn();

}  // namespace NPartlib

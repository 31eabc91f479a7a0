// The export of pycnometer samples and methods: the options dialog (which
// sections, and where the export goes) and the family's export function
// that the program's export command calls with the chosen files.
#pragma once
#include <memory>

#include "forms/QdFormDialog.h"
#include "reports/framework/ui/ExportOptions.h"

class CReportDest;
class CReportDestSubEditor;

namespace NPyc {

class CExportOptionsZiri;

class CExportOptionsEditor : public CMessageFormDlg {
 public:
  enum : int { IDD_WITH_DESTINATION = 23032, IDD_WITHOUT_DESTINATION = 23033 };
  enum : int { IDC_HEADERS = 125, IDC_LOG = 124, IDC_SETUP = 120, IDC_CYCLES = 200, IDC_P1 = 201, IDC_P2 = 202 };

  // The set-up check is enabled with enableSetup, the data and log checks
  // with enableData; destination may be null (no destination fields).
  CExportOptionsEditor(bool enableSetup, bool enableData, CReportDest* destination, CExportOptionsZiri& options);
  ~CExportOptionsEditor() override;
  bool CanAccept() override;
  bool CanCancel() override;

 private:
  CExportOptionsZiri& options_;
  std::unique_ptr<CExportOptionsZiri> copy_;
  CReportDestSubEditor* destination_ = nullptr;
};

// The family's export function (family code 7).
NExportOptions::ExportFn GetExportFn();

}  // namespace NPyc

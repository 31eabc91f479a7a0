// CExportOptionsEditor: the form in which the user chooses what an export
// of records describes (the six check boxes of the export options, offered
// as far as the chosen files are of the kinds they apply to) and where it
// goes (the report-destination fields below them). OK stores both.
#pragma once
#include "forms/QdFormDialog.h"

class CExportOptions;
class CReportDest;
class CReportDestSubEditor;

class CExportOptionsEditor : public CMessageFormDlg {
 public:
  // Check boxes by flag 0..5.
  static constexpr int kFlagControls[6] = {125, 124, 120, 122, 123, 121};
  enum : int { IDD_GASADS = 5570, IDD_CHEMSTAT = 13060, IDD_HGPORO = 19102 };

  CExportOptionsEditor(plat::Window* parent, CReportDest& destination, CExportOptions& options, bool hasSamples,
                       bool hasRecords, int templateId);
  ~CExportOptionsEditor() override;

  bool CanAccept() override;
  CReportDestSubEditor* GetDestinationEditor() const { return destEditor_; }

 private:
  CExportOptions& options_;
  CReportDestSubEditor* destEditor_ = nullptr;  // owned by the form
};

// CGasAdsReportOptEditor: the full editor of gas-adsorption report options
// (template 5110): the common report-options editor (report list with check
// marks, report options button, overlays, settings files) and the family's
// transpiration switch with the tube's inside diameter, shown only for
// instrument models with the transpiration correction (option 8212).
#pragma once
#include "reports/framework/ui/ReportOptionsEditorBase.h"

class CGasAdsReportOpt;
class CQdCheckField;
template <class T>
class CQdNumericEditField;

class CGasAdsReportOptEditor : public CROBaseEditor {
 public:
  enum : int { IDC_TRANSPIRATION = 11160, IDC_TUBE_DIAMETER_LABEL = 11161, IDC_TUBE_DIAMETER_UNIT = 11162,
               IDC_TUBE_DIAMETER = 11163 };

  CGasAdsReportOptEditor(int templateId, CGasAdsReportOpt* options, CContainer* frame);
  ~CGasAdsReportOptEditor() override;

  CQdCheckField* GetTranspirationField() const { return transpiration_; }
  CQdNumericEditField<double>* GetDiameterField() const { return diameter_; }

 private:
  CGasAdsReportOpt* gasOptions_;
  CQdCheckField* transpiration_ = nullptr;
  CQdNumericEditField<double>* diameter_ = nullptr;
};

// Installs the editor as CGasAdsReportOpt's full editor (the window layer's
// start-up): the parent must be a document frame (CContainer) window.
void InstallGasAdsReportOptEditor();
// Both windows of the options: the full editor, and the report panel of the
// sample's simple editor (CNoviceReportsSubEditor).
void InstallGasAdsReportOptionWindows();

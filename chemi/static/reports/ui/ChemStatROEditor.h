// CChemStatROEditor: the report-options page of static-chemisorption
// samples, methods and report-options files (template 5110): the common
// report list with its check marks, the button that opens the options of the
// report under the cursor, overlays and settings files, plus the family's
// filler-rod switch with the rod's inside diameter. The fields stay hidden
// on instrument models without a filler rod; the values are still stored.
// A check box turns on the smoothing of the collected isotherms before
// their reduction (the options' flag the analysis data reads).
#pragma once
#include "reports/framework/ui/ReportOptionsEditorBase.h"

class CChemStatReportOptions;
class CContainer;
class CQdCheckField;
template <class T>
class CQdNumericEditField;

class CChemStatROEditor : public CROBaseEditor {
 public:
  enum : int { IDD_TEMPLATE = 5110, IDC_FILLER_ROD = 11160, IDC_DIAMETER_LABEL = 11161, IDC_DIAMETER_UNIT = 11162,
               IDC_DIAMETER = 11163, IDC_SMOOTHING = 11164 };
  // The instrument option of the models with a filler rod.
  enum : uint16_t { kFillerRodOption = 4099 };
  enum : unsigned { IDS_PAGE_TITLE = 3437, IDS_NO_TEMPLATE = 1771 };

  CChemStatROEditor(CChemStatReportOptions* options, CContainer* frame);
  ~CChemStatROEditor() override;

  CQdCheckField* GetFillerRodField() const { return fillerRod_; }
  CQdNumericEditField<double>* GetDiameterField() const { return diameter_; }
  CQdCheckField* GetSmoothingField() const { return smoothing_; }

 private:
  CChemStatReportOptions* chemOptions_;
  CQdCheckField* fillerRod_ = nullptr;
  CQdNumericEditField<double>* diameter_ = nullptr;
  CQdCheckField* smoothing_ = nullptr;
};

// Builds the page for the options in a document window; false (with one
// message) when its template cannot be made.
bool EditChemStatReportOptions(CChemStatReportOptions& options, CContainer* frame);

// The page in the document windows: a report-options file on its own, and
// after the other pages of a sample or method. Installed after the sample's
// pages, whose provider it follows.
void InstallChemStatROEditor();

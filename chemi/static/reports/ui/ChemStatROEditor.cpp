#include "chemi/static/reports/ui/ChemStatROEditor.h"

#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSample.h"
#include "core/Units.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/DialogTemplate.h"

namespace {

bool ChemStatROTemplateHas(int id) {
  auto t = plat::FindDialogTemplate(CChemStatROEditor::IDD_TEMPLATE);
  return t && t->FindControl(id);
}

}  // namespace

CChemStatROEditor::CChemStatROEditor(CChemStatReportOptions* options, CContainer* frame)
    : CROBaseEditor(IDD_TEMPLATE, options, frame), chemOptions_(options) {
  if (!chemOptions_) return;
  const bool offered = chemOptions_->GetSubsetOptions().IsOn(kFillerRodOption);
  if (ChemStatROTemplateHas(IDC_FILLER_ROD))
    fillerRod_ = AddShortCheckField(reinterpret_cast<short&>(chemOptions_->fillerRod), IDC_FILLER_ROD);
  if (ChemStatROTemplateHas(IDC_DIAMETER))
    diameter_ = static_cast<CQdNumericEditField<double>*>(AddField(new CQdNumericEditField<double>(
        IDC_DIAMETER, chemOptions_->fillerRodDiameter, IDC_DIAMETER_LABEL, IDC_DIAMETER_UNIT)));
  // The diameter matters only while the rod is in the tube.
  if (fillerRod_ && diameter_) fillerRod_->EnableWhenChecked(diameter_, false);
  const int rodControls[] = {IDC_FILLER_ROD, IDC_DIAMETER, IDC_DIAMETER_LABEL, IDC_DIAMETER_UNIT};
  if (!offered)
    for (int id : rodControls) ShowField(id, false);
  // The page is shared with gas adsorption, which leaves this box hidden.
  if (ChemStatROTemplateHas(IDC_SMOOTHING)) {
    smoothing_ = AddShortCheckField(reinterpret_cast<short&>(chemOptions_->OptionFlag()), IDC_SMOOTHING);
    if (plat::Window* w = GetDlgItem(IDC_SMOOTHING)) w->ShowWindow(true);
  }
  InitFields();
  // The page is shared with gas adsorption, whose switch is another: the
  // family's own words on the check box and the label.
  if (plat::Window* w = GetDlgItem(IDC_FILLER_ROD))
    w->SetWindowText(CStr(static_cast<unsigned>(CChemStatReportOptions::IDS_FILLER_ROD)).Std());
  if (plat::Window* w = GetDlgItem(IDC_DIAMETER_LABEL))
    w->SetWindowText(CStr(static_cast<unsigned>(CChemStatReportOptions::IDS_FILLER_ROD_LABEL)).Std());
  if (!offered) {
    // Controls without a field (the statics) go with the fields.
    for (int id : rodControls)
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  RefreshSampleStatus(true);
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
}

CChemStatROEditor::~CChemStatROEditor() = default;

bool EditChemStatReportOptions(CChemStatReportOptions& options, CContainer* frame) {
  // The size check logs its own message when the template cannot be made.
  if (!frame || !GetDialogTemplateSize(CChemStatROEditor::IDD_TEMPLATE).created) return false;
  new CChemStatROEditor(&options, frame);  // the frame owns its pages
  return true;
}

void InstallChemStatROEditor() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        const bool editView = operation == 21 || operation == 23;
        // A report-options file on its own: its one page.
        if (auto* options = dynamic_cast<CChemStatReportOptions*>(&record); options && editView)
          return EditChemStatReportOptions(*options, &container);
        bool shown = previous && previous(container, record, operation, extra);
        // A sample's or method's report settings follow its other pages;
        // the pages are all there only when this one is too.
        if (auto* sample = dynamic_cast<CChemStatSample*>(&record); shown && editView && sample)
          if (CChemStatReportOptions* options = sample->GetReportOptions())
            shown = EditChemStatReportOptions(*options, &container);
        return shown;
      });
}

#include "chemi/dynamic/ui/PulseChemiEditor.h"

#include "chemi/dynamic/reports/ActiveSurfaceReport.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "chemi/dynamic/ui/BETRptEditor.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

namespace {

// Installs one page maker for a report type.
template <class Report, class Editor>
void Install(uint16_t listId) {
  CNexilReport::SetOptionsEditor(listId, [](CNexilReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    auto* typed = dynamic_cast<Report*>(&report);
    if (!frame || !typed || !GetDialogTemplateSize(Editor::IDD_EDITOR).created) return false;
    new Editor(typed, frame);  // the frame owns its pages
    frame->ShowPage(0);
    return true;
  });
}

}  // namespace

CPulseChemiEditor::CPulseChemiEditor(CPulseChemi* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report,
                                                 SExperimentListOptions::WithTypeFilter(CPulseChemi::kExperimentType),
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  if (report->referenceChoice > 1) report->referenceChoice = 0;
  auto* reference = new CQdRadioField(IDC_REFERENCE_FIRST, IDC_REFERENCE_LAST, MakeFieldData(&report->referenceChoice));
  if (!AddField(reference)) reference = nullptr;
  CQdField* peaks = AddField(new CQdNumericEditField<short>(IDC_PEAKS, report->saturationPeaks, IDC_PEAKS_LABEL,
                                                            IDC_PEAKS_UNIT));
  // The count of saturated peaks matters only while they are the reference.
  if (reference && peaks) reference->EnableWhenSelected(peaks, IDC_REFERENCE_FIRST, false);
  InitFields();
}

CPulseChemiEditor::~CPulseChemiEditor() = default;

bool CPulseChemiEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

CActiveSurfaceReportEditor::CActiveSurfaceReportEditor(CActiveSurfaceReport* report, CContainer* frame)
    : CQdEditor(IDD_EDITOR, frame, report, report ? report->GetFileSpec() : CFileSpec()) {
  if (!report) return;
  rows_ = std::make_unique<CNexilExperimentRows>(*this, *report, SExperimentListOptions::WithTypeFilter(13),
                                                 std::initializer_list<unsigned>{IDS_OPEN_SAMPLE});
  InitFields();
}

CActiveSurfaceReportEditor::~CActiveSurfaceReportEditor() = default;

bool CActiveSurfaceReportEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (rows_) rows_->Fill();
  return ok;
}

void InstallPulseReportEditors() {
  Install<CPulseChemi, CPulseChemiEditor>(CPulseChemi::kListId);
  Install<CActiveSurfaceReport, CActiveSurfaceReportEditor>(CActiveSurfaceReport::kListId);
}

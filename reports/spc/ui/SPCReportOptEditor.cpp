#include "reports/spc/ui/SPCReportOptEditor.h"

#include "core/FormatText.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCReport.h"
#include "reports/spc/SPCTabularReport.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/ui/SPCGraphSetEditor.h"
#include "reports/spc/ui/SPCTabularEditor.h"

namespace {

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

}  // namespace

void InstallSPCReportEditors() {
  CSPCGraphSet::SetEditorFactory([](CSPCGraphSet& set, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame) return;
    new CSPCGraphSetEditor(&set, frame);  // the frame owns its pages
    frame->ShowPage(0);
  });
  CSPCTabularReport::SetEditorFactory([](CSPCTabularReport& report, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame) return;
    new CSPCTabularEditor(&report, frame);
    frame->ShowPage(0);
  });
}

CSPCReportOptEditor::CSPCReportOptEditor(int templateId, CSPCReportOpt* options, CContainer* frame)
    : CROBaseEditor(templateId, options, frame), spc_(options) {
  InstallSPCReportEditors();
  if (!spc_) return;
  auto button = [&](int id, int (CSPCReportOptEditor::*handler)(zEvent*)) -> CQdButtonField* {
    if (!TemplateHas(templateId, id)) return nullptr;
    CQdButtonField* b = AddButtonField(id);
    if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
    return b;
  };
  button(IDC_EDIT_VARIABLES, &CSPCReportOptEditor::OnEditVariables);
  button(IDC_SAMPLE_FILES, &CSPCReportOptEditor::OnSelectSampleFiles);
  report_ = button(IDC_GENERATE, &CSPCReportOptEditor::OnGenerateReport);
  if (TemplateHas(templateId, IDC_RECALCULATE)) AddShortCheckField(spc_->RecalculateAlwaysRef(), IDC_RECALCULATE);
  if (TemplateHas(templateId, IDC_LABEL_POINTS)) AddShortCheckField(spc_->LabelPointsRef(), IDC_LABEL_POINTS);

  // A destination named by a pattern takes the SPC file's name.
  CReportDest& dest = spc_->GetDefaultDestination();
  if (dest.GetFileSpec().HasWildcards()) {
    CFileSpec named = dest.GetFileSpec();
    named.SetStem(spc_->GetFileSpec().GetStem());
    dest.SetFileSpec(named);
  }
  destination_ = CReportDestSubEditor::Create(dest, this);
  if (destination_) {
    destination_->Refresh();
    // The fields that fit the destination as it was saved: a saved file
    // destination stays one.
    destination_->OnDestinationChanged(dest.kind);
  }
  InitFields();
  // Only after the fields exist: the button has a window to enable.
  if (report_) {
    std::vector<CFileSpec> listed;
    report_->Enable(!spc_->GetSampleList().Files(listed).empty());
  }
}

CSPCReportOptEditor::~CSPCReportOptEditor() = default;

void CSPCReportOptEditor::UpdateFields() {
  if (spc_) spc_->NumberDuplicateGraphSets();
  CROBaseEditor::UpdateFields();
}

bool CSPCReportOptEditor::LoadSettingsFile(const CFileSpec& file) {
  return spc_ ? spc_->LoadSettingsFrom(file) : CROBaseEditor::LoadSettingsFile(file);
}

void CSPCReportOptEditor::AfterVariablesEdited() {
  UpdateFields();
  SetModified(true);
}

int CSPCReportOptEditor::OnSelectSampleFiles(zEvent*) {
  if (!spc_) return 1;
  const CBaseSPCVarList* list = spc_->GetVarList();
  const CStr title(FormatFromStringId(IDS_SELECT_SAMPLES_TITLE) % (list ? list->GetTitle() : CStr()).ToWide());
  const bool chosen = spc_->GetSampleList().SelectFiles(title);
  const std::vector<CFileSpec> files = spc_->GetSampleList().GetFiles();
  if (chosen && !files.empty() && destination_) {
    CReportDest& dest = spc_->GetDefaultDestination();
    CFileSpec spec = dest.GetFileSpec();
    spec.SetFolder(files.front().GetFolder());
    dest.SetFileSpec(spec);
    destination_->Refresh();
  }
  if (report_) report_->Enable(!files.empty());
  if (chosen) SetModified(true);
  return 1;
}

int CSPCReportOptEditor::OnGenerateReport(zEvent*) {
  if (!spc_) return 1;
  const bool hadRecords = spc_->GetData().GetCount() != 0;
  GenerateSPCReport(*spc_);
  // Records computed for a document that keeps them are part of it now:
  // without the mark they would be lost when it closes unsaved.
  if (!hadRecords && !spc_->IsRecalculateAlways() && spc_->GetData().GetCount() != 0) SetModified(true);
  return 1;
}

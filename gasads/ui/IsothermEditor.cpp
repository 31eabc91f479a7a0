#include "gasads/ui/IsothermEditor.h"

#include "documents/HrxHub.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/FieldContainer.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/ui/InteractiveReportPage.h"
#include "gasads/ui/IsothermInteractiveEditor.h"
#include "gasads/ui/IsothermPlotEditor.h"

namespace {

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

}  // namespace

// ---------------------------------------------------------------- fields

void CIsothermFields::Build(CQdFieldContainerBase& c, CIsothermReportType& r, std::function<void(int)> onPlotOptions) {
  using T = CIsothermReportType;
  report_ = &r;
  auto update = [this](CQdCheckField* f) {
    if (f) f->setNotifyChanged([this] { UpdatePlotControls(); });
  };
  c.AddShortCheckField(AsShort(r.pages[T::kTabularPage]), IDC_ISO_TABULAR);
  const int plotIds[] = {IDC_ISO_LINEAR, IDC_ISO_LOG, IDC_ISO_ABS_LINEAR, IDC_ISO_ABS_LOG, IDC_ISO_COMPOSITION};
  for (int i = 0; i < 5; ++i) update(c.AddShortCheckField(AsShort(r.pages[T::kLinearRelative + i]), plotIds[i]));
  update(c.AddShortCheckField(AsShort(r.tabular[T::kWeightPercent]), IDC_ISO_WEIGHT_COLUMN));
  plotDependents_[0] = c.AddShortCheckField(AsShort(r.branches[T::kAdsorptionBranch]), IDC_ISO_ADSORPTION);
  plotDependents_[1] = c.AddShortCheckField(AsShort(r.branches[T::kDesorptionBranch]), IDC_ISO_DESORPTION);
  CQdCheckField* overlay = c.AddShortCheckField(AsShort(r.plots[0].Flag(kPlotAllDataSets)), IDC_ISO_OVERLAY);
  plotDependents_[2] = overlay;
  if (overlay) overlay->setNotifyChanged([this] { OnOverlayChanged(); });
  c.AddShortCheckField(AsShort(r.tabular[T::kElapsedTime]), IDC_ISO_ELAPSED_COLUMN);
  c.AddShortCheckField(AsShort(r.tabular[T::kInterval]), IDC_ISO_INTERVAL_COLUMN);
  CQdRadioField* basis = c.AddRadioField(AsShort(r.basis), IDC_ISO_BASIS_GRAM, IDC_ISO_BASIS_ENTERED);
  CQdNumericEditField<double>* area = c.AddNumericEditField(IDC_ISO_AREA, r.enteredArea, IDC_ISO_AREA_LABEL,
                                                            IDC_ISO_AREA_UNIT);
  if (basis && area) basis->EnableWhenSelected(area, IDC_ISO_BASIS_ENTERED, false);
  for (int i = 0; i < 5; ++i) {
    CQdButtonField* b = c.AddButtonField(IDC_ISO_PLOT_OPTIONS_FIRST + i);
    plotButtons_[static_cast<size_t>(i)] = b;
    if (b) b->setNotifyClicked([onPlotOptions, i] {
      if (onPlotOptions) onPlotOptions(i);
    });
  }
}

void CIsothermFields::UpdatePlotControls() {
  if (!report_) return;
  bool any = false;
  for (int i = 0; i < 5; ++i) any = any || report_->pages[CIsothermReportType::kLinearRelative + i] != 0;
  for (CQdField* f : plotDependents_)
    if (f) f->Enable(any);
  for (int i = 0; i < 5; ++i)
    if (CQdField* b = plotButtons_[static_cast<size_t>(i)])
      b->Enable(report_->pages[CIsothermReportType::kLinearRelative + i] != 0);
}

void CIsothermFields::OnOverlayChanged() {
  if (!report_) return;
  const uint16_t on = report_->plots[0].GetFlag(kPlotAllDataSets);
  for (size_t i = 1; i < report_->plots.size(); ++i) report_->plots[i].SetFlag(kPlotAllDataSets, on);
}

// ---------------------------------------------------------------- form view

IsothermEditor::IsothermEditor(CIsothermReportType& report, CContainer* frame)
    : CQdEditor(static_cast<int>(report.GetOptionsTemplateId()), frame, &report, report.GetFileSpec()),
      report_(report) {
  fields_.Build(*this, report_, [this](int plot) { OpenPlotOptions(plot); });
  InitFields();
  fields_.UpdatePlotControls();
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, false);
  }
}

void IsothermEditor::OpenPlotOptions(int plot) {
  if (plot < 0 || plot >= kIsoPlotKinds) return;
  auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!doc) return;
  const int index = doc->AddChild(this, nullptr);
  if (index < 0) return;
  CContainer* child = doc->GetChild(index);
  // Without its template the new window stays empty.
  if (child && GetDialogTemplateSize(IDD_ISO_PLOT_OPTIONS).created) {
    CreatePlotOptionsEditor(plot, report_.plots[static_cast<size_t>(plot)], child, report_.GetFileSpec());
    if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  }
  doc->ActivateChild(index);
}

// ---------------------------------------------------------------- dialog

CIsothermDlg::CIsothermDlg(CQdEditorBase* editor, CIsothermReportType& report)
    : CInteractiveModalDialog(editor, static_cast<int>(report.GetOptionsTemplateId()), &report), editor_(editor),
      report_(report) {
  fields_.Build(*this, report_, [this](int plot) { RunPlotOptions(plot); });
}

bool CIsothermDlg::InitFields() {
  const bool ok = CInteractiveModalDialog::InitFields();
  fields_.UpdatePlotControls();
  return ok;
}

void CIsothermDlg::RunPlotOptions(int plot) {
  if (plot < 0 || plot >= kIsoPlotKinds) return;
  CIsothermPlotOptionsDlg dlg(this, editor_, plot, report_.plots[static_cast<size_t>(plot)]);
  dlg.RunModal();
}

// ---------------------------------------------------------------- install

void InstallIsothermEditors() {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* isotherm = dynamic_cast<CIsothermReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!isotherm || !container) return false;
    if (!GetDialogTemplateSize(static_cast<int>(isotherm->GetOptionsTemplateId())).created) return false;
    new IsothermEditor(*isotherm, container);
    container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  e.interactive = [](CReportType& report, plat::Window* parent, CReportType*, std::shared_ptr<void> generator,
                     uint16_t) {
    auto* isotherm = dynamic_cast<CIsothermReportType*>(&report);
    return isotherm &&
           OpenIsothermInteractiveEditor(*isotherm, parent, InteractiveDataSets(generator), ProgramSettingsAccess());
  };
  e.dialog = [](CReportType& report, CInteractive* editor, int) {
    auto* isotherm = dynamic_cast<CIsothermReportType*>(&report);
    if (!isotherm) return false;
    auto* own = dynamic_cast<CIsothermInteractive*>(editor);
    CIsothermDlg dlg(own ? &own->GetEditor() : nullptr, *isotherm);
    return dlg.RunModal();
  };
  CReportType::SetEditors(CIsothermReportType::kListId, std::move(e));
}

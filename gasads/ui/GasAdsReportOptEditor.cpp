#include "gasads/ui/GasAdsReportOptEditor.h"

#include "core/Units.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "gasads/ui/NoviceReportsSubEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

}  // namespace

CGasAdsReportOptEditor::CGasAdsReportOptEditor(int templateId, CGasAdsReportOpt* options, CContainer* frame)
    : CROBaseEditor(templateId, options, frame), gasOptions_(options) {
  if (!gasOptions_) return;
  const bool offered = gasOptions_->GetSubsetOptions().IsOn(CGasAdsReportOpt::kTranspirationOption);
  if (TemplateHas(templateId, IDC_TRANSPIRATION)) {
    transpiration_ = static_cast<CQdCheckField*>(
        AddField(new CQdCheckField(IDC_TRANSPIRATION, MakeFieldData(gasOptions_->TranspirationData()))));
  }
  if (TemplateHas(templateId, IDC_TUBE_DIAMETER)) {
    diameter_ = static_cast<CQdNumericEditField<double>*>(
        AddField(new CQdNumericEditField<double>(IDC_TUBE_DIAMETER, *gasOptions_->TubeDiameterData(), 5, 2,
                                                 IDC_TUBE_DIAMETER_LABEL, IDC_TUBE_DIAMETER_UNIT, NoUnits())));
    if (diameter_)
      diameter_->SetRange(CReportOptionsSubset::kMinTubeDiameter, CReportOptionsSubset::kMaxTubeDiameter);
  }
  // The diameter matters only while the correction is applied.
  if (transpiration_ && diameter_) transpiration_->EnableWhenChecked(diameter_, false);
  if (!offered) {
    for (int id : {IDC_TRANSPIRATION, IDC_TUBE_DIAMETER, IDC_TUBE_DIAMETER_LABEL, IDC_TUBE_DIAMETER_UNIT})
      ShowField(id, false);
  }
  InitFields();
  if (!offered) {
    // Controls without a field (the statics) go with the fields.
    for (int id : {IDC_TRANSPIRATION, IDC_TUBE_DIAMETER, IDC_TUBE_DIAMETER_LABEL, IDC_TUBE_DIAMETER_UNIT})
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
  }
  RefreshSampleStatus(true);
  SetTitle(CStr(static_cast<unsigned>(CGasAdsReportOpt::IDS_META_ROOT)));
}

CGasAdsReportOptEditor::~CGasAdsReportOptEditor() = default;

void InstallGasAdsReportOptEditor() {
  CGasAdsReportOpt::SetFullEditorFactory([](CGasAdsReportOpt& options, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame || !GetDialogTemplateSize(CGasAdsReportOpt::IDD_GASADS_REPORT_OPTIONS).created) return false;
    // The frame owns its pages.
    new CGasAdsReportOptEditor(CGasAdsReportOpt::IDD_GASADS_REPORT_OPTIONS, &options, frame);
    return true;
  });
}

void InstallGasAdsReportOptionWindows() {
  InstallGasAdsReportOptEditor();
  GasAdsSimpleEditorParts().reports = [](CQdEditor& form, CGasAdsSample& sample, int controlId) -> CSubEditor* {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    return options ? CreateNoviceReportsSubEditor(&form, options, controlId) : nullptr;
  };
}

#include "porosimetry/ui/LPEvacEditor.h"

#include <algorithm>

#include "documents/ui/DocumentContainer.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "porosimetry/LPEvacuation.h"

namespace {

template <class T>
void SetClamped(TFormattedNumeric<T>& q, double v) {
  const CFmtNum& f = q.GetFmt();
  q.SetValue(static_cast<T>(std::clamp(v, f.minimum, f.maximum)));
}

}  // namespace

CLPEvacSubEditor::CLPEvacSubEditor(CQdEditorBase* parent, CLPEvacuation* evac) : CSubEditor(parent), evac_(evac) {
  if (!evac_) return;
  auto* type = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_TYPE_FIRST, IDC_TYPE_CUSTOM, MakeFieldData(&evac_->SampleType))));
  CQdField* rate = AddNumericEditField(IDC_RATE, evac_->EvacRate, IDC_RATE_LABEL, IDC_RATE_UNIT);
  gauge_ = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_GAUGE_FIRST, IDC_GAUGE_LAST, MakeFieldData(&evac_->CrossoverGauge))));
  CQdField* text = AddField(new CQdStaticField(IDC_GAUGE_TEXT));
  CQdField* mediumPressure =
      AddNumericEditField(IDC_MEDIUM_PRESSURE, evac_->MediumCrossoverPressure, 0, IDC_MEDIUM_PRESSURE_UNIT);
  CQdField* mediumVacuum =
      AddNumericEditField(IDC_MEDIUM_VACUUM, evac_->MediumCrossoverVacuum, 0, IDC_MEDIUM_VACUUM_UNIT);
  CQdField* fast = AddNumericEditField(IDC_FAST, evac_->FastCrossover, IDC_FAST_LABEL, IDC_FAST_UNIT);
  CQdField* pressure = AddNumericEditField(IDC_PRESSURE, evac_->EvacPressure, IDC_PRESSURE_LABEL, IDC_PRESSURE_UNIT);
  CQdField* time = AddField(new CQdNumericEditField<unsigned short>(IDC_TIME, evac_->EvacTime, IDC_TIME_LABEL,
                                                                     IDC_TIME_UNIT));
  if (type) {
    // Only the custom type takes typed values.
    for (CQdField* f : {rate, static_cast<CQdField*>(gauge_), text, fast, pressure, time})
      if (f) type->EnableWhenSelected(f, IDC_TYPE_CUSTOM, false);
    type->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CLPEvacSubEditor::OnSampleType);
  }
  if (gauge_) {
    if (mediumPressure) gauge_->EnableWhenSelected(mediumPressure, IDC_GAUGE_FIRST, false);
    if (mediumVacuum) gauge_->EnableWhenSelected(mediumVacuum, IDC_GAUGE_VACUUM, false);
  }
}

void CLPEvacSubEditor::ApplyPresets() {
  if (!evac_) return;
  const uint16_t t = evac_->SampleType;
  if (t != CLPEvacuation::kCustom) {
    const CLPEvacuation::SPreset& p = CLPEvacuation::Preset(t);
    SetClamped(evac_->EvacRate, p.evacRate);
    SetClamped(evac_->FastCrossover, p.fastCrossover);
    SetClamped(evac_->EvacPressure, p.evacPressure);
    SetClamped(evac_->EvacTime, p.evacTime);
    SetClamped(evac_->MediumCrossoverPressure, p.mediumCrossoverPressure);
    SetClamped(evac_->MediumCrossoverVacuum, p.mediumCrossoverVacuum);
    evac_->CrossoverGauge = p.crossoverGauge;
  }
  for (CQdField* f : GetFields()) f->Load();
  EnableMediumCrossover();
}

void CLPEvacSubEditor::EnableMediumCrossover() {
  if (!evac_) return;
  const bool custom = evac_->SampleType == CLPEvacuation::kCustom;
  if (CQdField* f = FindField(IDC_MEDIUM_PRESSURE))
    f->Enable(custom && evac_->CrossoverGauge == CLPEvacuation::kGaugePressure);
  if (CQdField* f = FindField(IDC_MEDIUM_VACUUM))
    f->Enable(custom && evac_->CrossoverGauge == CLPEvacuation::kGaugeVacuum);
}

int CLPEvacSubEditor::OnSampleType(zEvent*) {
  ApplyPresets();
  if (CQdEditorBase* p = GetParent()) p->SetModified(true);
  return 1;
}

CLPEvacEditor::CLPEvacEditor(CContainer* parent, CLPEvacuation* evac, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file) {
  if (!evac || !Exists()) return;
  TrackData(*evac);
  sub_ = static_cast<CLPEvacSubEditor*>(AddSubEditor(new CLPEvacSubEditor(this, evac)));
  if (sub_)
    for (CQdField* f : sub_->GetFields()) AddStatusField(f, kStatusMask);
  InitFields();
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
  SampleStatus status = 0;
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_ACCEPTED) {
      status = r.status;
      ApplySampleStatus(r.status, false);
    }
  }
  UpdateFields();
  // A sample past its setup shows its settings as they were run.
  if (sub_ && (status & kStatusMask) == 0) sub_->ApplyPresets();
}

CLPEvacEditor* OpenLPEvacEditor(CLPEvacuation& evac, CDocumentContainer& container, CQdEditor& opener,
                                const CFileSpec& file) {
  if (const int open = container.FindChildWithPage(CLPEvacEditor::IDD); open >= 0) {
    container.ShowChild(open, true);
    container.ActivateChild(open);
    CContainer* child = container.GetChild(open);
    return child && !child->GetPages().empty() ? dynamic_cast<CLPEvacEditor*>(child->GetPages().back()) : nullptr;
  }
  if (!GetDialogTemplateSize(CLPEvacEditor::IDD).created) return nullptr;
  const int index = container.AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container.GetChild(index) : nullptr;
  if (!child) return nullptr;
  auto* page = new CLPEvacEditor(child, &evac, file);
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container.ActivateChild(index);
  return page;
}

#include "gasads/ui/CollFreespaceEditor.h"

#include <cmath>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "platform/ui/DialogTemplate.h"

namespace {

int TemplateOf(const CGasCollFreespace* r) {
  return r ? r->GetEditorTemplateId() : static_cast<int>(CGasCollFreespaceEditor::IDD_FREESPACE);
}

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

CStr FileNamePart(const CStr& path) {
  const std::u16string& s = path.Std();
  const size_t cut = s.find_last_of(u"/\\");
  return cut == std::u16string::npos ? path : CStr(s.substr(cut + 1).c_str());
}

}  // namespace

CGasCollFreespaceEditor::CGasCollFreespaceEditor(CGasCollFreespace* record, CContainer* frame, const CFileSpec& file,
                                                 CGasAdsCollectedData* data, int layoutId)
    : CQdEditor(layoutId ? layoutId : TemplateOf(record), frame, record, file), record_(record), data_(data),
      templateId_(layoutId ? layoutId : TemplateOf(record)), narrow_(TemplateOf(record) == IDD_FREESPACE_NARROW) {
  if (!record_) return;
  CGasCollFreespace& r = *record_;
  const CSubsetOptions& o = r.GetSubsetOptions();
  const bool both = r.measuredWarmPresent && r.measuredColdPresent;

  // A sample that was never analysed has nothing measured: a measuring
  // method would compute with values that do not exist.
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response != HRX_REFUSED && answer.status == 1 && r.method <= 1 && !r.measuredWarmPresent &&
        !r.measuredColdPresent) {
      r.method = 2;
      LogWarningId(IDS_NOTHING_MEASURED, 2);
    }
  }

  const int last = Narrow() ? IDC_METHOD_LAST_NARROW : IDC_METHOD_LAST;
  if (r.method > last - IDC_METHOD_FIRST) r.method = 2;
  method_ = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_METHOD_FIRST, last, MakeFieldData(&r.method))));
  if (method_) {
    method_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CGasCollFreespaceEditor::OnFreeSpaceChanged);
  }

  measuredCold_ = static_cast<CQdStaticField*>(AddStaticField(IDC_MEASURED_COLD, CStr()));
  if (measuredCold_) {
    AddStatusField(measuredCold_, 6);
    if (method_) method_->EnableWhenSelected(measuredCold_, 100, false);
  }
  auto changed = [this](CQdNumericEditField<double>* f) {
    if (!f) return;
    AddStatusField(f, 6);
    f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasCollFreespaceEditor::OnFreeSpaceChanged);
    if (method_) method_->EnableWhenSelected(f, 102, false);
  };
  if (Narrow()) {
    if (measuredCold_) measuredCold_->Enable(both);
    // The narrow models enter the cold value as a factor of -10 to 10.
    if (std::fabs(r.enteredCold.GetValue()) > 10) r.enteredCold = DFreespaceVolume(0.0);
    cold_ = AddNumericEditField(IDC_COLD, r.enteredCold, IDC_COLD_UNIT, 0);
    if (cold_) cold_->SetRange(-10.0, 10.0);
    changed(cold_);
  } else {
    if (measuredCold_ && method_) method_->EnableWhenSelected(measuredCold_, 101, false);
    if (measuredCold_) measuredCold_->Enable(both);
    measuredWarm_ = static_cast<CQdStaticField*>(AddStaticField(IDC_MEASURED_WARM, CStr()));
    if (measuredWarm_) {
      AddStatusField(measuredWarm_, 6);
      if (method_) {
        method_->EnableWhenSelected(measuredWarm_, 100, false);
        method_->EnableWhenSelected(measuredWarm_, 101, false);
      }
      measuredWarm_->Enable(both);
    }
    warm_ = AddNumericEditField(IDC_WARM, r.enteredWarm, IDC_WARM_LABEL, IDC_WARM_UNIT);
    changed(warm_);
    cold_ = AddNumericEditField(IDC_COLD, r.enteredCold, IDC_COLD_LABEL, IDC_COLD_UNIT);
    changed(cold_);
  }

  if (TemplateHas(templateId_, IDC_PORT_VOLUME) && o.IsOn(8210)) {
    const CStr text = FormatTextWith(CStr(IDS_PORT_VOLUME), r.portVolume.FormatWithUnit().ToWide());
    if (CQdField* f = AddStaticField(IDC_PORT_VOLUME, text)) f->Show(true);
  }

  if (!Narrow()) {
    if (data_ && data_->CheckInstrumentKind()) {
      if (plat::Window* w = GetDlgItem(IDC_COLD_LABEL)) w->SetWindowText(CStr(IDS_COLD_ALT).Std());
      if (plat::Window* w = GetDlgItem(IDC_WARM_LABEL)) w->SetWindowText(CStr(IDS_WARM_ALT).Std());
    }
    if (r.nonIdealityMode > 1) r.nonIdealityMode = 0;
    mode_ = static_cast<CQdRadioField*>(
        AddField(new CQdRadioField(IDC_MODE_OFF, IDC_MODE_ON, MakeFieldData(&r.nonIdealityMode))));
    if (mode_)
      mode_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this,
                                           &CGasCollFreespaceEditor::OnNonIdealityModeChanged);
    if (data_)
      if (CQdCheckField* c = AddShortCheckField(data_->GetCompressibilityData().CorrectFreeSpace, IDC_SOURCE_CHECK)) {
        if (mode_) mode_->EnableWhenSelected(c, IDC_MODE_OFF, false);
        c->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CGasCollFreespaceEditor::OnSourceChanged);
      }
    if (CQdField* s = AddStaticField(IDC_SOURCE, CStr()); s && mode_) mode_->EnableWhenSelected(s, IDC_MODE_OFF, false);
    factor_ = AddNumericEditField(IDC_FACTOR, r.nonIdealityFactor, IDC_FACTOR_LABEL, 0);
    if (factor_) {
      AddStatusField(factor_, 6);
      if (mode_) mode_->EnableWhenSelected(factor_, IDC_MODE_ON, false);
      factor_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasCollFreespaceEditor::OnFreeSpaceChanged);
    }
    auto hide = [this](int id) {
      if (plat::Window* w = GetDlgItem(id)) w->ShowWindow(false);
    };
    if (!(o.IsOn(8209) && o.IsOn(8199))) {
      hide(IDC_MODE_OFF);
      hide(IDC_MODE_ON);
    }
    if (!o.IsOn(8199))
      for (int id : {static_cast<int>(IDC_SOURCE_CHECK), static_cast<int>(IDC_SOURCE), static_cast<int>(IDC_SOURCE_LABEL)})
        hide(id);
    if (!o.IsOn(8209) && factor_) factor_->Show(false);
  } else if (TemplateHas(templateId_, IDC_CORRECTION)) {
    auto* c = AddNumericEditField(IDC_CORRECTION, r.correction, IDC_CORRECTION_LABEL, IDC_CORRECTION_UNIT);
    if (c) {
      if (method_) method_->EnableWhenSelected(c, 105, false);
      c->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CGasCollFreespaceEditor::OnFreeSpaceChanged);
    }
  }
  InitFields();
}

CGasCollFreespaceEditor::~CGasCollFreespaceEditor() = default;

bool CGasCollFreespaceEditor::InitFields() {
  RefreshMeasuredTexts();
  KeepAppliedState();
  const bool ok = CQdEditor::InitFields();
  ApplyMethodChoices();
  ShowCompressibilitySource();
  if (record_ && record_->method == 2 && factor_) factor_->Enable(true);
  if (!adjusted_ && data_ && data_->CheckInstrumentKind()) {
    // The longer labels of that line need room.
    ShiftControl(IDC_WARM_LABEL, 0, 10);
    ShiftControl(IDC_WARM, 10, 10);
    ShiftControl(IDC_WARM_UNIT, 10, 10);
    ShiftControl(IDC_COLD_LABEL, 0, 16);
    ShiftControl(IDC_COLD, 16, 16);
    ShiftControl(IDC_COLD_UNIT, 16, 16);
  }
  adjusted_ = true;
  return ok;
}

void CGasCollFreespaceEditor::ApplyMethodChoices() {
  if (!method_ || !record_) return;
  const CGasCollFreespace& r = *record_;
  const bool both = r.measuredWarmPresent && r.measuredColdPresent;
  method_->ShowChoice(100, !r.createdWithMethod1);
  method_->ShowChoice(101, r.createdWithMethod1);
  method_->EnableChoice(100, both && !r.createdWithMethod1);
  method_->EnableChoice(101, both && r.createdWithMethod1);
  method_->EnableChoice(103, false);
  method_->ShowChoice(103, false);
  method_->EnableChoice(104, r.GetSampleTubeLink() != nullptr);
}

void CGasCollFreespaceEditor::RefreshMeasuredTexts() {
  if (!record_) return;
  auto text = [this](bool present, const DFreespaceVolume& v, unsigned pattern) {
    const CStr value = present ? v.Format() : CStr(u"    ---  ");
    return Narrow() ? value : FormatTextWith(CStr(pattern), value.ToWide());
  };
  if (measuredCold_)
    measuredCold_->SetText(text(record_->measuredColdPresent, record_->measuredCold, IDS_MEASURED_COLD));
  if (measuredWarm_)
    measuredWarm_->SetText(text(record_->measuredWarmPresent, record_->measuredWarm, IDS_MEASURED_WARM));
}

void CGasCollFreespaceEditor::ShowCompressibilitySource() {
  plat::Window* w = GetDlgItem(IDC_SOURCE);
  if (!w) return;
  CStr text;
  if (data_) {
    text = data_->GetCompressibilitySourceText();
    if (!data_->IsSpecialInstrument()) text = FileNamePart(text);
  }
  w->SetWindowText(text.Std());
}

void CGasCollFreespaceEditor::EnableInteractiveChoices() {
  if (!method_) return;
  method_->EnableChoice(100, data_ && data_->IsSpecialInstrument());
  for (int id : {101, 103, 106}) method_->EnableChoice(id, false);
  for (int id : {102, 104, 105, 107}) method_->EnableChoice(id, true);
}

void CGasCollFreespaceEditor::ShiftControl(int id, int leftDelta, int rightDelta) {
  plat::Window* w = GetDlgItem(id);
  if (!w) return;
  plat::Rect r = w->GetWindowRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  r.left += leftDelta;
  r.right += rightDelta;
  w->MoveWindow(r);
}

void CGasCollFreespaceEditor::KeepAppliedState() {
  if (!record_) return;
  applied_ = std::make_unique<CGasCollFreespace>(*record_);
  if (data_) appliedCorrection_ = data_->GetCompressibilityData().CorrectFreeSpace;
}

void CGasCollFreespaceEditor::KeepPerGramQuantities() {
  if (!record_ || !data_ || !applied_) return;
  const double derived = data_->GetPerGramDoseMass();
  if (derived > 0 && derived != data_->GetSampleMass()) {
    CGasCollFreespace now(*record_);
    int16_t& correction = data_->GetCompressibilityData().CorrectFreeSpace;
    const int16_t correctionNow = correction;
    *record_ = *applied_;
    correction = appliedCorrection_;
    data_->RebasePerGramDoses();
    *record_ = now;
    correction = correctionNow;
  }
  KeepAppliedState();
}

int CGasCollFreespaceEditor::OnFreeSpaceChanged(zEvent*) {
  KeepPerGramQuantities();
  RefreshMeasuredTexts();
  OnFreeSpaceEdited();
  return 1;
}

int CGasCollFreespaceEditor::OnNonIdealityModeChanged(zEvent*) {
  KeepPerGramQuantities();
  if (record_ && data_) {
    if (CAdsorptiveDataSubset* a = data_->GetAdsorptive(); a && record_->nonIdealityMode == 0 && a->UsesFixedDensityFactor())
      LogMessageBoxId(IDS_FIXED_FACTOR, this, 2);
    if (auto* sample = dynamic_cast<CGasAdsSample*>(data_->GetRootRecord()))
      sample->SetCompressibilityCorrection(record_->nonIdealityMode != 0);
  }
  ShowCompressibilitySource();
  OnFreeSpaceEdited();
  return 1;
}

int CGasCollFreespaceEditor::OnSourceChanged(zEvent*) {
  KeepPerGramQuantities();
  ShowCompressibilitySource();
  OnFreeSpaceEdited();
  return 1;
}

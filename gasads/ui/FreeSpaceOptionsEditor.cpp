#include "gasads/ui/FreeSpaceOptionsEditor.h"

#include <cmath>

#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The narrow models' second "volume" is a bare factor: no unit, so no
// conversion into the user's free-space unit, shown with four decimals.
const CFmtNum& FreespaceFactorFmt() {
  static const CFmtNum fmt(-10, 10, 0, SNumFormatSpec{8, 4, 0}, SNumFormatSpec{8, 4, 0}, NoUnits());
  return fmt;
}

bool TemplateHas(int templateId, int id) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(id);
}

}  // namespace

CGasAdsFreespaceEditor::CGasAdsFreespaceEditor(int templateId, CGasAdsFreespace* options, CContainer* frame,
                                               const CFileSpec& file)
    : CQdEditor(templateId, frame, options, file), options_(options) {
  if (!options_) return;
  const CSubsetOptions& o = options_->GetSubsetOptions();
  mask_ = o.IsOn(8206) ? 5 : 7;
  const bool narrow = o.IsOn(1031);
  // The models with a narrow second volume edit it as a factor of -10 to 10;
  // a volume from another model is no such factor.
  if (narrow && std::fabs(options_->FreespaceVolume2.GetValue()) > 10) options_->FreespaceVolume2 = DFreespaceVolume(0.0);
  // Edited through the volume's own format, a factor typed while the user
  // shows free space in another unit would be rescaled as a volume.
  if (narrow) options_->FreespaceVolume2.UseFormat(FreespaceFactorFmt());

  const int last = TemplateHas(templateId, IDC_TYPE_LAST) ? IDC_TYPE_LAST : IDC_TYPE_LAST_SHORT;
  const int choices = last - IDC_TYPE_FIRST + 1;
  if (options_->FreeSpaceType >= choices) options_->FreeSpaceType = 0;
  if (TemplateHas(templateId, IDC_TYPE_FIRST)) {
    // The stored type is a 16-bit word; the radio group edits it as one.
    type_ = AddRadioField(reinterpret_cast<short&>(options_->FreeSpaceType), IDC_TYPE_FIRST, last);
    if (type_) AddStatusField(type_, mask_);
  }
  auto numeric = [&](int id, TFormattedNumeric<double>& q, int label, int unit, int forType) {
    if (!TemplateHas(templateId, id)) return static_cast<CQdNumericEditField<double>*>(nullptr);
    auto* f = AddNumericEditField(id, q, label, unit);
    if (f) {
      if (type_) type_->EnableWhenSelected(f, IDC_TYPE_FIRST + forType, false);
      AddStatusField(f, mask_);
    }
    return f;
  };
  auto check = [&](int id, short& member, int forType) {
    if (!TemplateHas(templateId, id)) return static_cast<CQdCheckField*>(nullptr);
    auto* f = AddShortCheckField(member, id);
    if (f) {
      if (type_ && forType >= 0) type_->EnableWhenSelected(f, IDC_TYPE_FIRST + forType, false);
      AddStatusField(f, mask_);
    }
    return f;
  };

  if (auto* v1 = numeric(IDC_VOLUME1, options_->FreespaceVolume1, IDC_VOLUME1_LABEL, IDC_VOLUME1_UNIT, 2);
      v1 && o.IsOn(8208))
    if (plat::Window* l = GetDlgItem(IDC_VOLUME1_LABEL)) l->SetWindowText(CStr(IDS_VOLUME1_ALT_LABEL).Std());
  if (narrow) {
    if (numeric(IDC_VOLUME2, options_->FreespaceVolume2, 0, 0, 2))
      if (plat::Window* u = GetDlgItem(IDC_VOLUME2_UNIT)) u->SetWindowText(std::u16string());
  } else if (numeric(IDC_VOLUME2, options_->FreespaceVolume2, IDC_VOLUME2_LABEL, IDC_VOLUME2_UNIT, 2) && o.IsOn(8208)) {
    if (plat::Window* l = GetDlgItem(IDC_VOLUME2_LABEL)) l->SetWindowText(CStr(IDS_VOLUME2_ALT_LABEL).Std());
  }
  check(IDC_TYPE0_OPTION, options_->Type0Option, 0);
  numeric(IDC_EVACUATION, options_->EvacuationTime, IDC_EVACUATION_LABEL, IDC_EVACUATION_UNIT, 0);
  CQdCheckField* outgas = check(IDC_OUTGAS, options_->OutgasEnabled, 0);
  if (TemplateHas(templateId, IDC_OUTGAS_DURATION)) {
    auto* d = AddNumericEditField(IDC_OUTGAS_DURATION, options_->OutgasDuration, IDC_OUTGAS_LABEL, IDC_OUTGAS_UNIT);
    if (d && outgas) outgas->EnableWhenChecked(d, false);
  }
  if (o.IsOn(1042)) {
    numeric(IDC_TYPE1_EVACUATION, options_->Type1EvacuationTime, IDC_TYPE1_EVACUATION_LABEL, IDC_TYPE1_EVACUATION_UNIT, 1);
    numeric(IDC_TYPE1_VOLUME1, options_->Type1FreespaceVolume1, IDC_TYPE1_VOLUME1_LABEL, IDC_TYPE1_VOLUME1_UNIT, 1);
    numeric(IDC_TYPE1_VOLUME2, options_->Type1FreespaceVolume2, IDC_TYPE1_VOLUME2_LABEL, IDC_TYPE1_VOLUME2_UNIT, 1);
  }
  InitFields();
  if (CHrxHub* hub = CHrxHub::Get()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
}

CGasAdsFreespaceEditor::~CGasAdsFreespaceEditor() = default;

void CGasAdsFreespaceEditor::SetModified(bool modified) {
  if (modified)
    if (CHrxHub* hub = CHrxHub::Get()) hub->NewMassNotify(this, GetKey());
  CQdEditor::SetModified(modified);
}

#include "reports/python/UDREditor.h"

#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "reports/framework/ReportType.h"

namespace {
// Printable characters without the double quote; no length limit.
constexpr uint32_t kTitleStyle = 0x20;
constexpr int kNoLimit = 0x7FFFFFFE;

std::array<std::shared_ptr<SUDRConfigBase>, 5> ConfigsOf(const std::shared_ptr<SUDRStateBase>& state) {
  return state ? state->GetConfigs() : std::array<std::shared_ptr<SUDRConfigBase>, 5>{};
}
std::shared_ptr<CUDRScripts> ScriptsOf(const std::shared_ptr<SUDRStateBase>& state) {
  return state ? state->scripts : nullptr;
}
}  // namespace

CUDREditor::CUDREditor(int templateId, std::shared_ptr<SUDRStateBase> state, NUserDefReport::CEditPressures* pressures,
                       CDataContainer* record, const CFileSpec& file, CContainer* frame)
    : CQdEditor(templateId, frame, record, file), state_(std::move(state)), configs_(ConfigsOf(state_)),
      pressures_(pressures) {
  const std::shared_ptr<CUDRScripts> scripts = ScriptsOf(state_);
  for (int n = 0; n < 5; ++n) {
    const std::shared_ptr<SUDRConfigBase>& config = configs_[static_cast<size_t>(n)];
    if (!config) continue;
    if (GetDlgItem(IDC_UDR_COMBO + n)) {
      auto* combo = static_cast<CUDRScriptsCombo*>(AddField(new CUDRScriptsCombo(IDC_UDR_COMBO + n, scripts, config)));
      if (combo) {
        combo->GetSelChangedServer().AddHandler(kEventSelChanged, IDC_UDR_COMBO, IDC_UDR_COMBO + 4, this,
                                                &CUDREditor::OnComboChanged);
        combos_[static_cast<size_t>(n)] = combo;
      }
    }
    // A family without pressure ranges has no use for the template's buttons.
    if (plat::Window* w = GetDlgItem(IDC_UDR_PRESSURES + n); w && !pressures_) w->ShowWindow(false);
    if (GetDlgItem(IDC_UDR_PRESSURES + n) && pressures_) {
      pressureButtons_[static_cast<size_t>(n)] = static_cast<CQdButtonField*>(AddField(new CQdButtonField(
          IDC_UDR_PRESSURES + n, std::function<void()>([this, n] {
            pressures_->editor = this;
            pressures_->Edit(n);
          }))));
    }
    if (GetDlgItem(IDC_UDR_ALL_DATA + n))
      optionBoxes_[static_cast<size_t>(n)] = AddShortCheckField(config->useAllDataSets, IDC_UDR_ALL_DATA + n);
    if (GetDlgItem(IDC_UDR_TITLE + n))
      titles_[static_cast<size_t>(n)] = AddTextEditField(config->title, kNoLimit, kTitleStyle, IDC_UDR_TITLE + n);
  }
  sub_ = static_cast<CUDRScriptsSubEditor*>(
      AddSubEditor(new CUDRScriptsSubEditor(this, scripts, configs_, this, file)));

  InitFields();
  RefillCombos();
  if (sub_) sub_->UpdateFields();
  SetModified(false);

  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
  if (g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser()) DisableAllFields();
}

CUDREditor::~CUDREditor() = default;

CUDRScriptsCombo* CUDREditor::GetCombo(int slot) const {
  return slot >= 0 && slot < 5 ? combos_[static_cast<size_t>(slot)] : nullptr;
}

void CUDREditor::UpdateEnabling(int n) {
  if (n < 0 || n > 4) return;
  const std::shared_ptr<SUDRConfigBase>& config = configs_[static_cast<size_t>(n)];
  const bool on = config && config->scriptId != 0;
  if (CQdTextEditField* f = titles_[static_cast<size_t>(n)]) f->Enable(on);
  if (CQdButtonField* f = pressureButtons_[static_cast<size_t>(n)]) f->Enable(on);
  if (CQdCheckField* f = optionBoxes_[static_cast<size_t>(n)]) f->Enable(on);
}

int CUDREditor::OnComboChanged(zEvent* e) {
  const int n = static_cast<int>(e->id) - IDC_UDR_COMBO;
  if (filling_ || n < 0 || n > 4) return 0;
  CUDRScriptsCombo* combo = combos_[static_cast<size_t>(n)];
  if (!combo) return 0;
  combo->OnSelChange();
  UpdateEnabling(n);
  SetModified(true);
  return 0;
}

void CUDREditor::RefillCombos() {
  // Filling selects items; that is no change of the user's.
  const bool was = filling_;
  filling_ = true;
  for (int n = 0; n < 5; ++n) {
    if (CUDRScriptsCombo* c = combos_[static_cast<size_t>(n)]) c->Fill();
    UpdateEnabling(n);
  }
  filling_ = was;
}

int CUDREditor::OnScriptsChanged(int32_t) {
  RefillCombos();
  return 0;
}

void CUDREditor::RevertData() {
  for (CUDRScriptsCombo* c : combos_)
    if (c) c->SetDirty(false);
  CQdEditor::RevertData();
  RefillCombos();
  if (sub_) sub_->UpdateFields();
}

// ---------------------------------------------------------------------------

CUDRDlg::CUDRDlg(CQdEditorBase* parent, int templateId, int slot, std::shared_ptr<SUDRStateBase> state,
                 CReportType* report, bool withOption)
    : CUDRDlg(parent, templateId, slot, std::move(state), report, nullptr, withOption) {}

CUDRDlg::CUDRDlg(CQdEditorBase* parent, int templateId, int slot, std::shared_ptr<SUDRStateBase> state,
                 CReportType* report, NUserDefReport::CEditPressures* pressures, bool withOption)
    : CInteractiveModalDialog(parent, templateId, report),
      slot_(slot), state_(std::move(state)), report_(report), pressures_(pressures) {
  Init(withOption);
}

CUDRDlg::CUDRDlg(CQdEditorBase* parent, int templateId, int slot, std::shared_ptr<SUDRStateBase> state,
                 CDataContainer* entry, const CFileSpec& scriptSource, NUserDefReport::CEditPressures* pressures)
    : CInteractiveModalDialog(parent, templateId, entry),
      slot_(slot), state_(std::move(state)), report_(nullptr), scriptSource_(scriptSource), pressures_(pressures) {
  Init(false);
}

CUDRDlg::~CUDRDlg() = default;

void CUDRDlg::Init(bool withOption) {
  withOption_ = withOption;
  if (slot_ < 0 || slot_ > 4 || !state_) return;
  config_ = state_->GetConfigs()[static_cast<size_t>(slot_)];
}

bool CUDRDlg::InitFields() {
  if (config_) {
    const std::shared_ptr<CUDRScripts> scripts = state_->scripts;
    title_ = AddTextEditField(config_->title, kNoLimit, kTitleStyle, IDC_UDR_TITLE);
    combo_ = static_cast<CUDRScriptsCombo*>(AddField(new CUDRScriptsCombo(IDC_UDR_COMBO, scripts, config_)));
    if (combo_)
      combo_->GetSelChangedServer().AddHandler(SEventRegistration{
          0, 0,
          [this](zEvent*) {
            if (!filling_) combo_->OnSelChange(), UpdateEnabling();
            return 0;
          },
          kEventSelChanged, this});
    std::array<std::shared_ptr<SUDRConfigBase>, 5> configs = state_->GetConfigs();
    const auto* udr = dynamic_cast<const CUserDefReportType*>(report_);
    sub_ = static_cast<CUDRScriptsSubEditor*>(AddSubEditor(
        new CUDRScriptsSubEditor(this, scripts, configs, this, udr ? udr->GetScriptSource() : scriptSource_)));
    if (pressures_)
      pressureButton_ = static_cast<CQdButtonField*>(
          AddField(new CQdButtonField(IDC_UDR_PRESSURES, std::function<void()>([this] {
            pressures_->editor = this;
            pressures_->Edit(slot_);
          }))));
    if (withOption_) optionBox_ = AddShortCheckField(config_->useAllDataSets, IDC_UDR_ALL_DATA);
  }
  const bool ok = CInteractiveModalDialog::InitFields();
  if (plat::Window* w = GetDlgItem(IDC_UDR_PRESSURES); w && !pressureButton_) w->ShowWindow(false);
  if (plat::Window* w = GetDlgItem(IDC_UDR_ALL_DATA); w && !optionBox_) w->ShowWindow(false);
  FillCombo();
  if (sub_) sub_->UpdateFields();
  UpdateEnabling();
  return ok;
}

void CUDRDlg::UpdateEnabling() {
  const bool on = config_ && config_->scriptId != 0;
  if (title_) title_->Enable(on);
  if (pressureButton_) pressureButton_->Enable(on);
  if (optionBox_) optionBox_->Enable(on);
}

void CUDRDlg::FillCombo() {
  filling_ = true;
  if (combo_) combo_->Fill();
  filling_ = false;
}

int CUDRDlg::OnScriptsChanged(int32_t) {
  FillCombo();
  UpdateEnabling();
  return 0;
}

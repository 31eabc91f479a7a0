#include "chemi/dynamic/calibration/ui/CalTypeSelectionDlg.h"

#include <algorithm>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "documents/SubsetOptions.h"
#include "forms/ButtonField.h"
#include "forms/EventServer.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListControls.h"

namespace {

// The group of an experiment type: 0 user, 1 gas, 2 vapour pulse, 3 vapour
// flow; -1 for types no calibration is made from.
int GroupOf(uint16_t type) {
  if (type <= 5 || type == 8 || type == 9) return 0;
  if (type == 6) return 1;
  if (type == 7) return 2;
  if (type == 11) return 3;
  return -1;
}

}  // namespace

CCalTypeSelectionBaseDlg::CCalTypeSelectionBaseDlg(int templateId,
                                                   const std::vector<std::shared_ptr<CFlowChemSample>>& samples,
                                                   CExperimentList* output)
    : CQdFormDialog(plat::GetMainWindow(), templateId), output_(output) {
  for (uint16_t k = 0; k < 8; ++k) groups_[k];
  list_ = new CQdCheckListBoxField(IDC_EXPERIMENTS);
  if (AddField(list_))
    list_->GetCheckedServer().AddHandler(
        SEventRegistration{0, 0, [this](zEvent* e) { return OnChecked(e); }, kEventChecked, this});
  else
    list_ = nullptr;
  int row = 0;
  for (const auto& sample : samples) {
    CChemLibCollectedData* data = sample ? sample->GetChemCollectedData() : nullptr;
    if (!data) continue;
    const SExperimentFunctions f = MakeExperimentFunctions(data);
    std::shared_ptr<CExperimentList> groups = data->GetExperimentGroups();
    if (!groups) groups = data->BuildExperimentGroups();
    if (!groups) continue;
    for (CExperiment* e : groups->Items()) {
      if (!e) continue;
      if (list_) list_->AddItem(e->GetDisplayName(), row++, false);
      rows_.push_back(e->GetGuid());
      functions_[e->GetGuid()] = f;
      const int g = GroupOf(e->GetExperimentType());
      if (g >= 0) groups_[static_cast<uint16_t>(g + (e->IsTCDExperiment() ? 0 : 4))].push_back(e);
    }
  }
  signalRadio_ = AddRadioField(signal_, IDC_SIGNAL_TCD, IDC_SIGNAL_MASS);
  if (signalRadio_)
    signalRadio_->GetClickedServer().AddHandler(SEventRegistration{
        0, 0,
        [this](zEvent*) {
          signal_ = static_cast<short>(signalRadio_->GetValue());
          RefreshExperimentList();
          return 1;
        },
        kEventClicked, this});
}

CCalTypeSelectionBaseDlg::~CCalTypeSelectionBaseDlg() = default;

CQdRadioField* CCalTypeSelectionBaseDlg::AddKindRadio(short& member, int firstId, int lastId, short kinds) {
  if (member >= kinds) member = 0;
  CQdRadioField* r = AddRadioField(member, firstId, lastId);
  if (r)
    r->GetClickedServer().AddHandler(SEventRegistration{
        0, 0,
        [this, r, kinds](zEvent*) {
          const int v = r->GetValue();
          if (v >= 0 && v < kinds) kind_ = static_cast<short>(v);
          RefreshExperimentList();
          return 1;
        },
        kEventClicked, this});
  return r;
}

void CCalTypeSelectionBaseDlg::SetKind(short kind, CQdRadioField* radio, short& member, short radioValue) {
  kind_ = kind;
  member = radioValue;
  if (radio) {
    fixed_.push_back(radio);
    radio->Load();
    radio->Enable(false);
  }
  RefreshExperimentList();
}

uint16_t CCalTypeSelectionBaseDlg::GetCalibrationType() const {
  switch (groupKey_) {
    case 1:
    case 5: return 0;
    case 2:
    case 6: return 1;
    case 3:
    case 7: return 3;
    default: return 2;
  }
}

void CCalTypeSelectionBaseDlg::FixMassSpecSignal() { FixSignal(kMassSpec); }

void CCalTypeSelectionBaseDlg::FixSignal(short signal) {
  signal_ = signal == kMassSpec ? kMassSpec : kTcd;
  if (signalRadio_) {
    fixed_.push_back(signalRadio_);
    signalRadio_->Load();
    signalRadio_->Enable(false);
  }
  RefreshExperimentList();
}

bool CCalTypeSelectionBaseDlg::InitFields() {
  CQdFormDialog::InitFields();
  // Choices fixed before the window was made stay fixed in it.
  for (CQdRadioField* r : fixed_) {
    r->Load();
    r->Enable(false);
  }
  RefreshExperimentList();
  return true;
}

void CCalTypeSelectionBaseDlg::RefreshExperimentList() {
  groupKey_ = static_cast<uint16_t>(kind_ + (signal_ == kMassSpec ? 4 : 0));
  // Only the experiments of the chosen kind and signal can be ticked: the
  // others are greyed, and a change of the choice starts the ticks anew.
  auto* box = list_ ? dynamic_cast<plat::ListBox*>(list_->GetWnd()) : nullptr;
  const auto& group = groups_[groupKey_];
  for (size_t i = 0; box && i < rows_.size(); ++i) {
    if (list_->IsItemChecked(static_cast<int>(i))) list_->SetCheckNotify(static_cast<int>(i), false);
    const bool inGroup =
        std::any_of(group.begin(), group.end(), [&](const CExperiment* e) { return e->GetGuid() == rows_[i]; });
    plat::EnableListItem(*box, static_cast<int>(i), inGroup);
  }
  UpdateOkButton();
}

int CCalTypeSelectionBaseDlg::OnChecked(zEvent*) {
  if (!list_) return 1;
  // A row of another kind or signal cannot be chosen: its check is taken back.
  const auto& group = groups_[groupKey_];
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!list_->IsItemChecked(static_cast<int>(i))) continue;
    const bool inGroup =
        std::any_of(group.begin(), group.end(), [&](const CExperiment* e) { return e->GetGuid() == rows_[i]; });
    if (!inGroup) list_->SetCheckNotify(static_cast<int>(i), false);
  }
  UpdateOkButton();
  return 1;
}

void CCalTypeSelectionBaseDlg::UpdateOkButton() {
  bool any = false;
  if (list_ && list_->GetWnd())
    for (size_t i = 0; i < rows_.size() && !any; ++i) any = list_->IsItemChecked(static_cast<int>(i));
  if (plat::Window* ok = GetDlgItem(plat::IDOK)) ok->EnableWindow(any);
}

bool CCalTypeSelectionBaseDlg::CanAccept() {
  if (!output_ || !list_) return false;
  const auto& group = groups_[groupKey_];
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!list_->IsItemChecked(static_cast<int>(i))) continue;
    for (CExperiment* e : group)
      if (e->GetGuid() == rows_[i]) {
        output_->Append(e);
        break;
      }
  }
  return output_->GetCount() > 0;
}

CCalTypeNexilxx::CCalTypeNexilxx(const std::vector<std::shared_ptr<CFlowChemSample>>& samples,
                                 CExperimentList* output)
    : CCalTypeSelectionBaseDlg(IDD, samples, output) {
  radio_ = AddKindRadio(value_, 101, 103, kVaporPulse + 1);
}

void CCalTypeNexilxx::SetCalibrationType(uint16_t type) {
  switch (type) {
    case 0: SetKind(1, radio_, value_, 1); break;
    case 1: SetKind(2, radio_, value_, 2); break;
    case 2: SetKind(0, radio_, value_, 0); break;
    default:
      if (radio_) {
        fixed_.push_back(radio_);
        radio_->Enable(false);
      }
      break;
  }
}

CCalTypeNoVapor::CCalTypeNoVapor(const std::vector<std::shared_ptr<CFlowChemSample>>& samples,
                                 CExperimentList* output)
    : CCalTypeSelectionBaseDlg(IDD, samples, output) {
  radio_ = AddKindRadio(value_, 106, 107, kGas + 1);
}

void CCalTypeNoVapor::SetCalibrationType(uint16_t type) {
  if (type == 0) SetKind(1, radio_, value_, 1);
  else if (type == 2) SetKind(0, radio_, value_, 0);
  else if (radio_) {
    fixed_.push_back(radio_);
    radio_->Enable(false);
  }
}

CCalTypeVaporPulseFlow::CCalTypeVaporPulseFlow(const std::vector<std::shared_ptr<CFlowChemSample>>& samples,
                                               CExperimentList* output)
    : CCalTypeSelectionBaseDlg(IDD, samples, output) {
  radio_ = AddKindRadio(value_, 108, 111, 4);
}

void CCalTypeVaporPulseFlow::SetCalibrationType(uint16_t type) {
  const short kinds[4] = {1, 2, 0, 3};
  if (type < 4) SetKind(kinds[type], radio_, value_, kinds[type]);
}

std::unique_ptr<CCalTypeSelectionBaseDlg> CreateCalTypeDialog(
    const std::vector<std::shared_ptr<CFlowChemSample>>& samples, CExperimentList* output, bool massSpec) {
  std::unique_ptr<CCalTypeSelectionBaseDlg> dlg;
  const CSubsetOptions* o = samples.empty() || !samples.front() ? nullptr : &samples.front()->GetSubsetOptions();
  if (massSpec || !o) dlg = std::make_unique<CCalTypeNexilxx>(samples, output);
  else if (!o->IsOn(6152)) dlg = std::make_unique<CCalTypeNoVapor>(samples, output);
  else if (o->IsOn(6148)) dlg = std::make_unique<CCalTypeVaporPulseFlow>(samples, output);
  else dlg = std::make_unique<CCalTypeNexilxx>(samples, output);
  if (massSpec) dlg->FixMassSpecSignal();
  return dlg;
}

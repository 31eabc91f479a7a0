#include "chemi/dynamic/ui/StoParamEditor.h"

#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/Log.h"
#include "forms/EventServer.h"
#include "forms/FormatId.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RedrawLock.h"
#include "platform/ui/Application.h"

namespace {

constexpr double kMinFactor = 0.001;
constexpr double kMaxFactor = 100.0;

}  // namespace

StoParamEditor::StoParamEditor(CQdEditorBase* parent, MetalTable::StoMap& map, bool readOnly)
    : CMessageFormDlg(parent ? parent->GetWnd() : nullptr, IDD_TEMPLATE, readOnly),
      parentEditor_(parent),
      map_(map),
      saved_(map),
      readOnly_(readOnly) {
  for (GasDescription& g : gases_) g.Reset();
  if (!map_.empty()) {
    metal_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_METAL)));
    for (const auto& entry : map_) names_.push_back(entry.first);
    if (metal_) {
      metal_->SetStoreOnSelection(false);
      for (size_t i = 0; i < names_.size(); ++i) metal_->AddItem(names_[i], static_cast<int>(i), i == 0);
      metal_->setNotifySelChanged([this] { OnMetalChanged(nullptr); });
    }
    LoadWorking(map_.begin()->second);
  }
  for (int i = 0; i < kSlots; ++i) {
    const size_t k = static_cast<size_t>(i);
    gasFields_[k] = static_cast<CGasDescriptionComboBox*>(
        AddField(new CGasDescriptionComboBox(IDC_GAS_FIRST + i, &gases_[k], true)));
    if (gasFields_[k]) gasFields_[k]->setNotifySelChanged([this, i] { OnGasChanged(i); });
    auto* f = new CQdNumericEditField<double>(IDC_FACTOR_FIRST + i, factors_[k], 7, 3, 0, 0, CUnits());
    factorFields_[k] = static_cast<CQdNumericEditField<double>*>(AddField(f));
    if (factorFields_[k]) factorFields_[k]->SetRange(kMinFactor, kMaxFactor);
    if (readOnly_) {
      EnableField(IDC_GAS_FIRST + i, false);
      EnableField(IDC_FACTOR_FIRST + i, false);
    }
  }
}

StoParamEditor::~StoParamEditor() = default;

void StoParamEditor::AddGasListFilter(uint16_t attribute, const CStr& value, bool mustEqual) {
  // The gas lists are the dialog's browse combos.
  UpdateBrowseCombos(attribute, value, mustEqual);
}

void StoParamEditor::LoadWorking(const StoParameters& p) {
  for (int i = 0; i < kSlots; ++i) {
    const StoichiometryItem& item = p.GetItem(static_cast<uint16_t>(i));
    gases_[static_cast<size_t>(i)] = item.gas;
    factors_[static_cast<size_t>(i)] = item.factor;
  }
}

bool StoParamEditor::InitFields() {
  plat::WaitCursor wait;
  const bool several = map_.size() > 1;
  ShowField(IDC_METAL, several);
  ShowField(IDC_METAL_LABEL, several);
  const bool ok = CMessageFormDlg::InitFields();
  UpdateTitle();
  current_ = GetSelectedMetal();
  return ok;
}

CStr StoParamEditor::GetSelectedMetal() {
  if (!metal_) return CStr();
  const int sel = metal_->GetCurSel();
  if (sel < 0 || static_cast<size_t>(sel) >= names_.size()) return CStr();
  return names_[static_cast<size_t>(sel)];
}

void StoParamEditor::UpdateTitle() { SetTitle(FormatStringId(IDS_TITLE, {GetSelectedMetal()})); }

void StoParamEditor::StoreFields() {
  auto it = map_.find(current_);
  if (it == map_.end()) return;
  for (int i = 0; i < kSlots; ++i) {
    StoichiometryItem& item = it->second.Item(static_cast<uint16_t>(i));
    item.gas = gases_[static_cast<size_t>(i)];
    item.factor = factors_[static_cast<size_t>(i)];
  }
}

bool StoParamEditor::DiffersFromWorking(const StoParameters& p) const {
  for (int i = 0; i < kSlots; ++i) {
    const StoichiometryItem& item = p.GetItem(static_cast<uint16_t>(i));
    const size_t k = static_cast<size_t>(i);
    if (item.gas.GetName() != gases_[k].GetName()) return true;
    if (item.factor != factors_[k]) return true;
  }
  return false;
}

void StoParamEditor::ReloadSlot(int slot) {
  const size_t k = static_cast<size_t>(slot);
  if (gasFields_[k]) {
    gasFields_[k]->FillList();
    gasFields_[k]->Load();
  }
  if (factorFields_[k]) factorFields_[k]->Load();
}

int StoParamEditor::OnMetalChanged(zEvent*) {
  auto it = map_.find(current_);
  if (it != map_.end() && DiffersFromWorking(it->second)) {
    if (LogYesNo(FormatStringId(IDS_KEEP_CHANGES, {current_}), GetWnd(), 2).IsYes()) StoreFields();
  }
  UpdateTitle();
  const CStr selected = GetSelectedMetal();
  {
    plat::WaitCursor wait;
    CRedrawLock lock(GetWnd());
    auto next = map_.find(selected);
    if (next != map_.end()) {
      LoadWorking(next->second);
      for (int i = 0; i < kSlots; ++i) ReloadSlot(i);
    }
  }
  current_ = selected;
  return 1;
}

int StoParamEditor::OnGasChanged(int k) {
  if (k < 0 || k >= kSlots) return 1;
  const CStr& defaultName = GasDescription::Default().GetName();
  const CStr chosen = gases_[static_cast<size_t>(k)].GetName();
  for (int c = 0; c < kSlots; ++c) {
    GasDescription& g = gases_[static_cast<size_t>(c)];
    if (g.GetName().Collate(u"Default") == 0) g.SetName(defaultName);
    // One gas stands in one slot: the slot that named it before gives it
    // up, and its factor goes with the gas.
    if (c != k && g.GetName() != defaultName && g.GetName().CollateNoCase(chosen) == 0) {
      g.SetName(defaultName);
      ReloadSlot(c);
      factors_[static_cast<size_t>(k)] = factors_[static_cast<size_t>(c)];
    }
  }
  ReloadSlot(k);
  return 1;
}

bool StoParamEditor::CanAccept() {
  if (IsModified()) {
    StoreFields();
    if (parentEditor_) parentEditor_->SetModified(true);
  }
  return CMessageFormDlg::CanAccept();
}

bool StoParamEditor::CanCancel() {
  map_ = saved_;
  return true;
}

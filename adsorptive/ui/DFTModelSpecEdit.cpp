#include "adsorptive/ui/DFTModelSpecEdit.h"

#include "adsorptive/DFTModelChoice.h"
#include "adsorptive/ModelSpecChangeNotify.h"
#include "forms/EditorBase.h"
#include "forms/QdComboField.h"
#include "platform/ui/MessageBox.h"

CDFTModelSpecEdit::CDFTModelSpecEdit(const CDFTModelList& list, CDFTModelSpec& spec, CQdEditorBase* parent,
                                     const std::array<int, 4>& ids, CModelSpecChangeNotify* notify, bool typeCombo,
                                     uint8_t flag)
    : CSubEditor(parent), list_(list), spec_(spec), ids_(ids), flag_(flag), notify_(notify) {
  if (list_.IsEmpty()) {
    const CStr text = list_.EmptyListText();
    plat::MessageBox(parent ? parent->GetWnd() : nullptr, text.Std(), std::u16string(),
                     plat::MB_OK | plat::MB_ICONERROR);
  }
  auto combo = [this](int id) {
    auto* c = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(id)));
    if (c) c->SetStoreOnSelection(false);
    return c;
  };
  if (typeCombo) {
    type_ = combo(ids_[0]);
    if (type_) {
      type_->AddItem(CStr(IDS_DFT_TYPE_CLASSICAL), 0, spec_.type == 0);
      type_->AddItem(CStr(IDS_DFT_TYPE_NONLOCAL), 1, spec_.type == 1);
      type_->setNotifySelChanged([this] { OnKindSelected(); });
    }
  }
  geometry_ = combo(ids_[1]);
  if (geometry_) {
    geometry_->AddItem(CStr(IDS_DFT_SLIT), 0, spec_.geometry == 0);
    geometry_->AddItem(CStr(IDS_DFT_CYLINDER), 1, spec_.geometry == 1);
    geometry_->setNotifySelChanged([this] { OnKindSelected(); });
  }
  model_ = combo(ids_[3]);
  RefreshModelList();
  if (model_) model_->setNotifySelChanged([this] { OnModelSelected(); });
}

void CDFTModelSpecEdit::SetModelSpec(uint16_t familyCode, double temperature, const CStr& adsorptive) {
  filter_.Set(familyCode, temperature, adsorptive);
  RefreshModelList();
}

void CDFTModelSpecEdit::RefreshModelList() {
  if (!model_) return;
  const SDFTModelChoices choices = ListDFTModels(list_, spec_, filter_);
  model_->ResetContent();
  for (size_t i = 0; i < choices.items.size(); ++i)
    model_->AddItem(choices.items[i], static_cast<int>(i), static_cast<int>(i) == choices.selected);
}

void CDFTModelSpecEdit::EnableModelChoice(bool enable) {
  if (geometry_) geometry_->Enable(enable);
  if (model_) model_->Enable(enable);
}

void CDFTModelSpecEdit::ShowGeometryChoice(bool show) {
  if (geometry_) geometry_->Show(show);
  if (CQdEditorBase* p = GetParent()) p->ShowField(ids_[2], show);
}

int CDFTModelSpecEdit::OnModelSelected() {
  const int sel = model_ ? model_->GetCurSel() : -1;
  if (sel < 0) {
    ApplyDFTModelChoice(list_, spec_, nullptr);
  } else {
    const CStr text = model_->GetText(sel);
    ApplyDFTModelChoice(list_, spec_, &text);
  }
  if (notify_) notify_->OnModelChanged();
  return 1;
}

int CDFTModelSpecEdit::OnKindSelected() {
  if (type_ && type_->GetCurSel() >= 0) spec_.type = type_->GetCurSel();
  if (geometry_ && geometry_->GetCurSel() >= 0) spec_.geometry = geometry_->GetCurSel();
  // The model of the other kind is not in the new list: its first model is
  // taken and shown at once, rather than a blank box that names no model.
  const SDFTModelChoices choices = ListDFTModels(list_, spec_, filter_);
  if (choices.selected < 0 && !choices.placeholder && !choices.items.empty())
    ApplyDFTModelChoice(list_, spec_, &choices.items.front());
  RefreshModelList();
  OnModelSelected();
  if (CQdEditorBase* p = GetParent()) p->SetModified(true);
  return 1;
}

CDFTModelSpecEdit* CreateDFTModelSpecEdit(CDFTModelSpec& spec, CQdEditorBase& parent, const std::array<int, 4>& ids,
                                          CModelSpecChangeNotify* notify, bool typeCombo, uint8_t flag) {
  auto* edit = new CDFTModelSpecEdit(CDFTModelList::Instance(), spec, &parent, ids, notify, typeCombo, flag);
  return static_cast<CDFTModelSpecEdit*>(parent.AddSubEditor(edit));
}

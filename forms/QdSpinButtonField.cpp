#include "forms/QdSpinButtonField.h"

#include <algorithm>

#include "forms/EditorBase.h"

template <class T>
CQdSpinButtonField<T>::CFixedNumericEditField::CFixedNumericEditField(int id, T& member)
    : CQdNumericEditField<T>(id, member, 7, 0, 0, 0, NoUnits()) {}

template <class T>
CQdSpinButtonField<T>::CQdSpinButtonField(int controlId, int buddyId, T& member)
    : CQdField(controlId), data_(&member), position_(member) {
  if (buddyId) {
    buddy_ = std::make_unique<CFixedNumericEditField>(buddyId, member);
    buddy_->GetChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
      timer_.Start(500, false, [this] { StoreNow(); });
      return 1;
    }, kEventEditChanged, this});
  }
}

template <class T>
CQdSpinButtonField<T>::~CQdSpinButtonField() {
  timer_.Stop();
}

template <class T>
void CQdSpinButtonField<T>::SetLimits(T lower, T upper) {
  lower_ = lower;
  upper_ = upper;
  if (Exists()) SetRange(lower_, upper_);
}

template <class T>
bool CQdSpinButtonField<T>::SetContainer(CQdEditorBase* container) {
  if (Exists()) return true;
  if (!CQdField::SetContainer(container) || controlId_ == 0) return false;
  plat::Window* wnd = container_->GetWnd();
  if (!wnd || !SubclassDlgItem(controlId_, *wnd)) return false;
  ApplyRememberedState();
  if (buddy_) buddy_->SetContainer(container_);
  if (buddy_ && buddy_->GetWnd()) {
    SetBuddy(buddy_.get());
    buddy_->SetRange(lower_, upper_);
  }
  SetRange(lower_, upper_);
  if (position_ < lower_ || position_ > upper_) position_ = lower_;
  SetPos(position_);
  return true;
}

template <class T>
void CQdSpinButtonField<T>::Enable(bool enable) {
  CQdField::Enable(enable);
  if (buddy_) buddy_->Enable(enable);
}

template <class T>
void CQdSpinButtonField<T>::Show(bool show) {
  CQdField::Show(show);
  if (buddy_) buddy_->Show(show);
}

template <class T>
std::vector<plat::Window*> CQdSpinButtonField<T>::GetWindows() {
  std::vector<plat::Window*> out{this};
  if (buddy_) out.push_back(buddy_.get());
  return out;
}

template <class T>
void CQdSpinButtonField<T>::StoreNow() {
  timer_.Stop();
  if (!buddy_) return;
  buddy_->Save();
  T v = std::clamp<T>(buddy_->GetHolderValue(), lower_, upper_);
  // The buddy's text may not parse at all; its holder keeps the last value then.
  T typed{};
  if (buddy_->ParseText(typed) != 4 && buddy_->ParseText(typed) != 1) v = std::clamp<T>(typed, lower_, upper_);
  *data_ = v;
  position_ = v;
  changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(controlId_), 0, nullptr);
  buddy_->Load();
}

template class CQdSpinButtonField<unsigned short>;

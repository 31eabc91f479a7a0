// CQdSpinButtonField<T>: an up-down control with a numeric buddy edit bound
// to the same member (T = unsigned short). Typing or stepping changes the
// buddy's text; half a second after the last change the value is stored,
// clamped to the spin's limits, and the buddy shows the stored value.
#pragma once
#include <memory>

#include "forms/EventServer.h"
#include "forms/Field.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Application.h"
#include "platform/ui/Spin.h"

template <class T>
class CQdSpinButtonField : public plat::Spin, public CQdField, public CQdFieldChangedMixin {
 public:
  // The buddy: a digits-only numeric edit of its own format, never in error.
  class CFixedNumericEditField : public CQdNumericEditField<T> {
   public:
    CFixedNumericEditField(int id, T& member);
    int Validate() override { return 0; }
  };

  CQdSpinButtonField(int controlId, int buddyId, T& member);
  ~CQdSpinButtonField() override;

  void SetLimits(T lower, T upper);
  bool SetContainer(CQdEditorBase* container) override;
  void Enable(bool enable) override;
  void Show(bool show) override;
  std::vector<plat::Window*> GetWindows() override;
  const void* GetDataAddress() const override { return data_; }
  bool AcceptsMnemonic() const override { return true; }
  void Load() override {}
  int Validate() override { return 0; }
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }

  // The delayed store, now (the timer calls it 500 ms after the last change).
  void StoreNow();
  bool IsStorePending() const { return timer_.IsActive(); }
  CFixedNumericEditField* GetBuddyField() const { return buddy_.get(); }

 private:
  T* data_;
  T lower_ = 1, upper_ = 10;
  T position_;
  plat::Timer timer_;
  std::unique_ptr<CFixedNumericEditField> buddy_;
};

extern template class CQdSpinButtonField<unsigned short>;

// CQdCheckField: a check box bound to a bool or short member. A click stores
// the state, applies the enable rules of the fields that depend on it and
// fires code 1 (clicked) and code 3 (value changed).
#pragma once
#include <memory>
#include <vector>

#include "forms/ButtonField.h"
#include "forms/EnableRule.h"
#include "forms/FieldData.h"

class CQdCheckField : public CQdButtonField, public CQdFieldChangedMixin {
 public:
  // Enables (enable mode) or disables its target while the box is checked.
  struct SEnableWhenChecked : NQdActionField::SEnableIf {
    SEnableWhenChecked(std::shared_ptr<CQdFieldData> data, bool enableMode) : data(std::move(data)), enableMode(enableMode) {}
    int Evaluate() override;
    std::shared_ptr<CQdFieldData> data;
    bool enableMode;
  };

  CQdCheckField(int controlId, std::shared_ptr<CQdFieldData> data);

  void SetCheck(int state);
  bool IsChecked();
  void EnableWhenChecked(CQdField* target, bool cascade);
  void DisableWhenChecked(CQdField* target, bool cascade);
  void ApplyRules();

  bool SetContainer(CQdEditorBase* container) override;
  void Enable(bool enable) override;
  void Disable() override;
  bool EnableNotify(bool enable) override;
  const void* GetDataAddress() const override { return data_->GetAddress(); }
  bool Save() override;
  void Load() override;

 protected:
  void OnClicked() override;

 private:
  struct SDependent {
    CQdField* target;
    std::weak_ptr<NQdActionField::SEnableIf> rule;
    bool cascade;
  };
  void AddRule(CQdField* target, bool enableMode, bool cascade);
  std::shared_ptr<CQdFieldData> data_;
  std::vector<std::shared_ptr<NQdActionField::SEnableIf>> rules_;
  std::vector<SDependent> dependents_;
};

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
  // Disables the target while the box is set and enables it while it is
  // clear, whether or not the box itself can be clicked: the target follows
  // the box's stored state alone (a plot's manual axis range under its
  // automatic-scale box, which stays meaningful while the plot greys the box).
  void DisableWhenCheckedAlone(CQdField* target);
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
    bool whileDisabled;
  };
  void AddRule(CQdField* target, bool enableMode, bool cascade, bool whileDisabled = false);
  std::shared_ptr<CQdFieldData> data_;
  std::vector<std::shared_ptr<NQdActionField::SEnableIf>> rules_;
  std::vector<SDependent> dependents_;
};

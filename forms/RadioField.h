// CQdRadioField: a radio group — a run of consecutive radio buttons (each a
// CQdRadioButton) that stores the index of the chosen one (button id minus
// the first id). It has no window of its own; per-choice enabling,
// visibility and captions set before the buttons exist are kept and applied
// when the group binds. Its enable rules switch other fields by the choice.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "forms/ButtonField.h"
#include "forms/EnableRule.h"
#include "forms/FieldData.h"

class CQdRadioField;

class CQdRadioButton : public CQdButtonField {
 public:
  CQdRadioButton(int controlId, CQdRadioField* group) : CQdButtonField(controlId), group_(group) {}
  CQdRadioField* GetGroup() const { return group_; }

 protected:
  void OnClicked() override;
  void OnFocusIn(plat::Window* previous) override;
  void OnFocusOut(plat::Window* next) override;

 private:
  CQdRadioField* group_;
};

class CQdRadioField : public CQdField, public CQdFieldClickedMixin, public CQdFieldChangedMixin {
 public:
  struct SEnableWhenChecked : NQdActionField::SEnableIf {
    SEnableWhenChecked(std::shared_ptr<CQdFieldData> data, int index, bool enableMode)
        : data(std::move(data)), index(index), enableMode(enableMode) {}
    int Evaluate() override;
    std::shared_ptr<CQdFieldData> data;
    int index;
    bool enableMode;
  };

  CQdRadioField(int firstId, int lastId, std::shared_ptr<CQdFieldData> data);
  ~CQdRadioField() override;
  // The two buttons of an axis scale: the first linear (value 0), the
  // second logarithmic (value 1).
  template <class T>
  static CQdRadioField* CreateForLogLinearAxis(int firstId, int lastId, T& value) {
    return new CQdRadioField(firstId, lastId, MakeFieldData(&value));
  }

  int GetValue() const { return data_->Get(); }
  int GetFirstId() const { return firstId_; }
  int GetLastId() const { return lastId_; }
  void EnableWhenSelected(CQdField* target, int buttonId, bool cascade);
  void DisableWhenSelected(CQdField* target, int buttonId, bool cascade);
  void EnableChoice(int buttonId, bool enable);
  void ShowChoice(int buttonId, bool show);
  void SetChoiceText(int buttonId, const CStr& caption);
  CQdRadioButton* GetButton(int buttonId) const;
  bool IsGroupButton(const plat::Window* w) const;
  void ApplyRules();

  bool SetContainer(CQdEditorBase* container) override;
  void Enable(bool enable) override;
  void Show(bool show) override;
  bool IsEnabled() override;
  bool HasFocus() override;
  void SetFocus() override;
  plat::Window* GetWnd() override;
  plat::Window& GetControl() override;
  std::vector<plat::Window*> GetWindows() override;
  bool EnableNotify(bool enable) override;
  const void* GetDataAddress() const override { return data_->GetAddress(); }
  bool Save() override;
  void Load() override;
  void OnKillFocus(plat::Window* next) override;

  // A button of the group was clicked (by the user or the program).
  void OnButtonClicked(CQdRadioButton* button);

 private:
  struct SPending {
    bool enabled = true;
    bool visible = true;
    int buttonId = 0;
    std::optional<CStr> caption;
  };
  struct SDependent {
    CQdField* target;
    std::weak_ptr<NQdActionField::SEnableIf> rule;
    bool cascade;
  };
  SPending* FindPending(int buttonId);
  int firstId_, lastId_;
  std::shared_ptr<CQdFieldData> data_;
  std::vector<std::unique_ptr<CQdRadioButton>> buttons_;
  std::vector<SPending> pending_;
  std::vector<std::shared_ptr<NQdActionField::SEnableIf>> rules_;
  std::vector<SDependent> dependents_;
  plat::Window noWindow_;  // the control of a group without buttons
};

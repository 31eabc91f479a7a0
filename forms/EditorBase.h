// CQdEditorBase: owns the fields of one dialog or view. It binds them to
// their controls once the window exists, loads them from their members,
// stores them back, tracks whether anything was changed, knows which field
// has the focus and whether any field holds an error, reverts the tracked
// data objects when the user cancels, routes Alt-key mnemonics to fields
// and, when switched on, logs controls whose text does not fit.
// The dialog or view that embeds it supplies the window (GetWnd).
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/DataContainer.h"
#include "forms/FieldContainer.h"

// Control ids of the two invisible tab-stop fields of views.
enum : int { kLeadingTabFieldId = 2140, kTrailingTabFieldId = 2141 };

// One member's entry of the program-wide member-rule registry: its sample
// status mask and its validators. The report layer implements it.
class CMemberRuleEntry {
 public:
  virtual ~CMemberRuleEntry() = default;
  virtual bool HasStatusMask() const = 0;
  virtual uint16_t GetStatusMask() const = 0;
  virtual bool RunValidators(const void* owner) const = 0;
};
bool HasMemberStatusMask(const CMemberRuleEntry& entry);
uint16_t GetMemberStatusMask(const CMemberRuleEntry& entry);
bool RunTypePairValidators(const CMemberRuleEntry& entry, const void* owner);

// Where the control-size log takes its switch ("LogDlgSizeError" of the
// private section) and its folder (the data folder of the defaults). The
// start-up installs these; until then the log is off.
void SetControlSizeLogSource(std::function<int()> readSwitch, std::function<CStr()> dataFolder);
void ResetControlSizeLogForTests();

class CQdEditorBase : public CQdFieldContainerBase {
 public:
  explicit CQdEditorBase(int resourceId);
  ~CQdEditorBase() override;

  // Interface.
  void AddStatusField(CQdField* field, uint16_t statusMask) override {}
  CQdField* FindFieldByKey(bool byId, uintptr_t key) override;
  CQdField* FindField(int controlId) override;
  CSubEditor* AddSubEditor(CSubEditor* subEditor) override;
  CQdField* AddField(CQdField* field) override;

  // Editor operations, in the order derived editors override them.
  virtual void RevertData();
  virtual bool InitFields();
  virtual void RefreshSampleStatus(bool) {}
  virtual bool SaveFields();
  virtual void UpdateFields();
  virtual void SetModified(bool modified) { modified_ = modified; }
  virtual bool IsModified() const { return modified_; }
  virtual void ShowStatusText(const CStr&) {}
  virtual bool HasFieldErrors();
  // The first enabled field holding an error, in the order the fields were
  // added; null when none.
  CQdField* FirstFieldInError() const;
  // The first field that holds an error the user can correct (shown and
  // enabled), or null; an editor with sub-editors looks in them too.
  virtual CQdField* GetFieldInError();
  virtual void OnFieldError(CQdField*) {}
  virtual void OnFieldErrorCleared(CQdField*) {}
  virtual void SetTitle(const CStr& title);
  virtual plat::Window* GetWnd() = 0;
  virtual bool IsWindowEnabled();
  virtual void FocusFirstField();
  virtual bool HasFields() const { return !fields_.empty(); }
  // Told by a grid sub-editor whether its grid has a current cell, before it
  // sets its row buttons.
  virtual void OnEditorHook(bool hasCurrentCell) {}
  virtual bool HandleMnemonic(char16_t key);
  virtual void FocusCurrentField();

  CQdField* InsertField(CQdField* field, int position);
  // The window's text now; the title last given to SetTitle is kept apart,
  // for a window that does not exist yet.
  CStr GetTitle();
  const CStr& GetStoredTitle() const { return title_; }
  void EnableStoring(bool enable);
  void DisableAllFields();
  struct SFieldKey {
    bool byId;
    uintptr_t key;
  };
  void AddStatusFields(uint16_t mask, const std::vector<SFieldKey>& keys);
  void AddStatusFields(uint16_t mask, const SFieldKey& key) { AddStatusFields(mask, std::vector<SFieldKey>{key}); }
  void ApplyMemberRules();
  void AddMemberRule(const void* memberAddress, const CMemberRuleEntry* entry, const void* owner);

  void TrackData(CDataContainer& data);
  void UntrackData(CDataContainer& data, bool restore);

  CQdField* GetFirstFocusField();
  CQdField* GetLastFocusField();
  void SetDefaultFirstField(CQdField* f) { defaultFirst_ = f; }
  void SetDefaultLastField(CQdField* f) { defaultLast_ = f; }
  CQdField* GetCurrentField() const { return current_; }
  void SetCurrentField(CQdField* f) { current_ = f; }

  void CheckControlSize(plat::Window* window);
  void CheckAllControlSizes();
  void UnsubclassFields();

  const std::vector<CSubEditor*>& GetSubEditors() const { return ownedSubEditors_; }
  void RegisterSubEditor(CSubEditor* s);
  void UnregisterSubEditor(CSubEditor* s);
  bool OwnsSubEditor(const CSubEditor* s) const;
  bool IsDestroying() const { return destroying_; }
  int GetResourceId() const { return resourceId_; }
  const std::vector<CQdField*>& GetFields() const { return fields_; }

 protected:
  plat::Window* GetItemWindow() override { return GetWnd(); }

 private:
  struct SMemberBinding {
    const CMemberRuleEntry* entry;
    const void* owner;
  };
  CQdField* FieldOfWindow(const plat::Window* w, size_t from, bool backwards);
  void RefreshSubEditors();

  std::vector<CQdField*> fields_;  // owned
  CStr title_;
  CQdField* current_ = nullptr;
  std::vector<CSubEditor*> ownedSubEditors_;
  std::vector<CSubEditor*> registeredSubEditors_;  // in order of registration
  CQdField* defaultFirst_ = nullptr;
  CQdField* defaultLast_ = nullptr;
  bool modified_ = false;
  bool destroying_ = false;
  int resourceId_;
  std::unordered_map<const void*, SMemberBinding> memberMap_;
  CDataContainerSnapshot tracked_;
};

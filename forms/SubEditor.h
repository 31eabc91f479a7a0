// CSubEditor: a group of fields inside an editor (a panel, a min/max pair, a
// grid). It registers with its parent on construction and hands its fields
// to the parent, which owns them; it keeps its own list to act on them as a
// group.
#pragma once
#include <vector>

#include "forms/FieldContainer.h"

class CQdEditorBase;

class CSubEditor : public CQdFieldContainerBase {
 public:
  explicit CSubEditor(CQdEditorBase* parent);
  ~CSubEditor() override;

  void AddStatusField(CQdField* field, uint16_t statusMask) override;
  CQdField* FindFieldByKey(bool byId, uintptr_t key) override;
  CQdField* FindField(int controlId) override;
  CSubEditor* AddSubEditor(CSubEditor* subEditor) override;
  CQdField* AddField(CQdField* field) override;

  virtual void Refresh() {}
  virtual void OnSubEditorHook() {}
  virtual void EnableAll();
  virtual void DisableAll();
  virtual void HideAll();
  virtual bool IsAnyDirty() const;
  virtual bool HasFieldErrors() const;
  CQdField* GetFieldInError() const;

  CQdCheckField* AddBoolCheckField(int controlId, bool& member);
  // The sub-editor's numeric field has no label or unit static.
  using CQdFieldContainerBase::AddNumericEditField;
  CQdNumericEditField<double>* AddNumericEditField(int controlId, TFormattedNumeric<double>& quantity);
  CQdEditorBase* GetParent() const { return parent_; }
  const std::vector<CQdField*>& GetFields() const { return fields_; }

 protected:
  plat::Window* GetItemWindow() override;
  // Acts on a field the parent already owns as one of this group's.
  void WatchField(CQdField* field);

 private:
  CQdEditorBase* parent_;
  std::vector<CQdField*> fields_;  // not owned
};

// CQdListBoxBase: the common base of the list, check-list and combo fields.
// It gives them one item interface (add, insert, find, select, item data),
// keeps items added before the control exists and moves them in when the
// field binds, and carries five event servers: changed (3, a typed combo
// stored its value), selection (2), click (1 drop-down, 4 double-click),
// drop (11, files dropped, data a std::vector<CFileSpec>) and check (5).
// Item data is an integer or a pointer to an object the caller keeps alive;
// the kind is fixed by the first item that is added.
// UI thread only.
#pragma once
#include <vector>

#include "core/Str.h"
#include "forms/EventServer.h"
#include "forms/Field.h"

// Subscription mixin of the files-dropped event (code 11).
class CQdFieldDragAndDropMixin {
 public:
  void setNotifyDropped(std::function<void()> f);
  CEventServer& GetDropServer() { return dropServer_; }

 protected:
  CEventServer dropServer_;
};

class CQdListBoxBase : public CQdField,
                       public CQdFieldChangedMixin,
                       public CQdFieldSelChangedMixin,
                       public CQdFieldClickedMixin,
                       public CQdFieldDragAndDropMixin,
                       public CQdFieldCheckedMixin {
 public:
  // The integer data of an item that carries none.
  static constexpr int kNoData = static_cast<int>(0x80000000u);
  enum : int { kDataUndecided = 0, kDataInteger = 1, kDataObject = 2 };

  explicit CQdListBoxBase(int controlId);
  ~CQdListBoxBase() override;

  using CQdField::GetText;
  virtual int AddString(const CStr& text) { return AddItem(text, kNoData, false); }
  virtual int AddItemObject(const CStr& text, void* object, bool select);
  virtual int AddItem(const CStr& text, int data, bool select);
  virtual int InsertString(int index, const CStr& text) { return InsertItem(index, text, kNoData, false); }
  virtual int InsertItemObject(int index, const CStr& text, void* object, bool select);
  virtual int InsertItem(int index, const CStr& text, int data, bool select);
  virtual int SelectString(const CStr& text, bool select) = 0;
  virtual int SetCurSel(int index, bool select) = 0;
  virtual int GetCurSel() = 0;
  virtual bool IsSelected(int index) = 0;
  virtual CStr GetText(int index) = 0;
  virtual int GetItemData(int index) = 0;
  virtual void* GetItemObject(int index) = 0;
  virtual void SetItemData(int index, int data) = 0;
  virtual void SetItemObject(int index, void* object) = 0;
  virtual void ResetContent();
  virtual std::vector<int> GetSelectedIndexes() = 0;
  // Asked when the user or the program changes the selection.
  virtual bool OnSelectionChange() { return true; }
  virtual int SelectRaw(int index, bool select) = 0;
  virtual int AddStringRaw(const CStr& text) = 0;
  virtual int InsertStringRaw(int index, const CStr& text) = 0;
  virtual int FindStringExact(const CStr& text) = 0;

  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  bool EnableNotify(bool enable) override;
  const void* GetDataAddress() const override { return nullptr; }
  bool AcceptsMnemonic() const override { return false; }

  int GetCurrentIndex() const { return currentIndex_; }
  int GetItemDataKind() const { return itemDataKind_; }
  size_t GetPendingCount() const { return pending_.size(); }

 protected:
  struct SPendingItem {
    CStr text;
    int data = kNoData;
    bool select = false;
    void* object = nullptr;
  };
  // Writes the data word of an item in the control.
  void WriteItemData(int index, const SPendingItem& item);
  // Adds or inserts an item into the control, or keeps it until the control exists.
  int AddEntry(SPendingItem item, int kind);
  int InsertEntry(int index, SPendingItem item, int kind);
  // The position of a text among the pending items, or -1.
  int FindPending(const CStr& text) const;
  // Fires code 2 on the selection server for the current index.
  void FireSelChanged();

  std::vector<SPendingItem> pending_;
  int currentIndex_ = -1;
  std::vector<int> selectedIndexes_;
  int itemDataKind_ = kDataUndecided;
};

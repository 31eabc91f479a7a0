// The file-selection combos of the editors: CComboAddBrowseCtrl is a combo
// field with one file per entry and a trailing browse entry that opens the
// program's file dialog and adds the chosen file; CFileSelectComboField fills
// itself from the files of the folder that belongs to a file pattern
// (refilled each time its list opens, or when the folder changed) and tells
// its owner the file chosen; CMethodCombo lists method files headed by the
// default method of a data type.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"

class CFileSelectorInfo;

// Makes a new file of a combo's kind when the user names one that does not exist.
class CComboBrowseCreate {
 public:
  virtual ~CComboBrowseCreate() = default;
  virtual bool CanCreate() { return false; }
  virtual void Create(const CFileSpec& file) {}
};

struct SComboEntry {
  CStr text;
  CFileSpec file;
  bool select = false;
};

class CComboAddBrowseCtrl : public CQdComboBoxField, public IBrowseCombo {
 public:
  CComboAddBrowseCtrl(int controlId, CStr* boundText, CFileSelectorInfo* directory, const CStr& pattern);
  ~CComboAddBrowseCtrl() override;

  // A dialog's entry: the attribute filter (attribute, text, must equal).
  void AddBrowseEntry(uint16_t id, const CStr& text, bool flag) override { AddAttributeFilter(id, text, flag); }

  // Index 0x7fff clears the filters.
  void AddAttributeFilter(uint16_t attribute, const CStr& value, bool mustEqual);
  void AddAttributeFilter(uint16_t attribute, uint8_t value);
  bool PassesAttributeFilters(const CFileSpec& file) const;
  void SetBoundText(const CStr& text) { *bound_ = text; }
  void SelectText(const CStr& text);
  void ShowBrowseEntry(bool show) { showBrowse_ = show; }
  // Reads the entry list again, after entries were added or a page reverted.
  void ParseEntries() { UpdateList(); }
  CStr GetBrowseEntryText() const { return CStr(u"\u2022 ") + browseText_; }
  bool IsBrowseText(const CStr& text) const { return text == GetBrowseEntryText() || text == browseText_; }
  void SetCreator(std::shared_ptr<CComboBrowseCreate> creator) { creator_ = std::move(creator); }

  // 0 nothing or cancelled, 1 unchanged, 2 changed.
  int OnSelect(uint16_t attribute, uint16_t dataId);
  // OnSelect with the data id of the family of the active window's document
  // (adsorptive combos only; 0 otherwise).
  int Select(uint16_t attribute);
  // The typed text of a combo with an edit part becomes the bound text.
  void OnEditTextChanged() override;
  bool FoldersChanged();
  void Refill(bool forced);
  virtual void UpdateList();
  // The folders listed (native), for tests.
  const std::map<CStr, uint64_t>& GetWatchedFolders() const { return watched_; }
  const std::vector<CFileSpec>& GetEntryFiles() const { return entryFiles_; }

  bool SetContainer(CQdEditorBase* container) override;
  const void* GetDataAddress() const override { return bound_; }
  CStr GetText(int index) override;
  using CQdComboBoxField::GetText;

 protected:
  // The entries of a refill, in order (the base has none).
  virtual void FillEntries(std::vector<SComboEntry>& entries) {}
  // Where the files are listed from: a folder, or a library file.
  CFileSpec ListedFolder() const;
  // The folders of that place (each folder of a library).
  std::vector<CFileSpec> ListedFolders() const;

  std::vector<CFileSpec> entryFiles_;
  CStr* bound_;
  CStr browseText_;
  CStr pattern_;
  CFileSelectorInfo* directory_;
  int lastSelection_ = -1;
  std::map<CStr, uint64_t> watched_;
  std::shared_ptr<CComboBrowseCreate> creator_;
  bool showBrowse_ = true;
  struct SFilter {
    bool mustEqual;
    CStr value;
    uint16_t attribute;
  };
  std::vector<SFilter> filters_;
  bool keepCurrent_ = false;
  CStr extraEntry_;
};

class CFileSelectComboField : public CComboAddBrowseCtrl {
 public:
  CFileSelectComboField(int controlId, CFileSelectorInfo* directory, CStr* boundText, const CStr& pattern,
                        bool keepCurrent, const CStr& modelFilter, uint16_t dataId, bool dataIdGiven);

  void SetSelectFirst(bool on) { selectFirst_ = on; }
  void SetExtraEntryText(const CStr& text) { extraEntry_ = text; }
  bool GetSelectedFile(CFileSpec& out);
  bool GetSelectedFileForced(CFileSpec& out);
  int GetSelectionState() const { return selectionState_; }

  void OnDropDown() override;
  void UpdateList() override { Refill(false); }
  void Load() override { Refill(true); }
  bool OnSelectionChange() override;

 protected:
  void FillEntries(std::vector<SComboEntry>& entries) override;
  virtual bool AcceptFile(const CFileSpec&) { return true; }
  virtual bool AcceptFileMore(const CFileSpec&) { return true; }

 private:
  bool SelectedFile(CFileSpec& out, bool forced);
  CStr modelFilter_;
  bool selectFirst_ = true;
  int selectionState_ = 0;
  uint16_t dataId_;
  bool dataIdGiven_;
};

class CMethodCombo : public CFileSelectComboField {
 public:
  CMethodCombo(int controlId, CStr* boundText, uint16_t dataId, const CStr& modelFilter);

 protected:
  void FillEntries(std::vector<SComboEntry>& entries) override;

 private:
  uint16_t methodDataId_;
};

enum : unsigned { IDS_COMBO_BROWSE = 2840, IDS_COMBO_DEFAULT_METHOD = 1833 };

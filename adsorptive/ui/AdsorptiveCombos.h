// The combos that offer adsorptive property files ("*.ADP") of the adsorptive
// folder, listed by name from the file catalogue (never by opening files):
// - CGasDescriptionComboBox, bound to a GasDescription (chemisorption steps);
//   with the default gas offered as an entry of its own;
// - CLocalAdsorptiveCombo, bound to the adsorptive record of an edited sample,
//   with a snapshot a cancelling editor restores; CChemiAdsorptiveCombo adds
//   the static-chemisorption adjustments after a choice;
// - CGasMnemonicComboBox, the mnemonics of the folder, each once whatever
//   its letter case;
// - CAdsorptiveFileCombo, a file combo of adsorptive files by name, and
//   CAdsBlendCombo, one for a blend component, which never offers the edited
//   record's own file.
// A chosen file that cannot be read is reported and leaves the bound object
// as it was: a gas never silently takes another adsorptive's defaults.
#pragma once
#include <functional>
#include <memory>

#include "adsorptive/AdsorptiveFileCatalog.h"
#include "core/DataContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/SubEditor.h"

class CAdsorptiveDataSubset;
class CQdFieldContainerBase;
class CQdEditorBase;
class GasDescription;

enum : unsigned { IDS_ADS_COMBO_CHOICE_CAPTION = 3845 };

// Item data of an entry without a file, and of the default gas's entry.
enum : int { kAdsNoFileItem = -1, kAdsDefaultGasItem = -2 };

// Reports a chosen adsorptive file that could not be read (one message box
// over the combo's window). Tests read the texts from the harness.
void ReportAdsorptiveChoiceError(plat::Window* parent, const CStr& error);

class CGasDescriptionComboBox : public CComboAddBrowseCtrl {
 public:
  CGasDescriptionComboBox(int controlId, GasDescription* gas, bool offerDefault);

  // Rebuilds the entries: the bound gas's name (merged with a file of the
  // same name), the default gas when offered, the catalogue's files.
  void FillList();
  void UpdateList() override { FillList(); }
  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  void OnDropDown() override;
  void OnEditTextChanged() override;
  bool OnSelectionChange() override;
  // The choice of the selected entry; false when nothing changed.
  bool ApplySelection();

 private:
  GasDescription* gas_;
  bool offerDefault_;
  CStr text_;
};

class CLocalAdsorptiveCombo : public CComboAddBrowseCtrl {
 public:
  CLocalAdsorptiveCombo(int controlId, CAdsorptiveDataSubset* subset);
  ~CLocalAdsorptiveCombo() override;

  void FillList();
  void UpdateList() override { FillList(); }
  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  void OnDropDown() override;
  void OnEditTextChanged() override;
  bool OnSelectionChange() override;
  bool ApplySelection();

  // Back to the subset as it was when the combo was made.
  void RestoreSnapshot();
  // Off while the owner reloads other fields, so the list is not rebuilt in between.
  void EnableFillList(bool enable) { listEnabled_ = enable; }
  void SetResetCompressibility(bool reset) { resetCompressibility_ = reset; }
  // One more entry after the files, naming no file (choosing it loads nothing).
  void SetExtraEntry(const CStr& text) {
    extraEntry_ = text;
    FillList();
  }

 protected:
  CAdsorptiveDataSubset* subset_;

 private:
  CStr text_;
  bool resetCompressibility_ = false;
  bool listEnabled_ = true;
  std::unique_ptr<CDataContainerSnapshot> snapshot_;
};

// The static-chemisorption variant: after a choice, the owner adjusts its
// analysis conditions (the callback).
class CChemiAdsorptiveCombo : public CLocalAdsorptiveCombo {
 public:
  explicit CChemiAdsorptiveCombo(CAdsorptiveDataSubset* subset, int controlId = 130)
      : CLocalAdsorptiveCombo(controlId, subset) {}
  void SetAfterSelection(std::function<void()> f) { after_ = std::move(f); }
  bool OnSelectionChange() override;

 private:
  std::function<void()> after_;
};

class CGasMnemonicComboBox : public CComboAddBrowseCtrl {
 public:
  CGasMnemonicComboBox(int controlId, const CMnemonicSet& mnemonics, const CStr& current);
  CGasMnemonicComboBox(int controlId, const SAdsAttributeFilter& filter, const CStr& current);

  const CMnemonicSet& GetMnemonicSet() const { return set_; }
  // The browse entry and the two-blank entry always go in; any other text
  // only when it is new to the set; a known text is only selected.
  int AddItem(const CStr& text, int data, bool select) override;
  using CComboAddBrowseCtrl::AddItem;
  // The mnemonics of the catalogue that pass this combo's filters.
  void CollectMnemonics();
  // The combo shows what it was given: no refill from the folder.
  void UpdateList() override {}

 private:
  CMnemonicSet set_;
  CStr text_;
};

// A file combo of the adsorptive folder's files, each shown by its
// adsorptive's name (the bound text), the bound name kept as an entry when
// no file bears it.
class CAdsorptiveFileCombo : public CFileSelectComboField {
 public:
  CAdsorptiveFileCombo(int controlId, CStr* boundName);
  // The file of the selected entry, or empty.
  CFileSpec SelectedFile();

 protected:
  void FillEntries(std::vector<SComboEntry>& entries) override;
};

// A blend component: never the edited record's own file.
class CAdsBlendCombo : public CAdsorptiveFileCombo {
 public:
  CAdsBlendCombo(int controlId, CStr* boundName, const CFileSpec& recordFile)
      : CAdsorptiveFileCombo(controlId, boundName), recordFile_(recordFile) {}

 protected:
  bool AcceptFileMore(const CFileSpec& file) override;

 private:
  CFileSpec recordFile_;
};

// The combo over the adsorptive folder, handed to the container's fields.
CAdsBlendCombo* CreateAdsBlendCombo(CQdFieldContainerBase& container, int controlId, CStr& boundName,
                                    const CFileSpec& recordFile);
// A component combo: no browse entry, only plain gases (no blends, nothing
// dosed as vapour), the handler on every change of selection.
CAdsBlendCombo* AddBlendComponentCombo(CQdFieldContainerBase& container, int controlId, CStr& boundName,
                                       const CFileSpec& recordFile, std::function<void()> onSelected);

// The gas combo of the dynamic-chemisorption steps: default gas offered, no
// browse entry, vapour-dosed adsorptives only (vaporOnly) or none of them.
// With withBrowse the combo is the form's own gas combo: its browse entry
// stays, so that an adsorptive file kept outside the adsorptive folder
// (the program's standard gases among them) can be chosen and added.
CGasDescriptionComboBox* AddGasDescriptionCombo(CQdFieldContainerBase& form, int controlId, GasDescription& gas,
                                                bool vaporOnly, bool withBrowse = false);

// The filter of the option editors' mnemonic combos: non-blends only when
// the document's model lacks option 8196 (options of the document record,
// null when the form shows none), else none.
SAdsAttributeFilter MakeBlendFilterFor(const class CSubsetOptions* documentOptions);
// The same for a form: the document record is the first that the form's
// window, or one of the windows it opened from, shows.
SAdsAttributeFilter MakeBlendFilterFor(CQdEditorBase& form);

// Lets a simple form pick the adsorptive file of a record: the record is read
// from the chosen file (left as it was when the file cannot be read, with a
// message), the parent's fields updated and the parent marked modified.
class CNoviceAdsDataSubEditor : public CSubEditor {
 public:
  CNoviceAdsDataSubEditor(CQdEditorBase* parent, CAdsorptiveDataSubset& record, int controlId);
  int OnFileSelected();
  CAdsorptiveFileCombo* GetCombo() const { return combo_; }
  // Runs when a chosen file has become the record, before the form shows it
  // (a family whose points depend on the gas follows the choice there).
  void SetChosenHandler(std::function<void()> handler) { chosen_ = std::move(handler); }

 private:
  std::function<void()> chosen_;
  CAdsorptiveDataSubset& record_;
  CAdsorptiveFileCombo* combo_ = nullptr;
  CStr name_;
};

CNoviceAdsDataSubEditor* AddNoviceAdsDataSubEditor(CAdsorptiveDataSubset& record, CQdEditorBase& parent,
                                                   int controlId);

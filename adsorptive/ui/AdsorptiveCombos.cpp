#include "adsorptive/ui/AdsorptiveCombos.h"

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/GasDescription.h"
#include "documents/FileManager.h"
#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "forms/Container.h"
#include "forms/EditorBase.h"
#include "forms/QdEditor.h"
#include "forms/FieldContainer.h"
#include "forms/RedrawLock.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr uint16_t kAttrName = 4, kAttrBlend = 10, kAttrDosing = 11;
constexpr uint16_t kHubStateFile = 4;

CFileSelectorInfo* AdsorptiveDirectory() {
  return g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(0) : nullptr;
}

struct SItem {
  CStr text;
  CFileSpec file;
  bool select = false;
};

// The first item (the bound name, no file) gives way to a later file entry
// of the same text, which takes over its selection.
void MergeFirst(std::vector<SItem>& items) {
  if (items.size() < 2 || !items.front().file.IsEmpty()) return;
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i].text.Collate(items.front().text) != 0) continue;
    if (items[i].file.IsEmpty()) return;
    items[i].select = items.front().select;
    items.erase(items.begin());
    return;
  }
}

// The catalogue's files that the combo's filters let through, by name.
void AppendCatalogue(CComboAddBrowseCtrl& combo, std::vector<SItem>& items) {
  for (const SAdsorptiveFileEntry& e : AdsorptiveFileCatalog::Get())
    if (combo.PassesAttributeFilters(e.file)) items.push_back({e.name, e.file, false});
}

}  // namespace

void ReportAdsorptiveChoiceError(plat::Window* parent, const CStr& error) {
  plat::MessageBox(parent, error.Std(), CStr(IDS_ADS_COMBO_CHOICE_CAPTION).Std(), plat::MB_OK | plat::MB_ICONERROR);
}

// ---------------------------------------------------------------------------

CGasDescriptionComboBox::CGasDescriptionComboBox(int controlId, GasDescription* gas, bool offerDefault)
    : CComboAddBrowseCtrl(controlId, &text_, AdsorptiveDirectory(), u"*.ADP"), gas_(gas), offerDefault_(offerDefault) {}

void CGasDescriptionComboBox::FillList() {
  if (!gas_) return;
  text_ = gas_->GetName();
  const CStr defaultName = GasDescription::Default().GetName();
  std::vector<SItem> items{{text_, CFileSpec(), true}};
  if (offerDefault_ && text_.Collate(defaultName) != 0) items.push_back({defaultName, CFileSpec(), false});
  AppendCatalogue(*this, items);
  ResetContent();
  entryFiles_.clear();
  MergeFirst(items);
  for (const SItem& it : items) {
    int data = kAdsNoFileItem;
    if (it.text.Collate(defaultName) == 0 && it.file.IsEmpty()) data = kAdsDefaultGasItem;
    else if (!it.file.IsEmpty()) {
      entryFiles_.push_back(it.file);
      data = static_cast<int>(entryFiles_.size() - 1);
    }
    AddItem(it.text, data, it.select);
  }
  if (!extraEntry_.IsEmpty()) {
    // Not a file: item data past the file list, so choosing it loads nothing.
    entryFiles_.push_back(CFileSpec());
    AddItem(extraEntry_, static_cast<int>(entryFiles_.size() - 1), false);
  }
  if (showBrowse_) AddItem(GetBrowseEntryText(), kAdsNoFileItem, false);
  if (Exists()) lastSelection_ = GetCurSel();
}

bool CGasDescriptionComboBox::SetContainer(CQdEditorBase* container) {
  CComboAddBrowseCtrl::SetContainer(container);
  FillList();
  return true;
}

void CGasDescriptionComboBox::Load() {
  if (!gas_) return;
  CRedrawLock lock(Exists() ? this : nullptr);
  FillList();
  if (Exists()) {
    const int i = FindStringExact(gas_->GetName());
    if (i >= 0) SetCurSel(i, true);
    currentIndex_ = GetCurSel();
    lastSelection_ = currentIndex_;
  }
}

void CGasDescriptionComboBox::OnDropDown() {
  if (FoldersChanged()) FillList();
}

void CGasDescriptionComboBox::OnEditTextChanged() {
  if (gas_ && Exists()) gas_->SetName(CStr(GetWindowText()));
}

bool CGasDescriptionComboBox::OnSelectionChange() { return ApplySelection(); }

bool CGasDescriptionComboBox::ApplySelection() {
  if (OnSelect(kAttrName, 0) == 0 || !gas_) return false;
  const int sel = GetCurSel();
  const int d = sel >= 0 ? GetItemData(sel) : kAdsNoFileItem;
  if (d == kAdsNoFileItem) return false;
  if (d == kAdsDefaultGasItem) {
    *gas_ = GasDescription::Default();
    FillList();
    return true;
  }
  if (d < 0 || static_cast<size_t>(d) >= entryFiles_.size()) return false;
  CAdsorptiveDataSubset chosen;
  CStr error;
  if (!LoadChosenAdsorptive(entryFiles_[static_cast<size_t>(d)], chosen, error)) {
    ReportAdsorptiveChoiceError(GetWnd(), error);
    FillList();  // back to the gas as it is
    return false;
  }
  *gas_ = GasDescription(chosen);
  FillList();
  return true;
}

// ---------------------------------------------------------------------------

CLocalAdsorptiveCombo::CLocalAdsorptiveCombo(int controlId, CAdsorptiveDataSubset* subset)
    : CComboAddBrowseCtrl(controlId, &text_, AdsorptiveDirectory(), u"*.ADP"), subset_(subset) {
  if (subset_) snapshot_ = std::make_unique<CDataContainerSnapshot>(*subset_);
}

CLocalAdsorptiveCombo::~CLocalAdsorptiveCombo() = default;

void CLocalAdsorptiveCombo::RestoreSnapshot() {
  if (snapshot_) snapshot_->Restore();
}

void CLocalAdsorptiveCombo::FillList() {
  if (!listEnabled_ || !subset_) return;
  text_ = subset_->GetName();
  std::vector<SItem> items{{text_, CFileSpec(), true}};
  AppendCatalogue(*this, items);
  ResetContent();
  entryFiles_.clear();
  MergeFirst(items);
  for (const SItem& it : items) {
    entryFiles_.push_back(it.file);
    AddItem(it.text, it.file.IsEmpty() ? kAdsNoFileItem : static_cast<int>(entryFiles_.size() - 1), it.select);
  }
  if (!extraEntry_.IsEmpty()) {
    // Not a file: item data past the file list, so choosing it loads nothing.
    entryFiles_.push_back(CFileSpec());
    AddItem(extraEntry_, static_cast<int>(entryFiles_.size() - 1), false);
  }
  if (showBrowse_) AddItem(GetBrowseEntryText(), kAdsNoFileItem, false);
  if (Exists()) lastSelection_ = GetCurSel();
}

bool CLocalAdsorptiveCombo::SetContainer(CQdEditorBase* container) {
  CComboAddBrowseCtrl::SetContainer(container);
  FillList();
  return true;
}

void CLocalAdsorptiveCombo::Load() {
  if (!subset_) return;
  CRedrawLock lock(Exists() ? this : nullptr);
  FillList();
  if (Exists()) {
    const int i = FindStringExact(subset_->GetName());
    if (i >= 0) SetCurSel(i, true);
    currentIndex_ = GetCurSel();
    lastSelection_ = currentIndex_;
  }
}

void CLocalAdsorptiveCombo::OnDropDown() {
  if (FoldersChanged()) FillList();
}

void CLocalAdsorptiveCombo::OnEditTextChanged() {
  if (subset_ && Exists()) subset_->SetName(CStr(GetWindowText()));
}

bool CLocalAdsorptiveCombo::OnSelectionChange() { return ApplySelection(); }

bool CLocalAdsorptiveCombo::ApplySelection() {
  if (OnSelect(kAttrName, 0) == 0 || !subset_) return false;
  const int sel = GetCurSel();
  const int d = sel >= 0 ? GetItemData(sel) : kAdsNoFileItem;
  if (d < 0 || static_cast<size_t>(d) >= entryFiles_.size() || entryFiles_[static_cast<size_t>(d)].IsEmpty())
    return false;
  CStr error;
  if (!LoadChosenAdsorptive(entryFiles_[static_cast<size_t>(d)], *subset_, error)) {
    ReportAdsorptiveChoiceError(GetWnd(), error);
    FillList();
    return false;
  }
  if (resetCompressibility_) subset_->ResetCompressibilityTable();
  FillList();
  return true;
}

bool CChemiAdsorptiveCombo::OnSelectionChange() {
  const bool changed = CLocalAdsorptiveCombo::OnSelectionChange();
  if (changed && after_) after_();
  return changed;
}

// ---------------------------------------------------------------------------

CGasMnemonicComboBox::CGasMnemonicComboBox(int controlId, const CMnemonicSet& mnemonics, const CStr& current)
    : CComboAddBrowseCtrl(controlId, &text_, AdsorptiveDirectory(), u"*.ADP"), set_(mnemonics), text_(current) {
  int position = 0;
  for (const CStr& m : set_) CQdListBoxBase::AddItem(m, position++, m.CollateNoCase(current) == 0);
}

CGasMnemonicComboBox::CGasMnemonicComboBox(int controlId, const SAdsAttributeFilter& filter, const CStr& current)
    : CComboAddBrowseCtrl(controlId, &text_, AdsorptiveDirectory(), u"*.ADP"), text_(current) {
  AddAttributeFilter(filter.attribute, filter.text, filter.mustEqual);
  CollectMnemonics();
  int position = 0;
  for (const CStr& m : set_) CQdListBoxBase::AddItem(m, position++, m.CollateNoCase(current) == 0);
}

void CGasMnemonicComboBox::CollectMnemonics() {
  for (const SAdsorptiveFileEntry& e : AdsorptiveFileCatalog::Get())
    if (!e.mnemonic.IsEmpty() && PassesAttributeFilters(e.file)) set_.insert(e.mnemonic);
}

int CGasMnemonicComboBox::AddItem(const CStr& text, int data, bool select) {
  if (IsBrowseText(text) || text == CStr(u"  ")) return CQdListBoxBase::AddItem(text, data, select);
  if (set_.insert(text).second) return CQdListBoxBase::AddItem(text, data, select);
  // Known already (whatever its case): only selected when asked.
  const int index = FindStringExact(*set_.find(text));
  if (select && index >= 0) SetCurSel(index, true);
  return index;
}

// ---------------------------------------------------------------------------

CAdsorptiveFileCombo::CAdsorptiveFileCombo(int controlId, CStr* boundName)
    : CFileSelectComboField(controlId, AdsorptiveDirectory(), boundName, u"*.ADP", true, CStr(), 0, false) {
  SetSelectFirst(false);
}

void CAdsorptiveFileCombo::FillEntries(std::vector<SComboEntry>& entries) {
  for (const SAdsorptiveFileEntry& e : AdsorptiveFileCatalog::Get()) {
    if (!PassesAttributeFilters(e.file) || !AcceptFile(e.file) || !AcceptFileMore(e.file)) continue;
    entries.push_back({e.name, e.file, false});
  }
}

CFileSpec CAdsorptiveFileCombo::SelectedFile() {
  CFileSpec f;
  if (!GetSelectedFileForced(f)) return CFileSpec();
  return f;
}

bool CAdsBlendCombo::AcceptFileMore(const CFileSpec& file) {
  // Paths compare with case, as files do here: a gas file whose name differs
  // only in case is another file and stays on offer.
  return recordFile_.IsEmpty() || file.GetFullPath().Std() != recordFile_.GetFullPath().Std();
}

CAdsBlendCombo* CreateAdsBlendCombo(CQdFieldContainerBase& container, int controlId, CStr& boundName,
                                    const CFileSpec& recordFile) {
  return static_cast<CAdsBlendCombo*>(container.AddField(new CAdsBlendCombo(controlId, &boundName, recordFile)));
}

CAdsBlendCombo* AddBlendComponentCombo(CQdFieldContainerBase& container, int controlId, CStr& boundName,
                                       const CFileSpec& recordFile, std::function<void()> onSelected) {
  static const CStr vapour = CStr::FromUtf8(std::to_string(3));
  CAdsBlendCombo* combo = CreateAdsBlendCombo(container, controlId, boundName, recordFile);
  if (!combo) return nullptr;
  combo->ResetContent();
  combo->ShowBrowseEntry(false);
  combo->AddAttributeFilter(kAttrBlend, static_cast<uint8_t>(0));
  combo->AddAttributeFilter(kAttrDosing, vapour, false);
  if (onSelected) combo->setNotifySelChanged([f = std::move(onSelected)] { f(); });
  return combo;
}

CGasDescriptionComboBox* AddGasDescriptionCombo(CQdFieldContainerBase& form, int controlId, GasDescription& gas,
                                                bool vaporOnly, bool withBrowse) {
  static const CStr vapour = CStr::FromUtf8(std::to_string(3));
  auto* combo = static_cast<CGasDescriptionComboBox*>(form.AddField(new CGasDescriptionComboBox(controlId, &gas, true)));
  if (!combo) return nullptr;
  combo->ShowBrowseEntry(withBrowse);
  combo->AddAttributeFilter(kAttrDosing, vapour, vaporOnly);
  return combo;
}

SAdsAttributeFilter MakeBlendFilterFor(const CSubsetOptions* documentOptions) {
  return MakeBlendFilter(!documentOptions || documentOptions->IsOn(8196));
}

SAdsAttributeFilter MakeBlendFilterFor(CQdEditorBase& form) {
  auto* editor = dynamic_cast<CQdEditor*>(&form);
  for (CContainer* c = editor ? editor->GetDocumentFrame() : nullptr; c; c = c->GetParentContainer())
    if (CCoordSubset* record = c->GetDocument()) return MakeBlendFilterFor(&record->GetSubsetOptions());
  return MakeBlendFilterFor(nullptr);
}

// ---------------------------------------------------------------------------

CNoviceAdsDataSubEditor::CNoviceAdsDataSubEditor(CQdEditorBase* parent, CAdsorptiveDataSubset& record, int controlId)
    : CSubEditor(parent), record_(record), name_(record.GetName()) {
  combo_ = static_cast<CAdsorptiveFileCombo*>(AddField(new CAdsorptiveFileCombo(controlId, &name_)));
  if (!combo_) return;
  // The record, not the combo, says whether the page changed: a choice that
  // could not be read changes nothing.
  combo_->SetStoreOnSelection(false);
  // Locked by the states that lock the record (a gas the data do not state
  // stays open for the user to choose).
  AddStatusField(combo_, static_cast<uint16_t>(record.GetStatusMask() & 3));
  combo_->setNotifySelChanged([this] { OnFileSelected(); });
}

int CNoviceAdsDataSubEditor::OnFileSelected() {
  CFileSpec file;
  if (!combo_ || !combo_->GetSelectedFile(file)) return 0;
  CStr error;
  if (!LoadChosenAdsorptive(file, record_, error)) {
    ReportAdsorptiveChoiceError(combo_->GetWnd(), error);
    name_ = record_.GetName();
    combo_->Refill(true);
    return 0;
  }
  if (chosen_) chosen_();
  name_ = record_.GetName();
  if (CQdEditorBase* p = GetParent()) {
    p->UpdateFields();
    p->SetModified(true);
  }
  return 0;
}

CNoviceAdsDataSubEditor* AddNoviceAdsDataSubEditor(CAdsorptiveDataSubset& record, CQdEditorBase& parent,
                                                   int controlId) {
  auto* sub = new CNoviceAdsDataSubEditor(&parent, record, controlId);
  return static_cast<CNoviceAdsDataSubEditor*>(parent.AddSubEditor(sub));
}

#include "chemi/dynamic/peakedit/BreakthroughSubEditor.h"

#include <algorithm>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/SelectiveAdsData.h"
#include "chemi/dynamic/peakedit/BreakthroughEditGraphWin.h"
#include "chemi/dynamic/peakedit/BreakthroughEditor.h"
#include "chemi/dynamic/peakedit/IntervalTable.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileKinds.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/Container.h"
#include "platform/ui/DeferredCall.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/QdEditor.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "documents/SampleInformation.h"
#include "reports/framework/ReportGraphData.h"
#include "services/IniSettings.h"

class CBreakthroughSubEditor::CGasWindow : public IContainerObserver {
 public:
  CGasWindow(CBreakthroughSubEditor& owner, int gas, CContainer* window) : owner_(owner), gas_(gas), window_(window) {}
  void OnContainerEvent(int event, CContainer*) override {
    // The owner forgets this watch (and so deletes it) last.
    if (event == CContainer::kEventClosing) owner_.OnGasWindowClosed(this);
  }
  int Gas() const { return gas_; }
  CContainer* Window() const { return window_; }

 private:
  CBreakthroughSubEditor& owner_;
  int gas_;
  CContainer* window_;
};

// A gas is matched to its file by the adsorptive's name (attribute 4), so
// the files are listed by that name rather than by their file names; with no
// file chosen the first entry ("None") stays selected however often the
// folder is listed again.
class CBreakthroughSubEditor::CGasFileCombo : public CFileSelectComboField {
 public:
  CGasFileCombo(int controlId, CStr* boundName)
      : CFileSelectComboField(controlId,
                              g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FILETYPE_ADSORPTIVE) : nullptr,
                              boundName, FindFileKindRow(FILETYPE_ADSORPTIVE).pattern, true, CStr(kGasFileProgram), 0,
                              false) {
    SetSelectFirst(false);
    SetExtraEntryText(CStr(static_cast<unsigned>(IDS_NO_FILE)));
  }

 protected:
  void FillEntries(std::vector<SComboEntry>& entries) override {
    const size_t head = entries.size();
    CFileSelectComboField::FillEntries(entries);
    if (CFileManager* fm = CFileManager::Get())
      for (size_t k = head; k < entries.size(); ++k) {
        if (entries[k].file.IsEmpty()) continue;
        const CStr name = fm->GetCachedAttribute(entries[k].file, FATTR_SAMPLE_ID);
        if (!name.IsEmpty()) entries[k].text = name;
      }
    if (bound_->IsEmpty() && !entries.empty() && entries.front().file.IsEmpty()) entries.front().select = true;
  }
};

namespace {

// The adsorptive files keep their mnemonic in attribute 6.
constexpr uint16_t kMnemonicAttribute = 6;

const CStr& ZeroKey() {
  static const CStr key(u"BreakthroughZero");
  return key;
}

const CStr& NormalizeKey() {
  static const CStr key(u"BreakthroughNormalize");
  return key;
}

}  // namespace

bool CBreakthroughSubEditor::ReadZeroSetting() { return ReadProfileInt(CIniSettings::SectionName(1), ZeroKey(), 0) != 0; }

bool CBreakthroughSubEditor::ReadNormalizeSetting() {
  return ReadProfileInt(CIniSettings::SectionName(1), NormalizeKey(), 0) != 0;
}

CBreakthroughSubEditor::CBreakthroughSubEditor(CPeakEditor& editor, std::shared_ptr<CPeakEditorData> data)
    : CPeakEditorPanel(&editor), editor_(editor), data_(std::move(data)) {
  if (data_) {
    zero_ = data_->IsBreakthroughZero();
    normalize_ = data_->IsBreakthroughNormalize();
  }
  // The switches show the curves another way; the sample does not change.
  zeroField_ = AddBoolCheckField(IDC_ZERO, zero_);
  if (zeroField_) {
    zeroField_->SuppressModifiedNotice();
    zeroField_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CBreakthroughSubEditor::OnZeroChanged);
  }
  normalizeField_ = AddBoolCheckField(IDC_NORMALIZE, normalize_);
  if (normalizeField_) {
    normalizeField_->SuppressModifiedNotice();
    normalizeField_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CBreakthroughSubEditor::OnNormalizeChanged);
  }
  Button(IDC_FIND, &CBreakthroughSubEditor::OnFind);
  delete_ = Button(IDC_DELETE, &CBreakthroughSubEditor::OnDelete);
  Button(IDC_CLEAR, &CBreakthroughSubEditor::OnClear);
  listField_ = static_cast<CPeakListCtrlField*>(AddField(new CPeakListCtrlField(IDC_LIST)));
  if (listField_) {
    auto list = std::make_unique<NBreakthrough::CIntervalTable>(editor_, *listField_);
    list_ = list.get();
    listField_->SetList(std::move(list));
  }
  // The sample's mass, edited here as on the information page.
  if (const CSampleInformationBase* info = editor_.GetSample().GetSampleInfo()) mass_ = info->GetSampleMass();
  massField_ = AddNumericEditField(IDC_MASS, mass_, IDC_MASS_LABEL, IDC_MASS_UNIT);
  if (massField_) massField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CBreakthroughSubEditor::OnMassChanged);
  collected_ = editor_.GetCollectedData();
  const int gases = GasCount();
  // A combo and an edit button per gas; the form's further ones stay hidden.
  for (int i = 0; i < gases; ++i) {
    auto* combo = static_cast<CFileSelectComboField*>(AddField(new CGasFileCombo(IDC_GAS_FILE + i, &gasFiles_[i])));
    CQdButtonField* button = AddButtonField(IDC_GAS_EDIT + i);
    if (combo) {
      // The choice becomes the gas's record here, not through the field.
      combo->SuppressModifiedNotice();
      combo->SetStoreOnSelection(false);
      combo->setNotifySelChanged([this, i] { OnGasFileSelected(i); });
    }
    if (button) button->setNotifyClicked([this, i] { OnGasEdit(i); });
    gasCombos_.push_back(combo);
    gasButtons_.push_back(button);
  }
  RebuildCandidateList();
  if (collected_)
    for (int i = 0; i < gases; ++i) records_.push_back(collected_->GetSelectiveAdsData(static_cast<uint16_t>(i)));
}

int CBreakthroughSubEditor::GasCount() const {
  if (!collected_) return 0;
  return std::min<int>(kMaxGases, static_cast<int>(collected_->GetGasInfos().size()));
}

void CBreakthroughSubEditor::RebuildCandidateList() {
  candidates_.clear();
  CFileManager* fm = CFileManager::Get();
  for (const NFlowChem::SAdsorptiveListEntry& e : NFlowChem::ListAdsorptiveFiles())
    candidates_.push_back({e.path, e.identification, fm ? fm->GetCachedAttribute(e.path, kMnemonicAttribute) : CStr()});
}

void CBreakthroughSubEditor::RefreshGasControls(int i) {
  if (!collected_ || i < 0 || i >= GasCount()) return;
  const CStr& name = collected_->GetGasInfos()[static_cast<size_t>(i)].name;
  int found = -1;
  for (size_t k = 0; k < candidates_.size() && found < 0; ++k)
    if (candidates_[k].name == name || candidates_[k].mnemonic == name) found = static_cast<int>(k);
  if (CQdButtonField* b = GetGasButton(i)) b->Enable(found >= 0);
  refreshing_ = true;
  // The combo lists its folder again with the file's name chosen (or none).
  if (CFileSelectComboField* combo = GetGasCombo(i)) {
    combo->SelectText(found >= 0 ? candidates_[static_cast<size_t>(found)].name : CStr());
    if (combo->GetCurSel() < 0) combo->SetCurSel(0, true);
  }
  refreshing_ = false;
  // No file for the gas here: its record and components stay as the
  // sample keeps them (a sample opened where its gas files are missing
  // loses nothing by being looked at).
  if (found < 0) return;
  ApplyGasData(i);
}

void CBreakthroughSubEditor::Refresh() {
  for (int i = 0; i < GasCount(); ++i) RefreshGasControls(i);
}

void CBreakthroughSubEditor::OnGasFileSelected(int i) {
  if (refreshing_ || i < 0 || i >= GasCount()) return;
  CFileSelectComboField* combo = GetGasCombo(i);
  if (!combo) return;
  int sel = combo->GetCurSel();
  if (sel < 0) {
    sel = 0;
    combo->SetCurSel(0, true);
  } else if (combo->GetSelectionState() == 0) {
    // A browse that was cancelled: the gas stays as it was.
    return;
  }
  const auto& record = records_[static_cast<size_t>(i)];
  if (CQdButtonField* b = GetGasButton(i)) b->Enable(sel > 0);
  if (sel == 0) {
    gasFiles_[i] = CStr();
    if (record) record->InitNew();
    ApplyGasData(i);
    // The gas is the sample's: its save keeps the change.
    editor_.SetModified(true);
    return;
  }
  CFileSpec chosen;
  if (!combo->GetSelectedFileForced(chosen)) return;
  CAdsorptiveDataSubset file(chosen, HRX_READER, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
  // A file that cannot be read leaves the gas as it was.
  if (!file.IsValid() || !record) return;
  record->CopyDataFrom(file);
  ApplyGasData(i);
  editor_.SetModified(true);
}

void CBreakthroughSubEditor::ApplyGasData(int i) {
  if (!collected_ || i < 0 || i >= static_cast<int>(records_.size())) return;
  const auto& record = records_[static_cast<size_t>(i)];
  if (!record) return;
  collected_->SetGasInfo(static_cast<uint16_t>(i), *record);
  // The shares of the channels changed: every interval is computed again.
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->RecomputeAll();
}

void CBreakthroughSubEditor::OnGasEdit(int i) {
  if (i < 0 || i >= static_cast<int>(records_.size()) || !records_[static_cast<size_t>(i)]) return;
  // The record is the collected data's: its window is a child of the
  // sample's, whose save keeps what was changed there.
  NFlowChem::CSelectiveAdsData& record = *records_[static_cast<size_t>(i)];
  auto* frame = dynamic_cast<CDocumentContainer*>(editor_.GetDocumentFrame());
  if (!frame || !GetDialogTemplateSize(record.GetEditorTemplateId()).created) return;
  const int index = frame->AddChild(&editor_, nullptr);
  CContainer* window = index >= 0 ? frame->GetChildWnd(index) : nullptr;
  if (!window) return;
  auto* page = dynamic_cast<CQdEditor*>(record.OpenEditor(window));
  if (!page) {
    frame->DestroyChild(index);
    return;
  }
  // The window is named after its gas when the page has no title.
  CStr title = page->GetTitle();
  if (title.IsEmpty() && collected_ && i < static_cast<int>(collected_->GetGasInfos().size()))
    title = collected_->GetGasInfos()[static_cast<size_t>(i)].name;
  window->SetTitle(title);
  if (!window->GetPages().empty()) window->ShowPage(static_cast<int>(window->GetPages().size()) - 1);
  window->GrowToShowPage(window->GetActivePageIndex(), {1100, 760});
  frame->ActivateChild(index);
  auto watch = std::make_unique<CGasWindow>(*this, i, window);
  window->AddObserver(watch.get());
  gasWindows_.push_back(std::move(watch));
}

void CBreakthroughSubEditor::OnGasWindowClosed(CGasWindow* window) {
  auto it = std::find_if(gasWindows_.begin(), gasWindows_.end(),
                         [window](const std::unique_ptr<CGasWindow>& w) { return w.get() == window; });
  if (it == gasWindows_.end()) return;
  const int gas = window->Gas();
  std::unique_ptr<CGasWindow> gone = std::move(*it);
  gasWindows_.erase(it);
  RefreshGasControls(gas);
  // The watch goes once the window has told every observer.
  plat::CallLater([w = gone.release()] { delete w; });
}

void CBreakthroughSubEditor::CloseGasWindows() {
  // The editor closes them while it is whole; by the time this panel itself
  // goes (from the editor's base) nothing is left, and the editor is not
  // asked anything any more.
  if (gasWindows_.empty()) return;
  auto* frame = editor_.GetDocumentFrame();
  std::vector<std::unique_ptr<CGasWindow>> windows = std::move(gasWindows_);
  gasWindows_.clear();
  for (const auto& w : windows) {
    w->Window()->RemoveObserver(w.get());
    if (!frame) continue;
    for (int k = 0; k < frame->GetChildCount(); ++k)
      if (frame->GetChildWnd(k) == w->Window()) {
        frame->DestroyChild(k);
        break;
      }
  }
}

int CBreakthroughSubEditor::OnMassChanged(zEvent*) {
  if (!massField_ || !massField_->Save()) return 1;
  if (CSampleInformationBase* info = editor_.GetSample().GetSampleInfo()) info->GetMass().SetSampleMass(mass_.GetValue());
  return 1;
}

CBreakthroughSubEditor::~CBreakthroughSubEditor() { CloseGasWindows(); }

CQdButtonField* CBreakthroughSubEditor::Button(int id, int (CBreakthroughSubEditor::*handler)(zEvent*)) {
  CQdButtonField* b = AddButtonField(id);
  if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
  return b;
}

void CBreakthroughSubEditor::InitPanel() {
  for (int i = GasCount(); i < kMaxGases; ++i) {
    ShowField(IDC_GAS_FILE + i, false);
    ShowField(IDC_GAS_EDIT + i, false);
  }
  ShowCurrentExperiment();
  for (int i = 0; i < GasCount(); ++i) RefreshGasControls(i);
}

void CBreakthroughSubEditor::ShowCurrentExperiment() {
  if (!data_) return;
  if (CPeaksGraph* g = editor_.GetGraphWindow())
    if (CReportGraphData* item = g->GetGraph(); item && !item->GetCurves().empty()) editor_.KeepCurveStyle(*item->GetCurve(0));
  zero_ = data_->IsBreakthroughZero();
  normalize_ = data_->IsBreakthroughNormalize();
  if (zeroField_) zeroField_->Load();
  if (normalizeField_) normalizeField_->Load();
  auto window = std::make_shared<NBreakthrough::CEditGraphWin>(editor_);
  editor_.ShowGraph(window);
  window->GetController().ResetState();
  if (list_) list_->Fill(-1);
  EnableDeleteButtons(false);
}

CPeakTableListCtrl* CBreakthroughSubEditor::GetListControl() const { return list_; }

void CBreakthroughSubEditor::EnableDeleteButtons(bool on) {
  if (delete_) delete_->Enable(on);
}

bool CBreakthroughSubEditor::IsDeleteEnabled() const { return delete_ && delete_->IsEnabled(); }

void CBreakthroughSubEditor::AfterGraphEdit() { editor_.Refresh(); }

void CBreakthroughSubEditor::DisableAllRemembering() {
  if (!savedEnabled_.empty()) return;
  for (CQdField* f : GetFields()) savedEnabled_.push_back(f->IsEnabled());
  DisableAll();
}

void CBreakthroughSubEditor::RestoreEnabled() {
  const auto& fields = GetFields();
  if (savedEnabled_.size() == fields.size())
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->Enable(savedEnabled_[i]);
  savedEnabled_.clear();
}

void CBreakthroughSubEditor::OnIntervalsChanged(int select) {
  if (auto* e = dynamic_cast<CBreakthroughEditor*>(&editor_)) e->SetCurvesDirty();
  if (list_) list_->Fill(select);
}

int CBreakthroughSubEditor::OnZeroChanged(zEvent*) {
  if (zeroField_) zeroField_->Save();
  if (data_) data_->SetBreakthroughZero(zero_);
  WriteProfileInt(CIniSettings::SectionName(1), ZeroKey(), zero_ ? 1 : 0);
  editor_.Refresh();
  return 1;
}

int CBreakthroughSubEditor::OnNormalizeChanged(zEvent*) {
  if (normalizeField_) normalizeField_->Save();
  if (data_) data_->SetBreakthroughNormalize(normalize_);
  WriteProfileInt(CIniSettings::SectionName(1), NormalizeKey(), normalize_ ? 1 : 0);
  editor_.Refresh();
  return 1;
}

int CBreakthroughSubEditor::OnFind(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->FindAllPeaks();
  editor_.Refresh();
  EnableDeleteButtons(false);
  return 1;
}

int CBreakthroughSubEditor::OnDelete(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->DeleteSelectedPeak();
  editor_.Refresh();
  return 1;
}

int CBreakthroughSubEditor::OnClear(zEvent*) {
  editor_.ClearAllExperiments();
  editor_.Refresh();
  EnableDeleteButtons(false);
  return 1;
}

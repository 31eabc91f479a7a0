#include "particle/ui/PartlibInteractive.h"

#include "particle/ui/CumulativeImport.h"

#include <algorithm>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/PartReportOptions.h"
#include "particle/CumulativeTextImport.h"
#include "particle/PreparedData.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleSummary.h"
#include "particle/reports/RowGraphs.h"
#include "particle/ui/AnlCondEditors.h"
#include "particle/ui/MergeFields.h"
#include "particle/ui/OverlayFileChooser.h"
#include "particle/ui/PartUDRInteractive.h"
#include "particle/ui/ReportOptionEditors.h"
#include "platform/FileSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MainFrame.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/output/ProgramSettingsAccess.h"

namespace NPartlib {

namespace {

constexpr uint16_t kAverageOfTests = 10, kFirstTest = 8, kLastTest = 9;
constexpr unsigned IDS_OVERLAY_KIND0 = 15390, kOverlayKinds = 9;

}  // namespace

CVedezeSample* PartSampleOf(CContainer* container) {
  auto* frame = dynamic_cast<CDocumentContainer*>(container);
  return frame ? dynamic_cast<CVedezeSample*>(frame->GetRecord()) : nullptr;
}

void FollowWindowSize(CContainer* container, CQdEditor& view, CInteractiveSizeVizi& size, std::function<void()> layout) {
  if (!container) return;
  const plat::Size initial = size.GetInitialSize();
  container->SetSizeCallbacks(
      [container, initial] {
        plat::Size want = initial;
        if (plat::MainFrame* main = container->GetMainFrame()) {
          const plat::Size area = main->GetChildAreaSize();
          if (area.cx > 0 && area.cy > 0) want = {std::min(want.cx, area.cx), std::min(want.cy, area.cy)};
        }
        return want;
      },
      [&view, &size, layout = std::move(layout)](plat::Size) {
        layout();
        if (CContainer* f = view.GetDocumentFrame(); f && f->Exists()) {
          const plat::Rect r = f->GetFrameRect();
          if (r.Width() > 0 && r.Height() > 0) size.RecordSize(r.Width(), r.Height());
        }
      });
}

// ---------------------------------------------------------------- controls

void SetupControls(CVedezeSample& sample, CVedezeCombinedDesc& combined, CPartlibInteractive& editor,
                   std::function<void()> recalculate, std::function<void()> removeTest) {
  CVedezeCollectedData* collected = sample.GetVedezeCollectedData();
  CPartReportOpt& options = sample.GetReportOptions();
  CReportOptSubEditor* shared = CReportOptSubEditor::Create(&editor, options, collected ? &collected->GetVedezeTests() : nullptr);
  CRowGraphDesc* cumulative = combined.GetCumulativeGraph();
  CRowGraphDesc* frequency = combined.GetFrequencyGraph();
  for (auto [id, graph] : {std::pair{static_cast<int>(CPartlibInteractive::IDC_CUMULATIVE_OVERLAY), cumulative},
                           std::pair{static_cast<int>(CPartlibInteractive::IDC_FREQUENCY_OVERLAY), frequency}}) {
    if (!graph) continue;
    auto* combo = new CQdComboBoxTypedField<uint16_t>(id, &graph->GetGraphOpt().OverlayTypeRef());
    for (unsigned i = 0; i < kOverlayKinds; ++i)
      combo->AddItem(CStr(IDS_OVERLAY_KIND0 + 2 * i), static_cast<int>(i), false);
    editor.AddField(combo);
  }
  if (CVedezeSummaryDesc* summary = combined.GetSummary()) summary->AddInteractiveControls(editor);
  auto button = [&editor](int id, std::function<void()> action) {
    if (!editor.GetDlgItem(id)) return;
    if (CQdButtonField* b = editor.AddButtonField(id)) b->setNotifyClicked(std::move(action));
  };
  button(CPartlibInteractive::IDC_OVERLAY_FILES, [&editor, &options] { editor.ChooseOverlayFiles(options.GetOverlayList()); });
  button(CPartlibInteractive::IDC_MATERIAL, [&editor] { editor.OnMaterial(); });
  button(CPartlibInteractive::IDC_MERGE_DATA, [&editor] { editor.OnMergeData(); });
  button(CPartlibInteractive::IDC_IMPORT_DATA, [&editor] { editor.OnImportData(); });
  button(CPartlibInteractive::IDC_PASTE_DATA, [&editor] { editor.OnPasteData(); });
  const bool entered = editor.IsEnteredData();
  for (int id : {static_cast<int>(CPartlibInteractive::IDC_MATERIAL), static_cast<int>(CPartlibInteractive::IDC_MERGE_DATA)})
    editor.ShowField(id, !entered);
  for (int id : {static_cast<int>(CPartlibInteractive::IDC_IMPORT_DATA), static_cast<int>(CPartlibInteractive::IDC_PASTE_DATA)})
    editor.ShowField(id, entered);
  if (entered) {
    for (int id : {static_cast<int>(CPartlibInteractive::IDC_REMOVE_TEST), static_cast<int>(CPartlibInteractive::IDC_TEST_LABEL),
                   static_cast<int>(CPartlibInteractive::IDC_TEST)})
      if (plat::Window* w = editor.GetDlgItem(id)) w->ShowWindow(false);
  } else {
    button(CPartlibInteractive::IDC_REMOVE_TEST, removeTest);
  }
  editor.InitFields();
  if (shared) shared->OnSubEditorHook();
  if (CVedezeSummaryDesc* summary = combined.GetSummary()) summary->SetInteractiveLabels(editor);
  // Any value the user edits recalculates the views.
  for (CQdField* f : editor.GetFields())
    if (auto* notify = dynamic_cast<CQdFieldChangedMixin*>(f)) notify->setNotifyChanged(recalculate);
}

// ---------------------------------------------------------------- editor

CPartlibInteractive::CPartlibInteractive(CContainer* container, CVedezeCombinedDesc& combined)
    : CQdEditor(IDD, container, nullptr, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(IDD)),
      CInteractiveSizeVizi(ProgramSettingsAccess()),
      combined_(combined),
      sample_(PartSampleOf(container)) {
  SetBeingEdited(true);
  SetSplitFactors(0.55, 0.5);
  SetMinRightWidth(450);
  CreateGraphWin(kFrequencyPane, true);
  CreateGraphWin(kCumulativePane, true);
  AddGraphPage(kPagePane, 0.5);
  if (sample_)
    SetupControls(*sample_, combined_, *this, [this] {
      if (building_) return;
      MarkModified();
      Recalculate();
    }, [this] { RemoveSelectedTest(); });
  FollowWindowSize(container, *this, *this, [this] { LayoutPanes(); });
  RefreshSampleStatus(false);
  SetTitle(CStr(static_cast<unsigned>(IDS_TITLE)));
  Recalculate();
  LayoutPanes();
  building_ = false;
}

CPartlibInteractive::~CPartlibInteractive() {
  SetBeingEdited(false);
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
  data_.reset();
}

bool CPartlibInteractive::IsEnteredData() const {
  return sample_ && sample_->GetStatus() == SAMPLE_STATUS_ENTERED;
}

uint16_t CPartlibInteractive::GetEffectiveTest() const {
  CRowGraphDesc* frequency = combined_.GetFrequencyGraph();
  if (frequency) return frequency->GetGraphOpt().GetTestSelection();
  return sample_ ? sample_->GetReportOptions().GetTestSelection() : 0;
}

void CPartlibInteractive::Recalculate() {
  ++recalculations_;
  if (sample_ && !IsEnteredData()) {
    const unsigned slots = sample_->GetTestDataList().GetCount();
    EnableField(IDC_REMOVE_TEST, GetEffectiveTest() != kAverageOfTests && slots >= 2);
  }
  data_.reset();
  if (sample_) data_ = sample_->PrepareData();
  CInteractive::UpdateViews();
}

void CPartlibInteractive::RecalculateGraph(int slot, CReportGraphData& graph) {
  CRowGraphDesc* desc = slot == kFrequencyPane   ? combined_.GetFrequencyGraph()
                        : slot == kCumulativePane ? combined_.GetCumulativeGraph()
                                                  : nullptr;
  if (!desc) return;
  graph.Reset();
  graph.SetUnitsContext(GetPartLibUnitsContext());
  if (data_) desc->DrawGraph(graph, *data_);
  graph.SaveAxisScales();
}

void CPartlibInteractive::OnUnitSelectionChange() {
  if (CVedezeSummaryDesc* summary = combined_.GetSummary()) summary->SetInteractiveLabels(*this);
  RefreshPage();
}

void CPartlibInteractive::RecalculatePage(CReportOptionsTable& table) {
  table.Clear();
  CVedezeSummaryDesc* summary = combined_.GetSummary();
  if (summary && data_) summary->FillInteractivePage(table, *data_);
}

void CPartlibInteractive::SetBeingEdited(bool on) { combined_.SetBeingEdited(on); }

void CPartlibInteractive::MarkModified() {
  SetModified(true);
  if (CContainer* frame = GetDocumentFrame()) frame->SetModified(true);
}

void CPartlibInteractive::RemoveSelectedTest() {
  if (!sample_ || IsEnteredData()) return;
  CTestDataList& tests = sample_->GetTestDataList();
  const unsigned count = tests.GetCount();
  if (count < 2) return;
  // No keeps the sample as it was: nothing to save.
  if (!LogYesNoId(IDS_REMOVE_TEST, GetWnd(), 2).IsYes()) return;
  const uint16_t s = GetEffectiveTest();
  const unsigned slot = s == kFirstTest ? 0u : s == kLastTest ? count - 1 : s;
  if (slot < count) {
    tests.RemoveSlot(slot);
    if (slot == s && s >= tests.GetCount() && s > 0) sample_->GetReportOptions().SetTestSelection(static_cast<uint16_t>(s - 1));
  }
  if (CQdField* box = FindField(IDC_TEST)) box->Load();
  MarkModified();
  Recalculate();
}

void CPartlibInteractive::ChooseOverlayFiles(COverlayFileList& list) {
  // The chooser offers the list's own entries (the first 25 at most) and
  // says so when more files were picked than the list holds.
  if (COverlayFileChooser::Choose(list, GetWnd())) MarkModified();
  Recalculate();
}

void CPartlibInteractive::OnMergeData() {
  CVedezeCollectedData* data = sample_ ? sample_->GetVedezeCollectedData() : nullptr;
  if (!data) return;
  CMessageFormDlg dialog(GetWnd(), IDD_MERGE_DATA);
  dialog.TrackData(*data);
  auto changed = [this] {
    MarkModified();
    Recalculate();
  };
  // The same import as the sample's own pages: the sample folder, the
  // import's title, the source named in every refusal.
  auto paste = [this, &dialog, changed] {
    if (ImportCumulativeClipboard(*sample_, &dialog)) changed();
  };
  auto import = [this, &dialog, changed] {
    if (ImportCumulativeFile(*sample_, &dialog)) changed();
  };
  auto clear = [this, changed] {
    sample_->ClearMergeData();
    changed();
  };
  AddMergeFieldGroup(dialog, *data, paste, import, clear);
  for (CQdField* f : dialog.GetFields())
    if (auto* notify = dynamic_cast<CQdFieldChangedMixin*>(f)) notify->setNotifyChanged(changed);
  CContainer* frame = GetDocumentFrame();
  const bool wasModified = frame ? frame->IsModified() : IsModified();
  if (dialog.RunModal()) return;
  // Cancel has put the collected data back: the document is as it was.
  SetModified(wasModified);
  if (frame) frame->SetModified(wasModified);
  Recalculate();
}

void CPartlibInteractive::OnMaterial() {
  CVedezeAnalysisCond* cond = sample_ ? sample_->GetAnalysisCond() : nullptr;
  CVedezeCollectedData* data = sample_ ? sample_->GetVedezeCollectedData() : nullptr;
  if (!cond || !data) return;
  CVedezeUpdateMtrlPropEditor dialog(GetWnd(), *cond, *data);
  dialog.TrackData(*cond);
  dialog.TrackData(cond->GetLiquidProperties());
  dialog.TrackData(*data);
  if (dialog.RunModal()) {
    // Every test was reduced again with the new material.
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    MarkModified();
    Recalculate();
  }
}

void CPartlibInteractive::OnPasteData() {
  if (!sample_ || !ImportCumulativeClipboard(*sample_, GetWnd())) return;
  MarkModified();
  Recalculate();
}

void CPartlibInteractive::OnImportData() {
  if (!sample_ || !ImportCumulativeFile(*sample_, GetWnd())) return;
  MarkModified();
  Recalculate();
}

void CPartlibInteractive::LayoutPanes() {
  if (!Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

// ---------------------------------------------------------------- views

namespace {

bool OpenParticleInteractive(CParticleReport& report, plat::Window* window, uint16_t view) {
  auto* frame = dynamic_cast<CContainer*>(window);
  if (!frame || !PartSampleOf(frame)) return false;
  if (auto* combined = dynamic_cast<CVedezeCombinedDesc*>(&report)) {
    if (view != 0 || !GetDialogTemplateSize(CPartlibInteractive::IDD).created) return false;
    auto* editor = new CPartlibInteractive(frame, *combined);
    if (editor->Exists()) return true;
    delete editor;
    return false;
  }
  if (auto* udr = dynamic_cast<CUDRType*>(&report)) return OpenUDRInteractive(*udr, frame, view);
  return false;
}

}  // namespace

void InstallParticleInteractiveViews() {
  CParticleReport::SetInteractiveOpener(OpenParticleInteractive);
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CVedezeSample*>(&record); sample && operation == 26)
          return sample->OpenInteractiveEditor(&container, extra);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPartlib

#include "gasads/ui/IsothermInteractiveEditor.h"

#include "gasads/ui/InteractiveReportPage.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "gasads/IsothermImport.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/ui/CollPoAndTEditor.h"
#include "gasads/ui/IsothermEditorGraphs.h"
#include "platform/FileSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

namespace {

namespace G = NIsothermEditorGraphs;

CGasAdsCollectedData* CollectedOf(CGasAdsSample& s) { return dynamic_cast<CGasAdsCollectedData*>(s.GetCollectedData()); }

CGasCollFreespace* FreespaceOf(CGasAdsSample& s) {
  CGasAdsCollectedData* c = CollectedOf(s);
  return c ? &c->GetFreespace() : nullptr;
}

int LayoutOf(CGasAdsSample& s) {
  CGasCollFreespace* f = FreespaceOf(s);
  return f ? CIsothermInteractiveEditor::TemplateFor(*f) : CIsothermInteractiveEditor::IDD_INTERACTIVE;
}

short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

// Points read from outside are bounded: a text file of the collected data
// is small, anything past this is not an isotherm.
constexpr int64_t kMaxImportBytes = 64 * 1024 * 1024;

}  // namespace

// ---------------------------------------------------------------- interactive part

CIsothermInteractive::CIsothermInteractive(CIsothermInteractiveEditor& editor, CIsothermReportType& isotherm,
                                           std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks)
    : CInteractiveReport(&editor, GetDialogTemplateExtent(editor.GetResourceId()), &isotherm, &isotherm,
                         std::move(data), settings, std::move(hooks)),
      editor_(editor),
      isotherm_(isotherm) {}

void CIsothermInteractive::UpdateViews() { editor_.OnOptionsChanged(); }

void CIsothermInteractive::Recalculate() { editor_.OnOptionsChanged(); }

void CIsothermInteractive::BuildGraph(int pane, CReportGraphData& graph) {
  if (pane != CIsothermInteractiveEditor::kLinearPane && pane != CIsothermInteractiveEditor::kLogPane) return;
  G::BuildSeriesEditorGraph(isotherm_, graph, *GetDataSets(), isotherm_.interPlotType,
                            pane == CIsothermInteractiveEditor::kLinearPane);
}

void CIsothermInteractive::UpdateGraph(int pane, CReportGraphData& graph) {
  if (pane != CIsothermInteractiveEditor::kLinearPane && pane != CIsothermInteractiveEditor::kLogPane) return;
  G::FillSeriesEditorGraph(isotherm_, graph, *GetDataSets(), isotherm_.interPlotType,
                           pane == CIsothermInteractiveEditor::kLinearPane);
}

void CIsothermInteractive::FillPageTable(CReportOptionsTable& table) { editor_.FillPageTable(table); }

void CIsothermInteractive::OnUnitSelectionChange() {
  // No range is selected on these graphs: only the texts follow the units.
  if (plat::Window* w = editor_.GetDlgItem(CIsothermInteractiveEditor::IDC_PO_AND_T))
    w->SetWindowText(FormatTextWith(CStr(CIsothermInteractiveEditor::IDS_PO_AND_T), UT_GasPo().GetLabel().ToWide()).Std());
  RefreshPage();
  OnUnitsChanged();
}

// ---------------------------------------------------------------- editor

int CIsothermInteractiveEditor::TemplateFor(const CGasCollFreespace& record) {
  return record.GetEditorTemplateId() == IDD_FREESPACE_NARROW ? IDD_INTERACTIVE_NARROW : IDD_INTERACTIVE;
}

CIsothermInteractiveEditor::FileChooser& CIsothermInteractiveEditor::ChooserForTests() {
  static FileChooser chooser;
  return chooser;
}

CIsothermInteractiveEditor::CIsothermInteractiveEditor(CIsothermReportType& isotherm, CSummaryReportType& summary,
                                                       CGasAdsSample& sample, std::shared_ptr<GADList> data,
                                                       CContainer* frame, ISettingsAccess* settings,
                                                       CInteractiveReport::SHooks hooks)
    : CGasCollFreespaceEditor(FreespaceOf(sample), frame, sample.GetFileSpec(), CollectedOf(sample), LayoutOf(sample)),
      isotherm_(isotherm),
      summary_(summary),
      data_(data ? std::move(data) : std::make_shared<GADList>()),
      sample_(sample),
      collected_(CollectedOf(sample)),
      mass_(std::make_unique<DSampleMass>()) {
  if (!hooks.markModified)
    hooks.markModified = [this] {
      if (building_) return;
      SetModified(true);
      if (CContainer* f = GetDocumentFrame()) f->MarkModified();
    };
  // A command saves only after it changed something: the frame is told so
  // first, else its save would find nothing to write.
  if (!hooks.save)
    hooks.save = [this] {
      CContainer* f = GetDocumentFrame();
      if (!f) return false;
      f->MarkModified();
      return f->Save(1);
    };
  if (!hooks.editOptions)
    hooks.editOptions = [this] { return interactive_ && isotherm_.RunInteractiveDialog(interactive_.get(), 0); };
  if (!hooks.selectOverlays)
    hooks.selectOverlays = [this](CReportOptionsBase& options) {
      OverlayList* list = options.GetOverlayList();
      if (!list || !list->ChooseFiles()) return false;
      ReloadOverlayDataSets(sample_, *data_, overlayGenerators_);
      return true;
    };
  interactive_ = std::make_unique<CIsothermInteractive>(*this, isotherm_, data_, settings, std::move(hooks));
  if (!collected_) return;

  if (sample_.GetSubsetOptions().IsOn(kOptionCopyFreeSpace) && IsStatusTwo()) TakeOverConditions();

  if (CQdRadioField* plot = AddRadioField(AsShort(isotherm_.interPlotType), IDC_PLOT_RELATIVE, IDC_PLOT_ABSOLUTE))
    plot->setNotifyClicked([this] { OnOptionsChanged(); });
  summaryRadio_ = AddRadioField(AsShort(summaryChoice_), IDC_SUMMARY_FIRST, IDC_SUMMARY_LAST);
  if (summaryRadio_) {
    summaryRadio_->SuppressModifiedNotice();
    summaryRadio_->setNotifyClicked([this] { OnOptionsChanged(); });
  }
  if (CQdButtonField* b = AddButtonField(IDC_PO_AND_T)) b->setNotifyClicked([this] { OnEditPoAndT(); });
  if (CQdButtonField* b = AddButtonField(IDC_IMPORT_TEXT)) {
    importButton_ = b;
    b->setNotifyClicked([this] { OnImportText(); });
  }
  if (CQdButtonField* b = AddButtonField(IDC_PASTE_TEXT)) {
    pasteButton_ = b;
    b->setNotifyClicked([this] { OnPasteText(); });
  }

  if (const GAD* first = GetFirstDataSet(); first && first->MainIsotherm().GetCount() > 0)
    defaultMarker_ = first->MainIsotherm().GetRow(0).Value(1) * kDefaultMarkerFactor;

  if (CSampleInformationBase* info = sample_.GetSampleInfo()) mass_->SetValue(info->GetSampleMass().GetValue());
  if (auto* m = AddNumericEditField(IDC_SAMPLE_MASS, *mass_, IDC_SAMPLE_MASS_LABEL, IDC_SAMPLE_MASS_UNIT)) {
    m->updateImmediately = true;
    m->setNotifyChanged([this] { OnSampleMassChanged(); });
    massField_ = m;
  }
  InitFields();
  // The marker choice only means something on the relative-pressure axis.
  if (summaryRadio_) EnableSummaryChoice();

  isotherm_.DoPlotReport(*data_, isotherm_.GetDataSetCount(*data_));
  summary_.DoPlotReport(*data_, summary_.GetDataSetCount(*data_));
  const bool restricted = g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser();
  for (int pane : {kLinearPane, kLogPane}) {
    CReportGraphData* g = interactive_->SetGraphWin(pane, true, std::make_shared<CReportGraphPointWin>(1));
    if (g) g->SetFocusable(!restricted);
  }
  interactive_->AddGraphPage(kPagePane, 0.4);

  collected_->AddObserver(this);
  observing_ = true;
  ShowPoButtonText();
  interactive_->RefreshPage();
  building_ = false;
  SetModified(true);
  if (sample_.GetSubsetOptions().IsOn(kOptionCopyFreeSpace) && IsStatusTwo()) CopyFreeSpaceToConditions();
  RefillFirstDataSet();
  OnOptionsChanged();

  const bool entered = IsStatusFour();
  if (importButton_) importButton_->Show(entered);
  if (pasteButton_) pasteButton_->Show(entered);
  if (entered) EnableInteractiveChoices();
  if (frame) {
    initialFrame_ = interactive_->GetInitialSize();
    frame->SetSizeCallbacks([this] { return initialFrame_; }, [this](plat::Size) { OnFrameLaidOut(); });
  }
  LayoutPanes();
}

CIsothermInteractiveEditor::~CIsothermInteractiveEditor() {
  if (observing_ && collected_) collected_->RemoveObserver(this);
  if (CContainer* frame = GetDocumentFrame(); frame && initialFrame_.cx > 0) frame->SetSizeCallbacks({}, {});
  // The size is stored only when the user changed the frame's size.
  if (interactive_ && lastFrame_.cx > 0 && lastFrame_.cy > 0 && !(lastFrame_ == initialFrame_))
    interactive_->RecordSize(lastFrame_.cx, lastFrame_.cy);
  interactive_.reset();
}

void CIsothermInteractiveEditor::OnFrameLaidOut() {
  if (CContainer* frame = GetDocumentFrame(); frame && frame->Exists()) {
    const plat::Rect r = frame->GetFrameRect();
    if (r.Width() > 0 && r.Height() > 0) lastFrame_ = {r.Width(), r.Height()};
  }
  LayoutPanes();
}

void CIsothermInteractiveEditor::EnableSummaryChoice() {
  if (summaryRadio_) summaryRadio_->Enable(isotherm_.interPlotType == CIsothermReportType::kInterRelative);
}

GAD* CIsothermInteractiveEditor::GetFirstDataSet() const {
  return data_->empty() ? nullptr : dynamic_cast<GAD*>(data_->front().get());
}

bool CIsothermInteractiveEditor::IsStatusTwo() const { return (sample_.GetStatus() & SAMPLE_STATUS_UNFINISHED) != 0; }

bool CIsothermInteractiveEditor::IsStatusFour() const { return (sample_.GetStatus() & SAMPLE_STATUS_ENTERED) != 0; }

bool CIsothermInteractiveEditor::IsFirstDataSetPartial() const {
  const GAD* g = GetFirstDataSet();
  if (!g || !collected_) return false;
  const uint16_t rows = collected_->GetRowCount();
  return g->adsorptionCount < rows && g->desorptionCount < rows;
}

CReportGraphPointWin* CIsothermInteractiveEditor::GetPointWin(int pane) const {
  return dynamic_cast<CReportGraphPointWin*>(interactive_->GetGraphWin(pane));
}

CReportGraphData* CIsothermInteractiveEditor::GetGraph(int pane) const { return interactive_->GetGraphItem(pane); }

CGasAdsAnalysisCond* CIsothermInteractiveEditor::Conditions() const {
  return dynamic_cast<CGasAdsAnalysisCond*>(sample_.GetAnalysisConditions());
}

void CIsothermInteractiveEditor::TakeOverConditions() {
  CGasAdsAnalysisCond* c = Conditions();
  if (!c || !collected_) return;
  if (c->FreeSpace.FreeSpaceType == kFreeSpaceEntered) {
    collected_->GetFreespace().SetEnteredFreeSpace(c->FreeSpace.GetVolume1Ref().GetValue(),
                                                   c->FreeSpace.GetVolume2Ref().GetValue());
    UpdateFields();
  }
  CGasCollPoAndT& po = collected_->GetPoAndT();
  if (c->PoAndT.PoOption == 0) {
    const DPoPress p = c->PoAndT.GetPoPress();
    po.SetEnteredPo(p.GetFmt(), p.GetValue());
  }
  if (c->PoAndT.TempOption == 0)
    po.SetBathTemperature(c->PoAndT.BathTemperature.GetFmt(), c->PoAndT.BathTemperature.GetValue());
}

void CIsothermInteractiveEditor::CopyFreeSpaceToConditions() {
  CGasAdsAnalysisCond* c = Conditions();
  if (!c || !collected_) return;
  // Both volumes from the collected record: the narrow-factor page shows
  // only the first, and the second must not be taken from a field that is
  // not there.
  const CGasCollFreespace& f = collected_->GetFreespace();
  c->FreeSpace.GetVolume1Ref() = DFreespaceVolume(f.enteredCold.GetValue());
  c->FreeSpace.GetVolume2Ref() = DFreespaceVolume(f.enteredWarm.GetValue());
}

void CIsothermInteractiveEditor::RefillFirstDataSet() {
  if (GAD* g = GetFirstDataSet(); g && collected_) poCode_ = collected_->FillGAD(*g);
}

void CIsothermInteractiveEditor::ShowPoButtonText() {
  if (plat::Window* w = GetDlgItem(IDC_PO_AND_T))
    w->SetWindowText(FormatTextWith(CStr(IDS_PO_AND_T), UT_GasPo().GetLabel().ToWide()).Std());
}

void CIsothermInteractiveEditor::OnOptionsChanged() {
  if (!interactive_ || building_) return;
  ++recalcs_;
  if (IsStatusTwo() && IsFirstDataSetPartial()) RefillFirstDataSet();
  isotherm_.DoPlotReport(*data_, isotherm_.GetDataSetCount(*data_));
  summary_.DoPlotReport(*data_, summary_.GetDataSetCount(*data_));
  EnableSummaryChoice();
  interactive_->Redraw();
  PlaceMarkers();
}

void CIsothermInteractiveEditor::PlaceMarkers() {
  const bool absolute = isotherm_.interPlotType != CIsothermReportType::kInterRelative;
  double x = summary_.GetRangePressure(summaryChoice_);
  if (!(x > 0)) x = defaultMarker_;
  for (int pane : {kLinearPane, kLogPane}) {
    CReportGraphPointWin* w = GetPointWin(pane);
    if (!w) continue;
    if (absolute) {
      w->SetMarkerCount(0);
    } else {
      w->SetMarkerCount(1);
      w->SetMarker(0, x, this);
    }
    w->InvalidateWindow(false);
  }
}

void CIsothermInteractiveEditor::OnMarkerMoved(int marker, bool released, double x) {
  // A restricted user sees the graphs but moves nothing: the recalculation
  // puts the marker back.
  const bool restricted = g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser();
  if (marker == 0 && !restricted) {
    const double current = summary_.GetRangePressure(summaryChoice_);
    double nearest = x, quantity = 0;
    const int branch = summaryChoice_ == CSummaryReportType::kRangeDesorptionVolume ? GAD::kDesorption : GAD::kAdsorption;
    const GAD* g = GetFirstDataSet();
    quantity = -1;
    const bool found = g && g->InterpolateAt(nearest, quantity, CIsothermReportType::kListId, CPressureRange(0, 1, 1),
                                             branch, false) &&
                       quantity > 0;
    if (found) {
      const bool near = std::fabs(x - nearest) <= std::fabs(x - defaultMarker_);
      if (!near) nearest = defaultMarker_;
      if (nearest != current) {
        summary_.SetRangeEnabled(summaryChoice_, near);
        summary_.SetRangePressure(summaryChoice_, nearest);
        SetModified(true);
      }
    }
  }
  OnOptionsChanged();
}

void CIsothermInteractiveEditor::OnSampleMassChanged() {
  if (CSampleInformationBase* info = sample_.GetSampleInfo()) info->GetMass().SetSampleMass(mass_->GetValue());
  RefillFirstDataSet();
  OnOptionsChanged();
}

void CIsothermInteractiveEditor::OnFreeSpaceChanged() {
  if (building_) return;
  SetModified(true);
  if (sample_.GetSubsetOptions().IsOn(kOptionCopyFreeSpace) && IsStatusTwo()) CopyFreeSpaceToConditions();
  RefillFirstDataSet();
  OnOptionsChanged();
}

void CIsothermInteractiveEditor::OnCollDataChanged() {
  if (building_) return;
  RefillFirstDataSet();
  OnOptionsChanged();
}

void CIsothermInteractiveEditor::OnEditPoAndT() {
  if (!collected_) return;
  if (auto* doc = dynamic_cast<CDocumentContainer*>(GetDocumentFrame()))
    OpenCollectedPoAndTPage(*doc, this, sample_, *collected_);
}

bool CIsothermInteractiveEditor::ImportText(std::istream& text, const CFileSpec* source) {
  if (!collected_) return false;
  const uint16_t read = collected_->ImportTextIsotherm(text, source);
  // The reader itself tells the user when it could take nothing.
  if (read == 0 || collected_->GetRowCount() == 0) return false;
  sample_.LogImportedPoints(source ? source->GetDisplayPath() : CStr(unsigned(NIsothermImport::IDS_CLIPBOARD)), read);
  OnFreeSpaceChanged();
  return true;
}

bool CIsothermInteractiveEditor::ImportTextFile(const CFileSpec& file) {
  std::string bytes;
  if (file.GetFullPath().IsEmpty() || plat::ReadFile(file.NativePath(), bytes, kMaxImportBytes) != 0) {
    LogMessageBox(FormatTextWith(CStr(IDS_UNREADABLE), file.GetDisplayPath().ToWide()), this, 2);
    return false;
  }
  std::istringstream in(bytes);
  return ImportText(in, &file);
}

bool CIsothermInteractiveEditor::OnImportText() {
  CFileSpec chosen;
  if (ChooserForTests()) {
    if (!ChooserForTests()(chosen)) return false;
  } else {
    plat::FileDialogRequest r;
    r.title = CStr(IDS_IMPORT_TITLE).Std();
    r.filters = {CStr(IDS_TEXT_FILTER).Std()};
    if (g_pFileSubsystem) {
      CFileSpec start = g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE).GetPath();
      start.SetFileName(u"*.TXT");
      r.initialPath = start.NativePath();
    }
    const std::vector<std::string> paths = plat::RunFileDialog(this, r);
    if (paths.empty()) return false;
    chosen = CFileSpec::FromNative(paths.front());
  }
  return ImportTextFile(chosen);
}

bool CIsothermInteractiveEditor::OnPasteText() {
  const std::u16string text = plat::GetClipboardText();
  if (text.empty()) {
    LogMessageBox(CStr(IDS_CLIPBOARD_EMPTY), this, 2);
    return false;
  }
  // The reader recognises the encoding of what it is given.
  std::istringstream in(CStr(text.c_str()).ToUtf8());
  return ImportText(in, nullptr);
}

void CIsothermInteractiveEditor::FillPageTable(CReportOptionsTable& table) {
  interactive_->HideTable(kPagePane);
  if (isotherm_.interPlotType != CIsothermReportType::kInterRelative) {
    table.HideTitle();
  } else if (poCode_ != 0 && collected_) {
    interactive_->ShowTable(CStr(), collected_->GetFillGADErrorText(poCode_), kPagePane);
  } else {
    table.ShowTitle();
    summary_.AddSinglePointRows(table, *data_);
  }
}

void CIsothermInteractiveEditor::LayoutPanes() {
  if (!interactive_ || !Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // The result page sits below the form's own controls, which need the
  // template's height above it.
  const plat::Size form = GetDialogTemplateExtent(GetResourceId());
  interactive_->SetSplitFactors(0.55, std::clamp((form.cy + 8.0) / r.Height(), 0.5, 0.8));
  interactive_->SetMinRightWidth(form.cx + 8);
  interactive_->LayoutWindows(r.Width(), r.Height());
  // The graphs were scaled while their windows had no size yet (a
  // logarithmic axis then starts at nothing): once placed, they scale to
  // their points.
  if (!scaledInPlace_) {
    scaledInPlace_ = true;
    for (int pane : {kLinearPane, kLogPane})
      if (CReportGraphPointWin* w = GetPointWin(pane); w && w->Exists()) w->Rebuild(true);
  }
}

bool OpenIsothermInteractiveEditor(CIsothermReportType& isotherm, plat::Window* parent, std::shared_ptr<GADList> data,
                                   ISettingsAccess* settings) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  if (!frame || !data || data->empty()) return false;
  auto* first = dynamic_cast<GAD*>(data->front().get());
  auto* summary = first ? dynamic_cast<CSummaryReportType*>(first->FindReportType(CSummaryReportType::kListId)) : nullptr;
  auto* sample = first ? dynamic_cast<CGasAdsSample*>(first->GetSample().GetSampleDocument()) : nullptr;
  if (!summary || !sample || !CollectedOf(*sample)) return false;
  if (!GetDialogTemplateSize(LayoutOf(*sample)).created) return false;
  auto* editor = new CIsothermInteractiveEditor(isotherm, *summary, *sample, std::move(data), frame, settings);
  if (!editor->Exists()) {
    delete editor;
    return false;
  }
  frame->ShowPage(static_cast<int>(frame->GetPages().size()) - 1, true);
  return true;
}

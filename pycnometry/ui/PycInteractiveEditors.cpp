#include "pycnometry/ui/PycInteractiveEditors.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/SampleLog.h"
#include "documents/TimeDate.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "reports/output/ProgramSettingsAccess.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/MainFrame.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycFoamReport.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/reports/PycUserReport.h"
#include "pycnometry/ui/PycEntryEditors.h"
#include "reports/python/UDREditor.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/OverlayList.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/output/InteractiveSize.h"
#include "reports/output/ReportGraphWin.h"
#include "reports/output/ReportPageWin.h"
#include "reports/python/UDRSubReport.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_RUN_VOLUMES = 23815, IDS_VS = 23808, IDS_VOLUME_SHORT = 23063, IDS_RUN_SHORT = 23053,
  IDS_RUN_AXIS = 23054, IDS_VOLUME_AXIS = 23064, IDS_TREND_TITLE = 23809, IDS_FOAM_TITLE_FIRST = 25061,
  IDS_ENVELOPE_BASIS = 25043, IDS_BULK_BASIS = 25044, IDS_DENSITY_AT_DEFAULT = 23872,
};
constexpr int kPycEditorWidth = 950, kPycEditorHeight = 700;
constexpr int kShow60F = 15;
constexpr uint16_t kSectionedFoamType = 2;

std::vector<CPycInteractiveEditor*>& OpenEditors() {
  static std::vector<CPycInteractiveEditor*> editors;
  return editors;
}

// The program's settings file, where every interactive editor keeps its size.
ISettingsAccess* SizeSettings() { return ProgramSettingsAccess(); }

plat::MenuItemInfo PycMenuItem(int id, unsigned text, bool checked = false) {
  plat::MenuItemInfo m;
  m.id = id;
  m.text = CStr(text).Std();
  m.checked = checked;
  return m;
}

plat::MenuItemInfo PycMenuSeparator() {
  plat::MenuItemInfo m;
  m.isSeparator = true;
  return m;
}

// The run-volume curve of a run set, one point per run, and its axes.
void FillRunVolumes(CReportGraphData& graph, const std::vector<double>& volumes, bool fixedRunAxis) {
  graph.ClearCurves();
  if (!graph.HasAxis(1)) graph.AddAxis(0, 1, CStr(static_cast<unsigned>(IDS_RUN_AXIS)));
  if (!graph.HasAxis(2)) graph.AddAxis(2, 2, CStr(static_cast<unsigned>(IDS_VOLUME_AXIS)));
  CReportGraphAxis* x = graph.GetAxis(1);
  CReportGraphAxis* y = graph.GetAxis(2);
  const size_t n = volumes.size();
  if (x) {
    if (fixedRunAxis) x->SetScale(true, false, false, n > 1 ? 1.0 : 0.0, n > 1 ? static_cast<double>(n) : 2.0);
    else x->SetScale(true, false, true, 1.0, 0.0);
  }
  if (y) {
    y->SetUnits(VolumeFmt().units);
    y->SetScale(true, true, true, 0, 0);
  }
  const CStr title = FormatStringId(IDS_RUN_VOLUMES, {FormatStringId(IDS_VS, {CStr(static_cast<unsigned>(IDS_VOLUME_SHORT)),
                                                                              CStr(static_cast<unsigned>(IDS_RUN_SHORT))})});
  CReportGraphCurve* c = graph.AddCurve(title, 1, 2, 0);
  if (!c) return;
  c->SetSmooth(1);
  c->SetSymbol(4, false);
  c->SetDrawMode(3);
  c->SetLineColor(GetSeriesColor(0));
  c->SetFillColor(GetSeriesColor(0));
  c->SetPenStyle(0);
  for (size_t i = 0; i < n; ++i) c->AddPoint(static_cast<double>(i + 1), volumes[i]);
}

CShortArray FlagsOf(const std::vector<uint8_t>& excluded) {
  CShortArray flags(excluded.size(), 0);
  for (size_t i = 0; i < excluded.size(); ++i) flags[i] = excluded[i] ? 1 : 0;
  return flags;
}

}  // namespace

// ---------------------------------------------------------------- shared part

CPycInteractiveEditor::CPycInteractiveEditor(int templateId, CContainer* frame, CSampleZiri& sample)
    : CQdEditor(templateId, frame, nullptr, CFileSpec()),
      CInteractive(this, GetDialogTemplateExtent(templateId)),
      sample_(sample),
      runGraph_(std::make_shared<CReportGraphData>()),
      runWin_(std::make_shared<CReportGraphRangeWin>()) {
  OpenEditors().push_back(this);
  size_ = std::make_unique<CInteractiveSize>(SizeSettings(), CStr(u"PycReportSize"), kPycEditorWidth, kPycEditorHeight);
  // Cancel puts back everything the editor writes: the mass in the sample
  // information, the exclusions, the cell choice and the cell volumes in
  // the collected data.
  if (CSampleInfoZiri* info = sample_.GetPycSampleInfo()) TrackData(*info);
  if (CCollectedDataZiri* c = sample_.GetPycCollectedData()) TrackData(*c);
  if (std::shared_ptr<CSampleLog> log = sample_.GetSampleLog()) TrackData(*log);
  if (const CSampleInfoZiri* info = sample_.GetPycSampleInfo()) mass_.SetValue(info->GetMass().GetSampleMass());
  if (frame) {
    const plat::Size initial = size_->GetInitialSize();
    frame->SetSizeCallbacks(
        [frame, initial] {
          plat::Size want = initial;
          if (plat::MainFrame* main = frame->GetMainFrame()) {
            const plat::Size area = main->GetChildAreaSize();
            if (area.cx > 0 && area.cy > 0) want = {std::min(want.cx, area.cx), std::min(want.cy, area.cy)};
          }
          return want;
        },
        [this](plat::Size) {
          LayoutPanes();
          if (CContainer* f = GetDocumentFrame(); f && f->Exists()) {
            const plat::Rect r = f->GetFrameRect();
            if (r.Width() > 0 && r.Height() > 0) size_->RecordSize(r.Width(), r.Height());
          }
        });
  }
}

CPycInteractiveEditor::~CPycInteractiveEditor() {
  std::erase(OpenEditors(), this);
  Detach();
  if (CContainer* frame = GetDocumentFrame()) frame->SetSizeCallbacks({}, {});
  size_.reset();
}

CPycInteractiveEditor* CPycInteractiveEditor::Of(const plat::Window* window) {
  for (CPycInteractiveEditor* e : OpenEditors())
    if (window && static_cast<const plat::Window*>(e) == window) return e;
  return OpenEditors().empty() || window ? nullptr : OpenEditors().back();
}

void CPycInteractiveEditor::AddSharedFields() {
  CCollectedDataZiri* c = sample_.GetPycCollectedData();
  if (CQdButtonField* ok = GetDlgItem(IDC_OK) ? AddButtonField(IDC_OK) : nullptr) ok->setNotifyClicked([this] { Accept(); });
  if (CQdButtonField* cancel = GetDlgItem(IDC_CANCEL) ? AddButtonField(IDC_CANCEL) : nullptr)
    cancel->setNotifyClicked([this] { Cancel(); });
  TakeSnapshot();
  // An editor without the sample's mass and cells (the user-defined
  // report's) has the buttons alone.
  if (!GetDlgItem(IDC_MASS)) return;
  massField_ = AddNumericEditField(IDC_MASS, mass_, IDC_MASS_LABEL, IDC_MASS_UNIT);
  if (massField_) {
    massField_->updateImmediately = true;
    massField_->setNotifyChanged([this] { OnMassChanged(); });
  }
  cellIndex_ = c ? static_cast<short>(c->GetInsertIndex()) : 0;
  cellCount_ = c ? c->GetInsertCount() : 0;
  CQdRadioField* cells = AddRadioField(cellIndex_, IDC_CELL_FIRST, IDC_CELL_FIRST + 2);
  if (cells) cells->setNotifyClicked([this] { OnCellChosen(); });
  for (uint16_t i = 0; c && i < 3; ++i) {
    const SPycInsert cell = c->GetInsert(i);
    if (i == cellIndex_) {
      cellVolume_.SetValue(cell.cellVolume);
      expansionVolume_.SetValue(cell.expansionVolume);
    }
    ShowField(IDC_CELL_FIRST + i, i < cellCount_);
    if (i < cellCount_)
      if (plat::Window* w = GetDlgItem(IDC_CELL_FIRST + i)) w->SetWindowText(cell.name.Std());
  }
  CQdNumericEditField<double>* cell = AddNumericEditField(IDC_CELL_VOLUME, cellVolume_, IDC_CELL_VOLUME - 1, IDC_CELL_VOLUME + 1);
  CQdNumericEditField<double>* expansion =
      AddNumericEditField(IDC_EXPANSION_VOLUME, expansionVolume_, IDC_EXPANSION_VOLUME - 1, IDC_EXPANSION_VOLUME + 1);
  cellField_ = cell;
  expansionField_ = expansion;
  for (CQdNumericEditField<double>* f : {cell, expansion})
    if (f) {
      f->updateImmediately = true;
      f->setNotifyChanged([this] { OnVolumesChanged(); });
    }
  // A network result brings its calibration block: its chambers are
  // measured, not chosen or typed.
  if (c && c->IsNetworkResult()) {
    for (int id = IDC_CELL_FIRST; id <= IDC_EXPANSION_VOLUME + 1; ++id) ShowField(id, false);
  }
}

void CPycInteractiveEditor::TakeSnapshot() {
  logBefore_.reset();
  // Cancel goes back to this state of the flags too: values put back are
  // no change.
  modifiedAtSnapshot_ = IsModified();
  if (CContainer* frame = GetDocumentFrame()) frameModifiedAtSnapshot_ = frame->IsModified();
  const CCollectedDataZiri* c = sample_.GetPycCollectedData();
  const SPycInsert cell = c ? c->GetInsert(c->GetInsertIndex()) : SPycInsert{};
  snapshotCell_ = cell.cellVolume;
  snapshotExpansion_ = cell.expansionVolume;
  volumesTyped_ = false;
}

void CPycInteractiveEditor::MarkChanged() {
  if (building_) return;
  SetModified(true);
  if (CContainer* frame = GetDocumentFrame()) frame->SetModified(true);
}

void CPycInteractiveEditor::OnPointsToggled(int /*index*/, const CShortArray& excluded) {
  CCollectedDataZiri* c = sample_.GetPycCollectedData();
  if (!c) return;
  const bool second = ShowsSecondRunSet();
  const CNumVector<unsigned char>& flags = second ? c->GetRepeatExcludedFlags() : c->GetExcludedFlags();
  const size_t runs = flags.GetCount();
  // Only the runs the user toggled become the user's decision; the others
  // keep who decided them.
  for (size_t i = 0; i < excluded.size() && i < runs; ++i) {
    const bool out = excluded[i] != 0;
    const bool was = flags[static_cast<uint32_t>(i)] != 0;
    if (out == was) continue;
    if (second) c->SetUserRepeatExclusion(static_cast<uint32_t>(i), out);
    else c->SetUserExclusion(static_cast<uint32_t>(i), out);
  }
  Redraw();
  MarkChanged();
}

CStr CPycInteractiveEditor::LiveResultsRefusal() {
  CQdField* f = FirstFieldInError();
  if (!f) return CStr();
  // The field by its label as the user reads it: no mnemonic mark, no colon.
  std::u16string label;
  if (auto* edit = dynamic_cast<CQdEditField*>(f))
    if (CQdStaticField* l = edit->GetLabel())
      if (plat::Window* w = GetDlgItem(l->GetControlId())) label = w->GetWindowText();
  std::u16string name;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == u'&' && i + 1 < label.size() && label[i + 1] == u'&') ++i;
    else if (label[i] == u'&') continue;
    name += label[i];
  }
  while (!name.empty() && (name.back() == u':' || name.back() == u' ')) name.pop_back();
  return FormatStringId(IDS_NO_RESULTS_WHILE_IN_ERROR, {CStr(name), f->GetErrorText()});
}

// A value in error feeds no result: the live views say so at once, and
// come back with the next sound value.
void CPycInteractiveEditor::OnFieldError(CQdField* field) {
  CQdEditor::OnFieldError(field);
  if (!building_) Redraw();
}

void CPycInteractiveEditor::OnFieldErrorCleared(CQdField* field) {
  CQdEditor::OnFieldErrorCleared(field);
  if (!building_) Redraw();
}

void CPycInteractiveEditor::OnMassChanged() {
  if (building_) return;
  if (CSampleInfoZiri* info = sample_.GetPycSampleInfo()) info->SetSampleMass(mass_.GetValue());
  Redraw();
  MarkChanged();
}

void CPycInteractiveEditor::OnReading(double value) {
  // A reading belongs to the mass only while the user stands in its field.
  if (!massField_ || !massField_->HasFocus()) return;
  mass_.SetValue(value);
  if (CSampleInfoZiri* info = sample_.GetPycSampleInfo()) info->SetSampleMass(mass_.GetValue());
  Redraw();
  massField_->Load();
  MarkChanged();
}

void CPycInteractiveEditor::OnCellChosen() {
  CCollectedDataZiri* c = sample_.GetPycCollectedData();
  if (!c || building_) return;
  uint16_t index = static_cast<uint16_t>(std::max<short>(cellIndex_, 0));
  if (index >= cellCount_) index = 0;
  c->SetInsertChoice(index, cellCount_);
  const SPycInsert cell = c->GetInsert(index);
  cellVolume_.SetValue(cell.cellVolume);
  expansionVolume_.SetValue(cell.expansionVolume);
  // Volumes typed from here on are this cell's: the log compares with its
  // calibrated values and keeps what was logged for the other cell.
  logBefore_.reset();
  snapshotCell_ = cell.cellVolume;
  snapshotExpansion_ = cell.expansionVolume;
  UpdateFields();
  Redraw();
  MarkChanged();
}

void CPycInteractiveEditor::OnVolumesChanged() {
  CCollectedDataZiri* c = sample_.GetPycCollectedData();
  if (!c || building_) return;
  SPycInsert cell = c->GetInsert(c->GetInsertIndex());
  if (cell.cellVolume == cellVolume_.GetValue() && cell.expansionVolume == expansionVolume_.GetValue()) return;
  cell.cellVolume = cellVolume_.GetValue();
  cell.expansionVolume = expansionVolume_.GetValue();
  c->SetInsert(c->GetInsertIndex(), cell);
  volumesTyped_ = true;
  LogTypedVolumes();
  Redraw();
  MarkChanged();
}

void CPycInteractiveEditor::LogTypedVolumes() {
  const CCollectedDataZiri* c = sample_.GetPycCollectedData();
  std::shared_ptr<CSampleLog> log = sample_.GetSampleLog();
  if (!c || !log) return;
  // One entry however many keys were typed: the log goes back to how it was
  // before the first, and gets the entry for the volumes now.
  if (logBefore_) logBefore_->Restore();
  else logBefore_ = std::make_unique<CDataContainerSnapshot>(*log);
  const SPycInsert cell = c->GetInsert(c->GetInsertIndex());
  if (cell.cellVolume == snapshotCell_ && cell.expansionVolume == snapshotExpansion_) return;
  // Chamber volumes typed over the calibration change every result: the
  // sample's log says so, with the values they replaced.
  const CStr text = FormatStringId(
      IDS_VOLUMES_BY_HAND,
      {cell.name, DPycCellVolume(cell.cellVolume).FormatWithUnit(), DPycExpansionVolume(cell.expansionVolume).FormatWithUnit(),
       DPycCellVolume(snapshotCell_).FormatWithUnit(), DPycExpansionVolume(snapshotExpansion_).FormatWithUnit()});
  CTimeDate now;
  now.SetNow();
  sample_.AddLogEntry(now, text);
}

void CPycInteractiveEditor::Accept() {
  if (volumesTyped_) MarkChanged();
  // What OK kept is what a later Cancel goes back to.
  if (CSampleInfoZiri* info = sample_.GetPycSampleInfo()) UntrackData(*info, false), TrackData(*info);
  if (CCollectedDataZiri* cd = sample_.GetPycCollectedData()) UntrackData(*cd, false), TrackData(*cd);
  if (std::shared_ptr<CSampleLog> log = sample_.GetSampleLog()) UntrackData(*log, false), TrackData(*log);
  TakeSnapshot();
}

void CPycInteractiveEditor::Cancel() {
  RevertData();
  const CCollectedDataZiri* c = sample_.GetPycCollectedData();
  if (const CSampleInfoZiri* info = sample_.GetPycSampleInfo()) mass_.SetValue(info->GetMass().GetSampleMass());
  if (c) {
    cellIndex_ = static_cast<short>(c->GetInsertIndex());
    const SPycInsert cell = c->GetInsert(c->GetInsertIndex());
    cellVolume_.SetValue(cell.cellVolume);
    expansionVolume_.SetValue(cell.expansionVolume);
  }
  building_ = true;
  UpdateFields();
  building_ = false;
  const bool editorWas = modifiedAtSnapshot_, frameWas = frameModifiedAtSnapshot_;
  if (!frameWas)
    if (CContainer* frame = GetDocumentFrame()) frame->SetModified(false);
  SetModified(editorWas);
  TakeSnapshot();
  Redraw();
}

void CPycInteractiveEditor::FillRunVolumeGraph() {
  const bool second = ShowsSecondRunSet();
  SPycCycleData runs = second ? sample_.GetRepeatCycleData() : sample_.GetCycleData();
  // A chamber volume in error gives no run volumes (the mass takes no part
  // in them).
  for (CQdField* f : {static_cast<CQdField*>(cellField_), static_cast<CQdField*>(expansionField_)})
    if (f && f->HasError() && f->IsEnabled()) runs = SPycCycleData{};
  FillRunVolumes(*runGraph_, runs.volumes, second || GetRunPane() == 0);
  if (CReportGraphAxis* y = runGraph_->GetAxis(2)) {
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < runs.volumes.size() && i < runs.excluded.size(); ++i)
      if (!runs.excluded[i]) sum += runs.volumes[i], ++n;
    if (n > 0) y->minimumSpan = 0.001 * sum / n;
  }
  const CShortArray flags = FlagsOf(runs.excluded);
  if (!runGraph_->GetCurves().empty() && runGraph_->GetCurve(0)) MarkAllPoints(*runGraph_->GetCurve(0), flags);
  runWin_->EnableRangeDrag(false);
  runWin_->SetExcludedPoints(flags, this, 0);
  runWin_->OnItemUpdate(5);
  if (runWin_->Exists()) runWin_->InvalidateWindow(false);
}

void CPycInteractiveEditor::LayoutPanes() {
  if (!Exists()) return;
  const plat::Rect r = GetClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  LayoutWindows(r.Width(), r.Height(), OwnPaneWindows());
}

// ---------------------------------------------------------------- foam

CVezavuInteractiveEditor::CVezavuInteractiveEditor(CContainer* frame, CSampleZiri& sample, CReportZiri* report)
    : CPycInteractiveEditor(IDD, frame, sample), report_(report) {
  SetReportEditing(true);
  const CCollectedDataZiri* c = sample_.GetPycCollectedData();
  foamType_ = c ? static_cast<uint16_t>(c->GetTechnique()) : 0;
  auto* combo = new CQdComboBoxTypedField<uint16_t>(IDC_RUN_TYPE, &runType_);
  combo->AddItem(CStr(static_cast<unsigned>(IDS_FIRST_SET)), kFirstRunSet, false);
  combo->AddItem(CStr(static_cast<unsigned>(IDS_SECOND_SET)), kSecondRunSet, false);
  auto* runType = static_cast<CQdComboBoxTypedField<uint16_t>*>(AddField(combo));
  // Only a sectioned specimen has a second run set.
  if (foamType_ != kSectionedFoamType) {
    ShowField(IDC_RUN_TYPE_LABEL, false);
    ShowField(IDC_RUN_TYPE, false);
  } else if (runType) {
    runType->setNotifySelChanged([this] { Redraw(); });
  }
  AddSharedFields();
  // The foam page of the analysis type, in the editor's own report model.
  page_ = GetModel().AddPage(CStr(static_cast<unsigned>(IDS_FOAM_TITLE_FIRST + (foamType_ ? foamType_ - 1 : 0))));
  pageWin_ = std::make_shared<CReportPageWin>(2);
  if (Exists()) pageWin_->Create(page_->GetTitle(), plat::Rect{}, *this);
  pageWin_->AttachPage(page_.get());
  if (Exists()) runWin_->CreateItemWindow(runGraph_.get(), *this);
  runWin_->AddContext(this);
  InitFields();
  Attach(CCommBalance::Instance());
  RefreshSampleStatus(false);
  SetTitle(CStr(static_cast<unsigned>(IDS_FOAM_TITLE_FIRST + (foamType_ ? foamType_ - 1 : 0))));
  Redraw();
  LayoutPanes();
  FinishBuilding();
}

CVezavuInteractiveEditor::~CVezavuInteractiveEditor() { SetReportEditing(false); }

void CVezavuInteractiveEditor::SetReportEditing(bool on) {
  if (report_) MarkReportEditing(*report_, on);
}

plat::Rect CVezavuInteractiveEditor::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  const plat::Rect r = CInteractive::GetPaneRect(pane, width, height, splitX, splitY);
  if (pane == 2) return {r.left, r.top, r.left + width, r.bottom};
  if (pane == 3) return {r.left, r.top, r.left, r.top};
  return r;
}

std::array<plat::Window*, CInteractive::kPanes> CVezavuInteractiveEditor::OwnPaneWindows() {
  return {runWin_.get(), nullptr, pageWin_.get(), nullptr};
}

void CVezavuInteractiveEditor::FillFoamPage() {
  if (!page_) return;
  page_->ClearItems();
  if (const CStr refusal = LiveResultsRefusal(); !refusal.IsEmpty()) {
    CReportTextData* text = page_->AddText();
    text->SetText(refusal);
    text->SetRect(CRect4{75, 0, 775, 50}, false);
    pageWin_->AttachPage(page_.get());
    pageWin_->OnItemUpdate(0);
    if (pageWin_->Exists()) pageWin_->InvalidateWindow(false);
    return;
  }
  SFoamTables t;
  CReportVezavu::BuildFoamTables(t, foamType_, *page_, nullptr);
  const CFoamGeometryCalc full = sample_.MakeFoamCalc();
  CFoamGeometryCalc volumeOnly = full;
  volumeOnly.surfaceArea = 0;
  volumeOnly.cutCellVolume = 0;
  CReportVezavu::FillFoamTables(t, foamType_, full, volumeOnly, sample_.GetCycleData(), sample_.GetRepeatCycleData());
  pageWin_->AttachPage(page_.get());
  pageWin_->OnItemUpdate(0);
  if (pageWin_->Exists()) pageWin_->InvalidateWindow(false);
}

void CVezavuInteractiveEditor::Redraw() {
  CInteractive::UpdateViews();
  FillRunVolumeGraph();
  FillFoamPage();
}

// ---------------------------------------------------------------- trend plot

CTrendPlotInteractiveEditor::CTrendPlotInteractiveEditor(CContainer* frame, CTrendPlotDataEdit& entry, CSampleZiri& sample)
    : CPycInteractiveEditor(IDD, frame, sample), CTrendPlotBaseEditor(IDD, entry, *this), entry_(entry) {
  // The summary entry of the list gives the statistics rows.
  if (CReportOptionsZiri* options = sample_.GetReportOptions())
    if (CReportListStandard* list = StandardListOf(*options))
      for (uint16_t i = 0; i < list->GetCount() && !summary_; ++i)
        summary_ = dynamic_cast<CSummaryReportDataEdit*>(list->GetAt(i));
  if (summary_) summary_->EnableMessages(true);
  entry_.EnableMessages(true);
  SetReportEditing(true);
  // The trend settings, as on the entry's options page but for lines and symbols.
  AddTrendFields();
  CGraphAxisSubEditor::Create(this, entry_.xAxisOptions, IDC_X_AXIS, false);
  CGraphAxisSubEditor::Create(this, entry_.yAxisOptions, IDC_Y_AXIS, false);
  AddSharedFields();
  if (CQdButtonField* b = GetDlgItem(IDC_OVERLAYS) ? AddButtonField(IDC_OVERLAYS) : nullptr)
    b->setNotifyClicked([this] {
      CReportOptionsZiri* options = sample_.GetReportOptions();
      if (options && options->GetOverlayList().ChooseFiles()) {
        Redraw();
        MarkChanged();
      }
    });
  // Panes: the trend plot, the summary's rows below it, the run volumes.
  SetSplitFactors(0.5, 0.55);
  SetMinRightWidth(GetDialogTemplateExtent(IDD).cx);
  CreateGraphWin(0, true);
  AddGraphPage(2, 0.6);
  if (Exists()) runWin_->CreateItemWindow(runGraph_.get(), *this);
  runWin_->AddContext(this);
  InitFields();
  Attach(CCommBalance::Instance());
  RefreshSampleStatus(false);
  ConnectTrendFields();
  // Typed values redraw too, not only the boxes and choices.
  for (CQdField* f : TrendValueFields())
    if (auto* n = dynamic_cast<CQdNumericEditField<double>*>(f))
      n->setNotifyChanged([this] {
        Redraw();
        MarkChanged();
      });
  UpdateFormats();
  LayoutPanes();
  FinishBuilding();
}

CTrendPlotInteractiveEditor::~CTrendPlotInteractiveEditor() {
  SetReportEditing(false);
  if (summary_) summary_->EnableMessages(false);
  entry_.EnableMessages(false);
}

void CTrendPlotInteractiveEditor::SetReportEditing(bool on) {
  MarkReportEditing(entry_, on);
  if (summary_) MarkReportEditing(*summary_, on);
}

plat::Window* CTrendPlotInteractiveEditor::GetExtraPaneWindow() { return runWin_.get(); }

plat::Rect CTrendPlotInteractiveEditor::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  const plat::Rect top = CInteractive::GetPaneRect(0, width, height, splitX, splitY);
  const plat::Rect bottom = CInteractive::GetPaneRect(2, width, height, splitX, splitY);
  // The summary's rows want more room than the run volumes.
  const int middle = bottom.left + (bottom.right - bottom.left) * 3 / 5;
  switch (pane) {
    case 0: return top;
    case 1: return {top.right, top.top, top.right, top.top};
    case 2: return {bottom.left, bottom.top, middle, bottom.bottom};
    default: return {middle, bottom.top, bottom.right, bottom.bottom};
  }
}

void CTrendPlotInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0) return;
  graph.Reset();
  if (const CStr refusal = LiveResultsRefusal(); !refusal.IsEmpty()) {
    graph.SetTitle(CFormattedText(refusal));
    return;
  }
  entry_.BuildTrendGraph(graph, sample_, nullptr);
}

void CTrendPlotInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  if (const CStr refusal = LiveResultsRefusal(); !refusal.IsEmpty()) {
    table.AddTextRow(refusal, CStr());
    return;
  }
  if (!summary_) return;
  const SPycRunInputs in = SPycRunInputs::FromSample(sample_);
  if (!summary_->AddStatisticsRows(in, table)) return;
  table.AddTextRow(CStr(), CStr());
  CStr note = CStr(static_cast<unsigned>(in.densityType != 0 ? IDS_BULK_BASIS : IDS_ENVELOPE_BASIS));
  if (in.density.referenceDensity == DensityFmt().defaultValue) note += CStr(static_cast<unsigned>(IDS_DENSITY_AT_DEFAULT));
  table.AddTextRow(CStr(), note);
}

void CTrendPlotInteractiveEditor::Redraw() {
  CInteractive::UpdateViews();
  FillRunVolumeGraph();
  if (CReportGraphWin* w = GetGraphWin(0)) w->Rebuild(true);
}

void CTrendPlotInteractiveEditor::OnUnitSelectionChange() { UpdateFormats(); }

void CTrendPlotInteractiveEditor::RefreshTrend() {
  UpdateTitle();
  Redraw();
}

void CTrendPlotInteractiveEditor::OnTrendAxisChosen() {
  UpdateFormats();
  MarkChanged();
}

void CTrendPlotInteractiveEditor::UpdateTitle() {
  SetTitle(TrendTitle());
}

int CTrendPlotInteractiveEditor::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  const std::vector<plat::MenuItemInfo> items{PycMenuItem(ID_SELECT_REPORT, IDS_SELECT_REPORT, entry_.GetEnabled() != 0),
                                              PycMenuSeparator(), PycMenuItem(ID_GRAPH_OPTIONS, IDS_GRAPH_OPTIONS),
                                              PycMenuSeparator()};
  const size_t at = std::min<size_t>(pos < 0 ? 0 : static_cast<size_t>(pos), menu.size());
  menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());
  return static_cast<int>(items.size());
}

bool CTrendPlotInteractiveEditor::OnContextCommand(int id, long /*extra*/) {
  if (id == ID_SELECT_REPORT) {
    entry_.SetEnabled(entry_.GetEnabled() ? 0 : 1);
    MarkChanged();
    return true;
  }
  if (id == ID_GRAPH_OPTIONS) {
    if (entry_.RunInteractiveDialog(this, 0)) {
      Redraw();
      MarkChanged();
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- user-defined report

CUDRInteractiveEditor::CUDRInteractiveEditor(CContainer* frame, CUDRType& report, int slot, CSampleZiri& sample)
    : CPycInteractiveEditor(IDD, frame, sample), report_(report), slot_(std::clamp(slot, 0, 4)) {
  if (auto state = report_.GetPycState()) state->configs[static_cast<size_t>(slot_)]->inInteractiveEdit = true;
  SetReportEditing(true);
  report_.InitReport(sample_);
  AddSharedFields();
  // The slot's first two graphs, its first summary, the run volumes.
  CreateGraphWin(0, true);
  CreateGraphWin(2, true);
  AddGraphPage(1, 0.5);
  if (Exists()) runWin_->CreateItemWindow(runGraph_.get(), *this);
  runWin_->AddContext(this);
  InitFields();
  RefreshSampleStatus(false);
  SetTitle(GetUDRScriptSlotName(*report_.GetState(), slot_));
  Redraw();
  LayoutPanes();
  FinishBuilding();
}

CUDRInteractiveEditor::~CUDRInteractiveEditor() {
  if (auto state = report_.GetPycState()) state->configs[static_cast<size_t>(slot_)]->inInteractiveEdit = false;
  SetReportEditing(false);
}

void CUDRInteractiveEditor::SetReportEditing(bool on) { MarkReportEditing(report_, on); }

plat::Window* CUDRInteractiveEditor::GetExtraPaneWindow() { return runWin_.get(); }

plat::Rect CUDRInteractiveEditor::GetPaneRect(int pane, int width, int height, int splitX, int splitY) const {
  plat::Rect r = CInteractive::GetPaneRect(pane, width, height, splitX, splitY);
  // The form's buttons stay above the summary.
  if (pane == 1) r.top = std::min(r.bottom, r.top + GetDialogTemplateExtent(IDD).cy);
  return r;
}

void CUDRInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  if (pane != 0 && pane != 2) return;
  graph.Reset();
  if (const CStr refusal = LiveResultsRefusal(); !refusal.IsEmpty()) {
    graph.SetTitle(CFormattedText(refusal));
    return;
  }
  auto state = report_.GetPycState();
  const CUDRSubReport::Ptr sub = state ? state->subReports[static_cast<size_t>(slot_)] : nullptr;
  const std::shared_ptr<SUDRGraph> g = sub ? sub->GetGraph(pane == 0 ? 0 : 1) : nullptr;
  if (!g) {
    graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_NO_GRAPH))));
    return;
  }
  BuildUDRGraph(*g, graph);
  ApplyUDRGraphCurves(*g, graph);
}

void CUDRInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  if (const CStr refusal = LiveResultsRefusal(); !refusal.IsEmpty()) {
    table.AddTextRow(refusal, CStr());
    return;
  }
  auto state = report_.GetPycState();
  const CUDRSubReport::Ptr sub = state ? state->subReports[static_cast<size_t>(slot_)] : nullptr;
  const std::shared_ptr<SUDRSummary> summary = sub ? sub->GetSummary(0) : nullptr;
  if (!summary || summary->sections.empty()) {
    table.AddTextRow(CStr(static_cast<unsigned>(IDS_NO_TABLE)), CStr());
    return;
  }
  FillUDRSummary(summary->sections.front(), table);
}

void CUDRInteractiveEditor::Redraw() {
  // The scripts see the runs, the mass and the cell as they now are; a
  // value in error is given to no script.
  const bool refused = !LiveResultsRefusal().IsEmpty();
  if (!IsBuilding() && !refused) report_.InitReport(sample_);
  CInteractive::UpdateViews();
  FillRunVolumeGraph();
  for (int pane : {0, 2})
    if (CReportGraphWin* w = GetGraphWin(pane)) w->Rebuild(true);
}

int CUDRInteractiveEditor::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  const std::vector<plat::MenuItemInfo> items{
      PycMenuItem(CTrendPlotInteractiveEditor::ID_SELECT_REPORT, CTrendPlotInteractiveEditor::IDS_SELECT_REPORT,
                  report_.GetEnabled() != 0),
      PycMenuSeparator(), PycMenuItem(ID_SLOT_OPTIONS, CTrendPlotInteractiveEditor::IDS_GRAPH_OPTIONS),
      PycMenuSeparator()};
  const size_t at = std::min<size_t>(pos < 0 ? 0 : static_cast<size_t>(pos), menu.size());
  menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(at), items.begin(), items.end());
  return static_cast<int>(items.size());
}

bool CUDRInteractiveEditor::OnContextCommand(int id, long /*extra*/) {
  if (id == CTrendPlotInteractiveEditor::ID_SELECT_REPORT) {
    report_.SetEnabled(report_.GetEnabled() ? 0 : 1);
    MarkChanged();
    return true;
  }
  if (id != ID_SLOT_OPTIONS) return false;
  // The slot's script, title and the scripts kept with the sample; Cancel
  // gives the report entry back as it was.
  CUDRDlg dialog(this, IDD_SLOT, slot_, report_.GetState(), static_cast<CReportZiri*>(&report_),
                 sample_.GetFileSpec());
  if (!dialog.RunModal()) return true;
  SetTitle(GetUDRScriptSlotName(*report_.GetState(), slot_));
  Redraw();
  MarkChanged();
  // What the slot runs belongs to the document: it is saved at once.
  if (auto* frame = dynamic_cast<CDocumentContainer*>(GetDocumentFrame())) frame->Save(0);
  return true;
}

// ---------------------------------------------------------------- graph options

CTrendPlotDlg::CTrendPlotDlg(CQdEditorBase* owner, CTrendPlotDataEdit& entry)
    : CInteractiveModalDialog(owner, IDD, &entry), entry_(entry) {}

bool CTrendPlotDlg::InitFields() {
  AddShortCheckField(reinterpret_cast<short&>(entry_.drawLines), IDC_LINES);
  AddShortCheckField(reinterpret_cast<short&>(entry_.drawSymbols), IDC_SYMBOLS);
  CGraphAxisSubEditor::Create(this, entry_.xAxisOptions, IDC_X_AXIS, false);
  CGraphAxisSubEditor::Create(this, entry_.yAxisOptions, IDC_Y_AXIS, false);
  const bool ok = CInteractiveModalDialog::InitFields();
  UpdateFormats();
  return ok;
}

void CTrendPlotDlg::UpdateFormats() {
  CTrendPlotBaseEditor::ApplyTrendFormats(entry_, *this, IDC_X_UNIT, {IDC_Y_UNIT});
  UpdateFields();
  SetTitle(FormatStringId(IDS_TREND_TITLE, {TrendYAxisTitle(entry_.yAxis), TrendXAxisTitle(entry_.xAxis)}));
}

bool RunTrendGraphOptionsDialog(CQdEditorBase* owner, CTrendPlotDataEdit& entry) {
  CTrendPlotDlg dlg(owner, entry);
  return dlg.RunModal();
}

// ---------------------------------------------------------------- the views

namespace {

// The sample's current list: the standard list, or a foam list made for a
// foam analysis (kept alive by the caller while its entries are used).
CReportListZiri* CurrentList(CSampleZiri& sample, std::shared_ptr<CReportListVezavu>& foam) {
  if (!sample.IsStandardTechnique()) {
    foam = std::make_shared<CReportListVezavu>();
    return foam.get();
  }
  CReportOptionsZiri* options = sample.GetReportOptions();
  return options ? StandardListOf(*options) : nullptr;
}

int EditorsOf(const CReportZiri* entry) { return entry ? entry->GetInteractiveCount() : 0; }

// The entry that owns editor n and the entry's own index of it.
CReportZiri* EditorEntry(CReportListZiri* list, int n, int& own) {
  for (uint16_t i = 0; list && i < list->GetCount(); ++i) {
    CReportZiri* e = list->GetAt(i);
    const int count = EditorsOf(e);
    if (n < count) {
      own = n;
      return e;
    }
    n -= count;
  }
  return nullptr;
}

bool OpenPycEditor(CSampleZiri& sample, plat::Window* parent, int n) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  std::shared_ptr<CReportListVezavu> foam;
  int own = 0;
  CReportZiri* entry = frame ? EditorEntry(CurrentList(sample, foam), n, own) : nullptr;
  if (!entry) return false;
  if (auto* udr = dynamic_cast<CUDRType*>(entry)) {
    if (!GetDialogTemplateSize(CUDRInteractiveEditor::IDD).created) return false;
    auto* editor = new CUDRInteractiveEditor(frame, *udr, own, sample);
    if (editor->Exists()) return true;
    delete editor;
    return false;
  }
  if (own != 0) return false;
  CPycInteractiveEditor* editor = nullptr;
  if (auto* trend = dynamic_cast<CTrendPlotDataEdit*>(entry)) {
    if (!GetDialogTemplateSize(CTrendPlotInteractiveEditor::IDD).created) return false;
    editor = new CTrendPlotInteractiveEditor(frame, *trend, sample);
  } else if (dynamic_cast<CReportVezavu*>(entry)) {
    if (!GetDialogTemplateSize(CVezavuInteractiveEditor::IDD).created) return false;
    // A foam sample's list is made for this call only: its entry is gone
    // once the editor is up, so the editor marks no report of it.
    editor = new CVezavuInteractiveEditor(frame, sample, foam ? nullptr : entry);
  }
  if (!editor) return false;
  if (!editor->Exists()) {
    delete editor;
    return false;
  }
  return true;
}

}  // namespace

void InstallPycInteractiveEditors() {
  CSampleZiri::SInteractiveEditors e;
  e.count = [](CSampleZiri& sample) {
    std::shared_ptr<CReportListVezavu> foam;
    CReportListZiri* list = CurrentList(sample, foam);
    int n = 0;
    for (uint16_t i = 0; list && i < list->GetCount(); ++i) n += EditorsOf(list->GetAt(i));
    return n;
  };
  e.name = [](CSampleZiri& sample, int n) {
    std::shared_ptr<CReportListVezavu> foam;
    int own = 0;
    CReportZiri* entry = EditorEntry(CurrentList(sample, foam), n, own);
    return entry ? entry->GetInteractiveTitle(own) : CStr();
  };
  e.open = OpenPycEditor;
  CSampleZiri::SetInteractiveEditors(std::move(e));
  CTrendPlotDataEdit::SetGraphOptionsDialog([](CInteractive* editor, CTrendPlotDataEdit& entry) {
    return RunTrendGraphOptionsDialog(dynamic_cast<CQdEditorBase*>(editor), entry);
  });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CSampleZiri*>(&record); sample && operation == 26)
          return sample->OpenReportPageEditor(&container, extra);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPyc

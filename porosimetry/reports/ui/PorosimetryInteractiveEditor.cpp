#include "porosimetry/reports/ui/PorosimetryInteractiveEditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "documents/DocText.h"
#include "documents/FileSubsystem.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "forms/QdNumericEditField.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/MercuryProperties.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/ui/FractalDimensionInteractiveEditor.h"
#include "porosimetry/reports/ui/HgUDRInteractiveEditor.h"
#include "porosimetry/reports/ui/MaterialCompressibilityInteractiveEditor.h"
#include "porosimetry/reports/ui/MayerStoweInteractiveEditor.h"
#include "porosimetry/reports/ui/PoreStructureInteractiveEditor.h"
#include "porosimetry/reports/ui/PoreThroatInteractiveEditor.h"
#include "porosimetry/reports/ui/ReverberiInteractiveEditor.h"
#include "porosimetry/ui/BlankCorrectionCombo.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"
#include "porosimetry/ui/HgPoroEditors.h"
#include "porosimetry/ui/IntrusionImport.h"
#include "porosimetry/ui/ReportIntrusionOptionsEditor.h"
#include "reports/output/GraphRangeWin.h"
#include "reports/python/ImportedPoreDataSet.h"

namespace {

CPorosimetrySummary* SummaryOf(CJaxtilSample& sample) {
  CJaxtilReportOptions* o = sample.GetReportOptions();
  CHgReportListBase* list = o ? o->GetReportList() : nullptr;
  return list ? dynamic_cast<CPorosimetrySummary*>(list->GetReport(0)) : nullptr;
}

CStr RunSuffix(unsigned s) {
  return CStr(u" ") + CStr(static_cast<unsigned>(CJaxtilInteractiveReport::IDS_RUN)) + CStr(u" ") +
         CStr::FromUtf8(std::to_string(s / 2 + 1));
}

void FillPoreCurve(CReportGraphCurve* c, const CJaxtilPreparedData& data, unsigned s, unsigned xColumn,
                   unsigned yColumn, uint16_t type) {
  std::vector<double> x, y;
  if ((type == 1 && s <= 1) || type == 2) data.GetCurve(x, xColumn, y, yColumn, s);
  if (x.size() != y.size()) x.clear();
  c->SetXYValues(x.data(), y.data(), x.size());
}

}  // namespace

CPorosimetryInteractiveEditor::CPorosimetryInteractiveEditor(CJaxtilSample& sample, CPorosimetryGraph& graph,
                                                             CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()),
      CJaxtilInteractiveReport(this, IDD, &sample, &graph),
      sample_(sample),
      graph_(graph),
      summary_(SummaryOf(sample)) {
  // The summary computes only its physical properties while the editor
  // is open.
  if (summary_) summary_->SetBeingEdited(true);
  AddGraphPage(kPagePane, 0.63);
  CreateGraphWin(kMainPane, true);
  CreateGraphRangeWin(kRangePane, true);
  UpdateRangePane();

  auto showModes = [this](int id, uint16_t* member) {
    auto* combo = new CQdComboBoxTypedField<uint16_t>(id, member);
    for (uint16_t v = 0; v < 3; ++v) combo->AddItem(CStr(static_cast<unsigned>(IDS_NONE + v)), v, v == *member);
    if (auto* f = static_cast<CQdComboBoxTypedField<uint16_t>*>(AddField(combo)))
      f->setNotifySelChanged([this] { if (!building_) OnDataChanged(0); });
  };
  if (CJaxtilPenetrometerProp* pen = sample_.GetPenetrometerProp())
    if (auto* f = static_cast<CBlankCorrectionCombo*>(AddField(new CBlankCorrectionCombo(*pen))))
      f->setNotifySelChanged([this] { if (!building_) OnDataChanged(0); });
  if (CJaxtilAnalysisCond* cond = sample_.GetAnalysisCond(); cond && cond->MercuryProperties) {
    for (auto [id, angle] : {std::pair{IDC_ADVANCING, &cond->MercuryProperties->AdvancingContactAngle},
                             std::pair{IDC_RECEDING, &cond->MercuryProperties->RecedingContactAngle}})
      if (CQdNumericEditField<double>* f = AddNumericEditField(id, *angle, 0, 0)) {
        f->updateImmediately = true;
        f->setNotifyChanged([this] {
          if (building_) return;
          MarkModified();
          OnDataChanged(0);
        });
      }
  }
  {
    auto* combo = new CQdComboBoxTypedField<uint16_t>(IDC_SECOND_CURVE, &secondCurve);
    combo->AddItem(CStr(static_cast<unsigned>(IDS_NONE)), 8, false);
    for (uint16_t v : {3, 2, 5, 4})
      combo->AddItem(CJaxtilPreparedData::GetColumnTitle(NHgPoro::OverlayTypeToColumn(v), true), v, v == 3);
    if (auto* f = static_cast<CQdComboBoxTypedField<uint16_t>*>(AddField(combo)))
      f->setNotifySelChanged([this] { if (!building_) RefreshAll(); });
  }
  showModes(IDC_INTRUSION, &intrusionCurves);
  showModes(IDC_EXTRUSION, &extrusionCurves);
  densityPressureCheck_ = AddBoolCheckField(useDensityPressures, IDC_DENSITY_PRESSURES);
  if (densityPressureCheck_) densityPressureCheck_->setNotifyClicked([this] { if (!building_) UpdateRangePane(); });
  if (summary_) {
    bulkPressureField_ = AddNumericEditField(IDC_BULK_PRESSURE, summary_->m_BulkDensityPressure, IDC_BULK_LABEL,
                                             IDC_BULK_UNIT);
    apparentPressureField_ = AddNumericEditField(IDC_APPARENT_PRESSURE, summary_->m_ApparentDensityPressure,
                                                 IDC_APPARENT_LABEL, IDC_APPARENT_UNIT);
    for (CQdNumericEditField<double>* f : {bulkPressureField_, apparentPressureField_})
      if (f) {
        f->updateImmediately = true;
        f->setNotifyChanged([this] {
          if (building_) return;
          if (useDensityPressures)
            SetGraphRange(kRangePane, summary_->m_BulkDensityPressure.GetValue(),
                          summary_->m_ApparentDensityPressure.GetValue());
          MarkModified();
          OnDataChanged(0);
        });
        if (densityPressureCheck_) densityPressureCheck_->EnableWhenChecked(f, false);
      }
  }
  if (CQdCheckField* inc = AddBoolCheckField(showIncremental, IDC_INCREMENTAL))
    inc->setNotifyClicked([this] { if (!building_) RefreshAll(); });
  if (CQdButtonField* b = GetDlgItem(IDC_INTRUSION_OPTIONS) ? AddButtonField(IDC_INTRUSION_OPTIONS) : nullptr)
    b->setNotifyClicked([this] { OpenIntrusionOptions(); });
  for (int id : {IDC_PASTE_DATA, IDC_IMPORT_DATA})
    if (CQdButtonField* b = GetDlgItem(id) ? AddButtonField(id) : nullptr)
      b->setNotifyClicked([this, id] { ImportCollectedData(id == IDC_PASTE_DATA); });
  InitFields();
  SetTitle(graph_.GetName());
  RebuildPreparedData();
  RefreshAll();
  LayoutPanes();
  building_ = false;
}

CPorosimetryInteractiveEditor::~CPorosimetryInteractiveEditor() {
  alive_.reset();
  // The summary computes all of its results again once the editor is gone.
  if (summary_) summary_->SetBeingEdited(false);
}

int CPorosimetryInteractiveEditor::OnDataChanged(int) {
  RebuildPreparedData();
  RefreshAll();
  return 0;
}

int CPorosimetryInteractiveEditor::OnRangeKindChanged(int) {
  UpdateRangePane();
  return OnDataChanged(0);
}

void CPorosimetryInteractiveEditor::RefreshAll() {
  if (summary_ && GetReportData()) summary_->Calculate(*GetReportData());
  CInteractive::UpdateViews();
  if (useDensityPressures && !graph_.IsPressureRangeKind()) {
    useDensityPressures = false;
    if (densityPressureCheck_) densityPressureCheck_->Load();
  }
  EnableField(IDC_DENSITY_PRESSURES, graph_.IsPressureRangeKind());
}

void CPorosimetryInteractiveEditor::UpdateRangePane() {
  if (useDensityPressures && summary_) {
    SetGraphRange(kRangePane, summary_->m_BulkDensityPressure.GetValue(), summary_->m_ApparentDensityPressure.GetValue());
  } else {
    const std::pair<double, double> r = GetReportRange();
    SetGraphRange(kRangePane, r.first, r.second);
  }
  if (CReportGraphData* g = GetGraphItem(kRangePane)) {
    FillGraph(kRangePane, *g);
    if (CReportGraphWin* w = GetGraphWin(kRangePane)) {
      w->OnItemUpdate(5);
      w->InvalidateWindow(false);
    }
  }
}

bool CPorosimetryInteractiveEditor::ImportCollectedData(bool fromClipboard) {
  CJaxtilCollectedData* data = sample_.GetJaxtilCollectedData();
  if (!data) return false;
  int result = 0;
  CStr source(8128u);  // "the clipboard"
  const double mass = sample_.GetJaxtilSampleInfo() ? sample_.GetJaxtilSampleInfo()->GetSampleMass().GetValue() : 0.0;
  if (fromClipboard) {
    result = ImportIntrusionFromClipboard(*data, mass);
  } else {
    if (!g_pFileSubsystem) return false;
    SFileSelectParams params = GetFileSelectParams(1);
    params.SetTitleId(1616);  // not "Open Sample": the data go into the sample shown
    params.SetFilter(CStr(u"*.TXT"));
    params.SetMustExist(true);
    params.SetMultiSelect(false);
    CFileSpec proposed;
    proposed.SetFolder(g_pFileSubsystem->GetSampleDirectory());
    proposed.SetFileName(u"*.TXT");
    auto selector = std::make_unique<CFileSelector>(params, proposed.GetFullPath(), &g_pFileSubsystem->GetDirectoryInfo(1), 0u,
                                                    CStr(), nullptr);
    const std::vector<CFileSpec> chosen = selector->ChooseFiles();
    if (selector->IsCancelled() || chosen.empty()) return false;
    result = ImportIntrusionFromFile(*data, chosen.front(), mass);
    source = chosen.front().GetDisplayPath();
  }
  if (!IntrusionImportChangedPoints(result)) return false;
  sample_.LogImportedPoints(source, data->GetIntrusionData().GetPointCount());
  // A new sample now holds points entered from outside.
  sample_.TakeImportedPoints();
  // The sample's information page, when open in the same window, shows the
  // data choice the import made.
  if (CContainer* frame = GetDocumentFrame())
    for (CQdEditor* page : frame->GetPages())
      if (auto* info = dynamic_cast<SmpInfoEditorBase*>(page)) info->TakeDataKind();
  MarkModified();
  OnDataChanged(0);
  return true;
}

CQdEditor* CPorosimetryInteractiveEditor::OpenIntrusionOptions() {
  CJaxtilReportOptions* options = sample_.GetReportOptions();
  if (!options) return nullptr;
  using NHgPoroUi::CReportIntrusionOptionsEditor;
  return NHgPoroUi::OpenChildPage(*this, CReportIntrusionOptionsEditor::IDD_INTERACTIVE, [this, options](CContainer* child) -> CQdEditor* {
    NHgPoroUi::SIntrusionOptionsOwner owner;
    std::weak_ptr<bool> alive = alive_;
    owner.onDataChanged = [this, alive] {
      if (alive.expired()) return;
      MarkModified();
      OnDataChanged(0);
    };
    owner.onRangeKindChanged = [this, alive] {
      if (alive.expired()) return;
      MarkModified();
      OnRangeKindChanged(0);
    };
    auto* page = new CReportIntrusionOptionsEditor(child, options->ReportParams, graph_, options->GetFileSpec(),
                                                   CReportIntrusionOptionsEditor::IDD_INTERACTIVE, std::move(owner));
    return page->Exists() ? page : nullptr;
  });
}

void CPorosimetryInteractiveEditor::ApplyGraphRange(int pane, double low, double high) {
  if (useDensityPressures && pane == kRangePane && graph_.IsPressureRangeKind() && summary_) {
    summary_->m_BulkDensityPressure = DJaxtilPressure(low);
    summary_->m_ApparentDensityPressure = DJaxtilPressure(high);
    if (bulkPressureField_) bulkPressureField_->Load();
    if (apparentPressureField_) apparentPressureField_->Load();
    OnDataChanged(0);
    MarkModified();
    return;
  }
  CJaxtilInteractiveReport::ApplyGraphRange(pane, low, high);
}

bool CPorosimetryInteractiveEditor::TypePressureRange() {
  if (!graph_.IsPressureRangeKind() || !graph_.EditPressureRange(this)) return false;
  // The range pane shows the typed range unless it edits the density
  // pressures, which the range does not move.
  UpdateRangePane();
  OnDataChanged(0);
  MarkModified();
  return true;
}

int CPorosimetryInteractiveEditor::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  const int added = CJaxtilInteractiveReport::AddContextItems(menu, pos);
  if (!graph_.IsPressureRangeKind()) return added;
  plat::MenuItemInfo item;
  item.id = ID_PRESSURE_RANGE;
  item.text = CStr(static_cast<unsigned>(IDS_PRESSURE_RANGE)).Std();
  plat::MenuItemInfo separator;
  separator.isSeparator = true;
  const int at = std::clamp(pos < 0 ? static_cast<int>(menu.size()) : pos + added, 0, static_cast<int>(menu.size()));
  menu.insert(menu.begin() + at, {item, separator});
  return added + 2;
}

bool CPorosimetryInteractiveEditor::OnContextCommand(int id, long extra) {
  if (id == ID_PRESSURE_RANGE) {
    TypePressureRange();
    return true;
  }
  return CJaxtilInteractiveReport::OnContextCommand(id, extra);
}

void CPorosimetryInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (pane == kMainPane) BuildMainGraph(graph);
  else if (pane == kRangePane) BuildRangeGraph(graph);
}

void CPorosimetryInteractiveEditor::BuildMainGraph(CReportGraphData& graph) {
  graph.Reset();
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph.SetUnitsContext(ctx);
  graph.SetTitle(CFormattedText(graph_.GetTitle(0)));
  const unsigned y2 = NHgPoro::OverlayTypeToColumn(secondCurve);
  const bool hasY2 = y2 != CPorosityInfo::kNoColumn && secondCurve <= kOverlayQuantityLast;
  if (CReportGraphAxis* ax = graph.AddAxisFormatted(0, 1, CFormattedText(CJaxtilPreparedData::GetAxisKindTitle(1)))) {
    // Pore diameters span decades: a reversed log axis.
    ax->SetScale(false, true, true, 0, 0);
    ax->reversed = true;
    ax->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::poreDiameter).units);
    ax->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* ay = graph.AddAxisFormatted(2, 2, CFormattedText(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolume, true)))) {
    ay->SetScale(true, false, true, 0, 0);
    ay->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::cumVolume).units);
    ay->SetUnitsContext(ctx);
  }
  if (hasY2)
    if (CReportGraphAxis* a3 = graph.AddAxisFormatted(3, 3, CFormattedText(CJaxtilPreparedData::GetColumnTitle(y2, true)))) {
      a3->SetScale(true, true, true, 0, 0);
      a3->SetUnits(CPorosityInfo::ColumnFormat(y2).units);
      a3->SetUnitsContext(ctx);
    }
  const CJaxtilPreparedData* data = GetReportData();
  if (!data) return;
  for (unsigned s = 0; s < data->GetSegmentCount(); ++s) {
    const bool intrusion = s % 2 == 0;
    const uint16_t mode = intrusion ? intrusionCurves : extrusionCurves;
    const uint16_t series = static_cast<uint16_t>(s / 2);
    if (CReportGraphCurve* c = graph.AddCurve(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolume, intrusion) + RunSuffix(s), 1, 2, 0)) {
      c->SetUnitsContext(ctx);
      FillPoreCurve(c, *data, s, CPorosityInfo::poreDiameter, CPorosityInfo::cumVolume, mode);
      c->ApplySeriesStyle(3, intrusion ? 0 : 1, series);
      c->SetSymbol(intrusion ? 2 : 3, false);
    }
    if (hasY2)
      if (CReportGraphCurve* c = graph.AddCurve(CJaxtilPreparedData::GetColumnTitle(y2, intrusion) + RunSuffix(s), 1, 3, 0)) {
        c->SetUnitsContext(ctx);
        FillPoreCurve(c, *data, s, CPorosityInfo::poreDiameter, y2, mode);
        c->ApplySeriesStyle(1, intrusion ? 0 : 1, series);
        c->SetSymbol(intrusion ? 1 : 0, false);
      }
  }
  if (!graph_.GetShowOverlays()) return;
  // The imported pore data sets over the sample's runs, each with its own
  // second quantity where it has that kind of distribution.
  CJaxtilReportOptions* options = sample_.GetReportOptions();
  CImportedPoreDataSetList sets;
  if (!options || !options->ReadImportedSets(sets)) return;
  const bool smoothed = options->ReportParams.SmoothDistributions;
  const uint16_t y2Kind = hasY2 ? NHgPoro::ColumnToCurveType(y2) : static_cast<uint16_t>(kPoroDataTypeNone);
  for (size_t k = 0; k < sets.GetCount(); ++k) {
    const CImportedPoreDataSet& set = sets.GetDataSet(k);
    const uint16_t series = static_cast<uint16_t>(k + 2);
    SImportedPlotOptions plot;
    if (CReportGraphCurve* c = graph.AddCurve(set.Name, 1, 2, 0)) {
      c->SetUnitsContext(ctx);
      c->ApplySeriesStyle(1, series, 0);
      plot.Kind = SImportedPlotOptions::kCumulative;
      NHgPoro::FillImportedSetCurve(*c, set, plot, smoothed);
    }
    if (y2Kind > 3) continue;
    if (CReportGraphCurve* c = graph.AddCurve(FormatText(CStr(u"%s : %s"), {set.Name, CJaxtilPreparedData::GetColumnTitle(y2, true)}), 1, 3, 0)) {
      c->SetUnitsContext(ctx);
      c->ApplySeriesStyle(1, series, 0);
      plot.Kind = y2Kind;
      NHgPoro::FillImportedSetCurve(*c, set, plot, smoothed);
    }
  }
}

void CPorosimetryInteractiveEditor::BuildRangeGraph(CReportGraphData& graph) {
  SetupPreparedDataGraph(graph);
  FillPreparedDataGraph(graph);
  if (!graph_.IsPressureRangeKind() || !summary_) return;
  // The two density pressures, marked on the pressure axis.
  if (CReportGraphCurve* m = graph.AddCurve(CStr(static_cast<unsigned>(IDS_MARKER)), 1, 2, 0)) {
    m->SetUnitsContext(GetHgPoroUnitsContext());
    m->SetSymbol(2, false);
    m->SetDrawMode(2);
    m->SetLineColor(0x00E10000);
    m->SetPenStyle(0);
    m->AddPoint(summary_->m_BulkDensityPressure.GetValue(), 0);
    m->AddPoint(summary_->m_ApparentDensityPressure.GetValue(), 0);
    MarkPointsInRange(*m, 0, 2 * 61000.0);
  }
}

void CPorosimetryInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  table.SetUnitsContext(GetHgPoroUnitsContext());
  if (summary_ && GetReportData()) summary_->AddPhysicalPropertyRows(*GetReportData(), table, true);
}

// ---------------------------------------------------------------- install

namespace {

// The reports of the list that offer an interactive editor, in list order:
// the primary pore graph, Mayer-Stowe, pore structure, material
// compressibility, pore-throat ratio, fractal dimension, Reverberi, then
// the user-defined report's five script slots.
std::vector<CJaxtilReport*> EditedReportsOf(CJaxtilSample& sample) {
  std::vector<CJaxtilReport*> reports;
  CJaxtilReportOptions* o = sample.GetReportOptions();
  CHgReportListBase* list = o ? o->GetReportList() : nullptr;
  if (!list) return reports;
  for (unsigned position : {NHgReportList::kPrimaryGraph, NHgReportList::kMayerStowe, NHgReportList::kPoreStructure,
                            NHgReportList::kMaterialCompressibility, NHgReportList::kPoreThroatRatio,
                            NHgReportList::kFractalDimension, NHgReportList::kReverberi}) {
    CBaseReport* r = list->GetReport(position);
    if (position == NHgReportList::kPrimaryGraph ? dynamic_cast<CPorosimetryGraph*>(r) != nullptr
                                                 : dynamic_cast<CPoreStructureReport*>(r) || dynamic_cast<CMayerStoweReport*>(r) ||
                                                       dynamic_cast<CFractalDimension*>(r) ||
                                                       dynamic_cast<CMaterialCompressibility*>(r) ||
                                                       dynamic_cast<CPoreThroatRatio*>(r) ||
                                                       dynamic_cast<CReverberiReport*>(r))
      reports.push_back(static_cast<CJaxtilReport*>(r));
  }
  // Each script slot of the user-defined report is a view of its own.
  if (auto* udr = dynamic_cast<NHgPoro::CUDRType*>(list->GetReport(NHgReportList::kUserDefined)))
    for (int slot = 0; slot < 5; ++slot) reports.push_back(udr);
  return reports;
}

// The script slot of view n of the user-defined report (its views follow
// one another).
int UDRSlotOf(CJaxtilSample& sample, int n) {
  const std::vector<CJaxtilReport*> reports = EditedReportsOf(sample);
  int slot = 0;
  for (int i = n - 1; i >= 0 && i < static_cast<int>(reports.size()) && reports[static_cast<size_t>(i)] ==
                                                                           reports[static_cast<size_t>(n)];
       --i)
    ++slot;
  return slot;
}

CJaxtilReport* EditedReportOf(CJaxtilSample& sample, int n) {
  const std::vector<CJaxtilReport*> reports = EditedReportsOf(sample);
  return n >= 0 && n < static_cast<int>(reports.size()) ? reports[static_cast<size_t>(n)] : nullptr;
}

bool HasSummaryAtHead(CJaxtilSample& sample) {
  CJaxtilReportOptions* options = sample.GetReportOptions();
  CHgReportListBase* list = options ? options->GetReportList() : nullptr;
  return list && dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary)) != nullptr;
}

template <class Editor, class Report>
CQdEditor* NewHgPoroEditor(CJaxtilSample& sample, Report& report, CContainer* frame) {
  if (!GetDialogTemplateSize(Editor::IDD).created) return nullptr;
  return new Editor(sample, report, frame);
}

bool OpenHgPoroEditor(CJaxtilSample& sample, plat::Window* parent, int n) {
  auto* frame = dynamic_cast<CContainer*>(parent);
  CJaxtilReport* report = frame ? EditedReportOf(sample, n) : nullptr;
  CQdEditor* editor = nullptr;
  if (auto* graph = dynamic_cast<CPorosimetryGraph*>(report))
    editor = NewHgPoroEditor<CPorosimetryInteractiveEditor>(sample, *graph, frame);
  else if (auto* structure = dynamic_cast<CPoreStructureReport*>(report))
    editor = NewHgPoroEditor<CPoreStructureInteractiveEditor>(sample, *structure, frame);
  else if (auto* ms = dynamic_cast<CMayerStoweReport*>(report))
    editor = NewHgPoroEditor<CMayerStoweInteractiveEditor>(sample, *ms, frame);
  else if (auto* mc = dynamic_cast<CMaterialCompressibility*>(report))
    editor = NewHgPoroEditor<CMaterialCompressibilityInteractiveEditor>(sample, *mc, frame);
  else if (auto* fd = dynamic_cast<CFractalDimension*>(report))
    editor = NewHgPoroEditor<CFractalDimensionInteractiveEditor>(sample, *fd, frame);
  else if (auto* pt = dynamic_cast<CPoreThroatRatio*>(report))
    editor = NewHgPoroEditor<CPoreThroatInteractiveEditor>(sample, *pt, frame);
  else if (auto* rv = dynamic_cast<CReverberiReport*>(report))
    editor = NewHgPoroEditor<CReverberiReportInteractiveEditor>(sample, *rv, frame);
  else if (auto* udr = dynamic_cast<NHgPoro::CUDRType*>(report))
    // The scripts read the summary at the list's head: without it there is
    // nothing to give them.
    editor = GetDialogTemplateSize(CHgUDRInteractiveEditor::IDD).created && HasSummaryAtHead(sample)
                 ? new CHgUDRInteractiveEditor(sample, *udr, UDRSlotOf(sample, n), frame)
                 : nullptr;
  if (!editor) return false;
  if (editor->Exists()) return true;
  delete editor;
  return false;
}

}  // namespace

void InstallHgPoroInteractiveEditors() {
  CJaxtilSample::SInteractiveEditors e;
  e.count = [](CJaxtilSample& sample) { return static_cast<int>(EditedReportsOf(sample).size()); };
  e.name = [](CJaxtilSample& sample, int n) {
    CJaxtilReport* report = EditedReportOf(sample, n);
    if (auto* udr = dynamic_cast<NHgPoro::CUDRType*>(report))
      return GetUDRScriptSlotName(*udr->GetState(), UDRSlotOf(sample, n));
    return report ? report->GetName() : CStr();
  };
  e.open = OpenHgPoroEditor;
  CJaxtilSample::SetInteractiveEditors(std::move(e));
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CJaxtilSample*>(&record); sample && operation == 26)
          return sample->OpenInteractiveEditor(&container, extra);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

#include "porosimetry/reports/ui/PoreStructureInteractiveEditor.h"

#include "core/DataContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTables.h"

CPoreStructureInteractiveEditor::CPoreStructureInteractiveEditor(CJaxtilSample& sample, CPoreStructureReport& report,
                                                                 CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()),
      CJaxtilInteractiveReport(this, IDD, &sample, &report),
      sample_(sample),
      report_(report),
      material_(sample.GetMaterialProp()) {
  // The editor writes the sample's material record and the report's
  // options: both are put back by Cancel.
  if (material_) TrackData(*material_);
  TrackData(report_);
  TakeSnapshot();
  area_ = static_cast<short>(report_.m_Area);
  CreateGraphWin(kResultPane, true);
  AddGraphPage(kPagePane, 0.5);
  CreateGraphRangeWin(kRangePane, true);
  const std::pair<double, double> r = GetReportRange();
  SetGraphRange(kRangePane, r.first, r.second);

  if (CQdRadioField* area = AddRadioField(area_, IDC_AREA_BET, IDC_AREA_PRIMARY))
    area->setNotifyClicked([this] {
      report_.m_Area = static_cast<uint16_t>(area_);
      OnChanged();
    });
  auto numeric = [this](int id, TFormattedNumeric<double>& q, int label, int unit) {
    CQdNumericEditField<double>* f = AddNumericEditField(id, q, label, unit);
    if (f) {
      f->updateImmediately = true;
      f->setNotifyChanged([this] { OnChanged(); });
    }
    return f;
  };
  CQdNumericEditField<double>* bet = material_ ? numeric(IDC_BET, material_->BetSurfaceArea, 0, IDC_BET_UNIT) : nullptr;
  AddStaticField(IDC_PRIMARY_AREA, CStr());
  numeric(IDC_PERM_CONSTANT, report_.m_PermConstant, 0, 0);
  numeric(IDC_SHAPE_EXP, report_.m_PoreShapeExp, 0, 0);
  if (material_) {
    CQdCheckField* densities = AddBoolCheckField(material_->HasDensities, IDC_USE_DENSITIES);
    CQdNumericEditField<double>* bulk = numeric(IDC_BULK, material_->BulkDensity, IDC_BULK_LABEL, IDC_BULK_UNIT);
    CQdNumericEditField<double>* skeletal =
        numeric(IDC_SKELETAL, material_->TrueDensity, IDC_SKELETAL_LABEL, IDC_SKELETAL_UNIT);
    CQdCheckField* factorCheck = AddBoolCheckField(material_->HasConductivityFactor, IDC_USE_FACTOR);
    CQdNumericEditField<double>* factor = numeric(IDC_FACTOR, material_->ConductivityFactor, 0, 0);
    if (densities) {
      densities->setNotifyClicked([this] { OnChanged(); });
      if (bulk) densities->EnableWhenChecked(bulk, false);
      if (skeletal) densities->EnableWhenChecked(skeletal, false);
    }
    if (factorCheck) {
      factorCheck->setNotifyClicked([this] { OnChanged(); });
      if (factor) factorCheck->EnableWhenChecked(factor, false);
    }
    if (bulk && skeletal) AddMinMaxSubEditor(this, bulk, skeletal, 0);
  }
  (void)bet;
  EnableWhenSelected(&area_, 0, true, IDC_BET);
  EnableWhenSelected(&area_, 1, true, IDC_PRIMARY_AREA);
  if (CQdButtonField* ok = GetDlgItem(IDC_OK) ? AddButtonField(IDC_OK) : nullptr) ok->setNotifyClicked([this] { Accept(); });
  if (CQdButtonField* cancel = GetDlgItem(IDC_CANCEL) ? AddButtonField(IDC_CANCEL) : nullptr)
    cancel->setNotifyClicked([this] { Cancel(); });
  InitFields();
  SetTitle(report_.GetName());
  UpdateViews();
  ShowPrimaryArea();
  LayoutPanes();
  building_ = false;
}

CPoreStructureInteractiveEditor::~CPoreStructureInteractiveEditor() = default;

void CPoreStructureInteractiveEditor::OnChanged() {
  if (building_) return;
  SetModified(true);
  Recalculate();
}

void CPoreStructureInteractiveEditor::Recalculate() {
  RebuildPreparedData();
  UpdateViews();
  ShowPrimaryArea();
}

void CPoreStructureInteractiveEditor::UpdateViews() {
  // Without prepared data there is nothing to draw.
  if (!GetReportData()) return;
  report_.Calculate(*GetReportData());
  CInteractive::UpdateViews();
}

void CPoreStructureInteractiveEditor::ShowPrimaryArea() {
  const DJaxtilPoreArea area(report_.m_PrimaryPoreArea);
  if (plat::Window* w = GetDlgItem(IDC_PRIMARY_AREA))
    w->SetWindowText(area.GetTextWithUnit().Std());
}

void CPoreStructureInteractiveEditor::FillGraph(int pane, CReportGraphData& graph) {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (pane == kRangePane) {
    SetupPreparedDataGraph(graph);
    FillPreparedDataGraph(graph);
    return;
  }
  if (pane != kResultPane) return;
  graph.Reset();
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph.SetUnitsContext(ctx);
  if (CReportGraphAxis* ax = graph.AddAxisFormatted(0, 1, CFormattedText(CJaxtilPreparedData::GetAxisKindTitle(0)))) {
    ax->SetScale(false, true, true, 0, 0);
    ax->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::pressure).units);
    ax->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* ay =
          graph.AddAxisFormatted(2, 2, CFormattedText(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolumePercent, true)))) {
    ay->SetScale(true, false, true, 0, 0);
    ay->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::cumVolumePercent).units);
    ay->SetUnitsContext(ctx);
  }
  const CJaxtilPreparedData* data = GetReportData();
  if (CReportGraphCurve* c = graph.AddCurve(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolumePercent, true) + CStr(u" ") +
                                                CStr(static_cast<unsigned>(CPoreStructureReport::IDS_RUN)) + CStr(u" 1"),
                                            1, 2, 0)) {
    c->SetUnitsContext(ctx);
    c->ApplySeriesStyle(3, 0, 0);
    std::vector<double> x, y;
    if (data && data->GetSegmentCount() > 0)
      data->GetCurve(x, CPorosityInfo::pressure, y, CPorosityInfo::cumVolumePercent, 0);
    if (x.size() != y.size()) x.clear();
    c->SetXYValues(x.data(), y.data(), x.size());
  }
  if (CReportGraphCurve* t = graph.AddCurve(CStr(static_cast<unsigned>(CPoreStructureReport::IDS_THRESHOLD_PRESSURE)), 1, 2, 0)) {
    t->SetUnitsContext(ctx);
    t->SetSymbol(2, false);
    t->SetDrawMode(2);
    t->SetLineColor(0x00E10000);
    t->SetPenStyle(0);
    t->AddPoint(report_.m_ThresholdPressure, 0);
    MarkPointsInRange(*t, 0, 122000);
  }
}

void CPoreStructureInteractiveEditor::FillMainPage(CReportOptionsTable& table) {
  table.SetUnitsContext(GetHgPoroUnitsContext());
  report_.AddResultRows(table);
}

void CPoreStructureInteractiveEditor::Accept() {
  // What is kept is the sample's: its window has changes to save, and a
  // later Cancel goes back to this state.
  if (IsModified() || (kept_ && kept_->IsChanged())) MarkModified();
  if (material_) UntrackData(*material_, false), TrackData(*material_);
  UntrackData(report_, false), TrackData(report_);
  TakeSnapshot();
}

void CPoreStructureInteractiveEditor::Cancel() {
  RevertData();
  area_ = static_cast<short>(report_.m_Area);
  building_ = true;
  UpdateFields();
  building_ = false;
  SetModified(false);
  TakeSnapshot();
  Recalculate();
}

void CPoreStructureInteractiveEditor::TakeSnapshot() {
  kept_ = std::make_unique<CDataContainerSnapshot>();
  if (material_) kept_->Add(*material_);
  kept_->Add(report_);
}

#include "porosimetry/reports/ui/PoreGraphEditor.h"

#include "documents/DocText.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "porosimetry/ui/HgPoroEditors.h"

CPoreGraphEditor::CPoreGraphEditor(CContainer* parent, CPorosimetryGraph* graph, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), graph_(graph) {
  if (!graph_ || !Exists()) return;
  CPorosimetryGraph& g = *graph_;
  CQdCheckField* points = AddBoolCheckField(g.showPoints, IDC_POINTS);
  CQdCheckField* connect = AddBoolCheckField(g.connectPoints, IDC_CONNECT);
  if (CQdCheckField* bars = AddBoolCheckField(g.histogram, IDC_HISTOGRAM)) {
    // Bars have neither symbols nor a line.
    if (points) bars->DisableWhenChecked(points, false);
    if (connect) bars->DisableWhenChecked(connect, false);
  }
  if (auto* x = static_cast<CQdRadioField*>(AddField(new CQdRadioField(IDC_X_FIRST, IDC_X_LAST, MakeFieldData(&g.xType)))))
    x->setNotifyClicked([this] { if (!building_) OnXTypeChanged(); });
  AddField(CQdRadioField::CreateForLogLinearAxis(IDC_LINEAR, IDC_LOG, g.xScale));
  AddField(new CQdRadioField(IDC_SECOND_X_FIRST, IDC_SECOND_X_LAST, MakeFieldData(&g.secondXType)));
  auto axis = [this](CGraphAxisOptions& a, int autoId, int minId, int minLabel, int maxId, int maxLabel, int slot) {
    CQdCheckField* automatic = AddShortCheckField(a.AutoScalingRef(), autoId);
    limits_[slot] = AddNumericEditField(minId, a.MinimumRef(), minLabel, 0);
    // The unit stands after the upper limit.
    limits_[slot + 1] = AddNumericEditField(maxId, a.MaximumRef(), 0, maxLabel);
    if (limits_[slot] && limits_[slot + 1]) AddMinMaxSubEditor(this, limits_[slot], limits_[slot + 1]);
    // A range typed by hand only counts while the axis does not scale itself.
    if (automatic)
      for (int i : {slot, slot + 1})
        if (limits_[i]) automatic->DisableWhenChecked(limits_[i], false);
  };
  axis(g.xAxis, IDC_X_AUTO, IDC_X_MIN, IDC_X_MIN_LABEL, IDC_X_MAX, IDC_X_MAX_LABEL, 0);
  yCombo_ = static_cast<CQdComboBoxTypedField<uint16_t>*>(AddField(new CQdComboBoxTypedField<uint16_t>(IDC_Y_TYPE, &g.yType)));
  if (yCombo_) yCombo_->setNotifySelChanged([this] { if (!building_) OnYTypeChanged(); });
  overlayCombo_ =
      static_cast<CQdComboBoxTypedField<uint16_t>*>(AddField(new CQdComboBoxTypedField<uint16_t>(IDC_OVERLAY, &g.overlayType)));
  AddField(new CQdRadioField(IDC_INTRUSION_FIRST, IDC_INTRUSION_LAST, MakeFieldData(&g.intrusionCurves)));
  AddField(new CQdRadioField(IDC_EXTRUSION_FIRST, IDC_EXTRUSION_LAST, MakeFieldData(&g.extrusionCurves)));
  axis(g.yAxis, IDC_Y_AUTO, IDC_Y_MIN, IDC_Y_MIN_LABEL, IDC_Y_MAX, IDC_Y_MAX_LABEL, 2);
  FillYTypeCombo();
  FillOverlayCombo();
  InitFields();
  RefreshAxisFields(true);
  RefreshAxisFields(false);
  RefreshSampleStatus(false);
  UpdateCaption();
  building_ = false;
}

CPoreGraphEditor::~CPoreGraphEditor() = default;

void CPoreGraphEditor::FillYTypeCombo() {
  if (!yCombo_ || !graph_) return;
  yCombo_->ResetContent();
  for (uint16_t v = 0; v < kPoroDataTypeCount; ++v)
    yCombo_->AddItem(GetHgPoroUnitsContext()->ExpandUnitCodes(NHgPoro::YDataTypeText(v, false)), v, v == graph_->yType);
}

void CPoreGraphEditor::FillOverlayCombo() {
  if (!overlayCombo_ || !graph_) return;
  CPorosimetryGraph& g = *graph_;
  overlayCombo_->ResetContent();
  // A quantity is not drawn over itself; imported pore data are sets of
  // pore-size distributions, shown against sizes only.
  if (g.overlayType == g.yType) g.overlayType = kOverlaySamples;
  for (uint16_t v = 0; v <= kOverlayImported; ++v) {
    if (v == g.yType) continue;
    if (v == kOverlayImported && !(g.yType < 4 && g.xType != 0)) continue;
    overlayCombo_->AddItem(NHgPoro::OverlayTypeText(v, false), v, v == g.overlayType);
  }
}

void CPoreGraphEditor::RefreshAxisFields(bool x) {
  const int slot = x ? 0 : 2;
  if (CQdField* f = FindField(x ? IDC_X_AUTO : IDC_Y_AUTO)) f->Load();
  for (int i : {slot, slot + 1})
    if (CQdNumericEditField<double>* f = limits_[i]) {
      f->SetUnits(f->GetFormat().units);
      f->Load();
    }
}

void CPoreGraphEditor::UpdateCaption() {
  if (!graph_) return;
  CStr t = NHgPoro::YDataTypeText(graph_->yType, true);
  const unsigned xText = CPorosimetryGraph::IDS_X_TITLE_FIRST + 2u * graph_->xType;
  if (t.Find(CStr(u"%s")) >= 0) t = FormatText(t, {CStr(xText)});
  const CStr caption = GetHgPoroUnitsContext()->ExpandUnitCodes(FormatStringId(IDS_CAPTION, {t}));
  SetTitle(caption);
  if (CContainer* frame = GetDocumentFrame(); frame && frame->GetParentContainer()) frame->SetTitle(caption);
}

void CPoreGraphEditor::OnXTypeChanged() {
  if (!graph_) return;
  graph_->xAxis = CPorosimetryGraph::DefaultXAxis(graph_->xType);
  RefreshAxisFields(true);
  FillOverlayCombo();
  graph_->UpdateName();
  UpdateCaption();
  UpdateReportOptionsPage();
}

void CPoreGraphEditor::OnYTypeChanged() {
  if (!graph_) return;
  graph_->yAxis = CPorosimetryGraph::DefaultYAxis(graph_->yType);
  RefreshAxisFields(false);
  FillOverlayCombo();
  graph_->UpdateName();
  UpdateCaption();
  UpdateReportOptionsPage();
}

void CPoreGraphEditor::UpdateFields() {
  CQdEditor::UpdateFields();
  RefreshAxisFields(true);
  RefreshAxisFields(false);
}

void CPoreGraphEditor::OnUnitSelectionChange() {
  if (!graph_) return;
  // Only the words change: the quantities keep their axes, a typed range
  // included (it is held in internal units), and the limits are shown again
  // in the new units.
  building_ = true;
  FillYTypeCombo();
  FillOverlayCombo();
  building_ = false;
  RefreshAxisFields(true);
  RefreshAxisFields(false);
  UpdateCaption();
}

void CPoreGraphEditor::UpdateReportOptionsPage() {
  CContainer* frame = GetDocumentFrame();
  while (frame && !dynamic_cast<CDocumentContainer*>(frame)) frame = frame->GetParentContainer();
  if (!frame) return;
  for (CQdEditor* page : frame->GetPages())
    if (auto* options = dynamic_cast<NHgPoroUi::CReportOptsEditor*>(page)) options->UpdateFields();
}

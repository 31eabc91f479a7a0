#include "gasads/ui/BJHPlotEditor.h"

#include <map>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"

// ---------------------------------------------------------------- names

namespace NBJHPlot {

CStr GetOverlayName(int kind) {
  if (kind < CBJHPlotData::None || kind > CBJHPlotData::ImportedReference) return CStr(u"INTERNAL: Error in GetOverlayName()");
  const CStr pattern(static_cast<unsigned>(IDS_BJH_OVERLAY_NAME_BASE + kind));
  switch (kind) {
    case CBJHPlotData::VolumeDerivative:
    case CBJHPlotData::VolumeLogDerivative:
    case CBJHPlotData::AreaDerivative:
    case CBJHPlotData::AreaLogDerivative: return FormatTextWith(pattern, UT_BJHPoreDim().GetLabel().ToWide());
    default: return pattern;
  }
}

CUnits GetPlotUnits(int kind) {
  switch (kind) {
    case CBJHPlotData::CumulativeVolume:
    case CBJHPlotData::VolumeLogDerivative: return UT_Volume();
    case CBJHPlotData::VolumeDerivative: return UT_DifferentialVolume();
    case CBJHPlotData::CumulativeArea:
    case CBJHPlotData::AreaLogDerivative: return UT_SurfaceArea();
    case CBJHPlotData::AreaDerivative: return UT_DifferentialArea();
    default: return UT_InvalidUnits();
  }
}

std::vector<int> PlotKinds() { return {2, 3, 4, 5, 6, 7}; }

std::vector<int> OverlayKinds(int plotKind) {
  std::vector<int> out;
  for (int k : {0, 1, 8, 2, 3, 4, 5, 6, 7}) {
    if (k == plotKind) continue;
    // Imported pore data are volumes: they only go beside the volume plots.
    if (k == CBJHPlotData::ImportedReference && plotKind > CBJHPlotData::VolumeLogDerivative) continue;
    out.push_back(k);
  }
  return out;
}

CStr PlotTitle(const CBJHBaseReportType& report, int kind) {
  if (kind < CBJHPlotData::CumulativeVolume || kind > CBJHPlotData::AreaLogDerivative) return CStr();
  const CStr pattern(static_cast<unsigned>(IDS_BJH_PLOT_TITLE_BASE + kind - CBJHPlotData::CumulativeVolume));
  const std::wstring method = report.GetMethodName().ToWide();
  const std::wstring name = CStr(report.GetLongNameId()).ToWide();
  if (kind == CBJHPlotData::CumulativeVolume || kind == CBJHPlotData::CumulativeArea) return FormatTextWith(pattern, method, name);
  return FormatTextWith(pattern, method, name, UT_BJHPoreDim().GetLabel().ToWide());
}

}  // namespace NBJHPlot

// ---------------------------------------------------------------- field set

CBJHPlotBaseEditor::CBJHPlotBaseEditor(CQdEditorBase* host, CBJHBaseReportType& report, CBJHPlotData& plot,
                                       std::function<void()> refillOpener)
    : host_(host), report_(report), plot_(plot), refillOpener_(std::move(refillOpener)) {}

CBJHPlotBaseEditor::~CBJHPlotBaseEditor() = default;

CQdComboBoxField* CBJHPlotBaseEditor::GetKindCombo() const { return kinds_; }
CQdComboBoxField* CBJHPlotBaseEditor::GetOverlayCombo() const { return overlays_; }

void CBJHPlotBaseEditor::BuildFields(CQdFieldContainerBase& c) {
  first_ = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotFirstBranch)), IDC_BJH_PLOT_FIRST_FLAG);
  second_ = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotSecondBranch)), IDC_BJH_PLOT_SECOND_FLAG);
  if (first_) first_->setNotifyClicked([this] { OnFlagClicked(true); });
  if (second_) second_->setNotifyClicked([this] { OnFlagClicked(false); });
  c.AddField(new CQdRadioField(IDC_BJH_PLOT_X_LOG, IDC_BJH_PLOT_X_LINEAR, MakeFieldData(&plot_.xAxis)));
  kinds_ = static_cast<CQdComboBoxTypedField<uint16_t>*>(
      c.AddField(new CQdComboBoxTypedField<uint16_t>(IDC_BJH_PLOT_KIND, &plot_.yData)));
  if (kinds_) kinds_->setNotifyChanged([this] { OnPlotKindChanged(); });
  overlays_ = static_cast<CQdComboBoxTypedField<uint16_t>*>(
      c.AddField(new CQdComboBoxTypedField<uint16_t>(IDC_BJH_PLOT_OVERLAY, &plot_.OverlayData)));

  const CUnits xUnits = PoreSizeFmt().units;
  CQdCheckField* autoX = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotAutoX)), IDC_BJH_PLOT_AUTO_X);
  auto* x0 = AddRawNumericField(c, IDC_BJH_PLOT_X_MIN, &plot_.Corner(kPlotMinCorner).x, 5, 1, IDC_BJH_PLOT_X_LABEL, 0,
                                xUnits);
  auto* x1 = AddRawNumericField(c, IDC_BJH_PLOT_X_MAX, &plot_.Corner(kPlotMaxCorner).x, 5, 1, 0, IDC_BJH_PLOT_X_UNIT,
                                xUnits);
  for (auto* f : {x0, x1})
    if (f) f->SetRange(10.0, 10000.0);
  CQdCheckField* autoY = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotAutoY)), IDC_BJH_PLOT_AUTO_Y);
  const CUnits yUnits = NBJHPlot::GetPlotUnits(plot_.yData);
  yMin_ = AddRawNumericField(c, IDC_BJH_PLOT_Y_MIN, &plot_.Corner(kPlotMinCorner).y, 5, 4, IDC_BJH_PLOT_Y_LABEL, 0,
                             yUnits);
  yMax_ = AddRawNumericField(c, IDC_BJH_PLOT_Y_MAX, &plot_.Corner(kPlotMaxCorner).y, 5, 4, 0, IDC_BJH_PLOT_Y_UNIT,
                             yUnits);
  for (auto* f : {yMin_, yMax_})
    if (f) f->SetRange(-99999.0, 99999.0);
  auto disableWhen = [](CQdCheckField* box, CQdField* a, CQdField* b) {
    if (!box) return;
    if (a) box->DisableWhenChecked(a, false);
    if (b) box->DisableWhenChecked(b, false);
  };
  disableWhen(autoX, x0, x1);
  disableWhen(autoY, yMin_, yMax_);
  // Only the y pair is kept in order: an x axis may run either way.
  if (yMin_ && yMax_) {
    c.AddMinMaxSubEditor(host_, yMin_, yMax_, 0);
    KeepPairOrdered(yMin_, yMax_, plot_.Corner(kPlotMinCorner).y, plot_.Corner(kPlotMaxCorner).y);
  }
}

void KeepPairOrdered(CQdNumericEditField<double>* lo, CQdNumericEditField<double>* hi, double& minimum,
                     double& maximum) {
  if (!lo || !hi) return;
  double* a = &minimum;
  double* b = &maximum;
  lo->setNotifyChanged([a, b, hi] {
    if (*a <= *b) return;
    *b = *a;
    hi->Load();
  });
  hi->setNotifyChanged([a, b, lo] {
    if (*b >= *a) return;
    *a = *b;
    lo->Load();
  });
}

void CBJHPlotBaseEditor::OnFlagClicked(bool first) {
  // A plot draws at least one of its two branches: the box just cleared is
  // set again while the other is clear too.
  uint16_t& clicked = plot_.Flag(first ? kPlotFirstBranch : kPlotSecondBranch);
  const uint16_t other = plot_.GetFlag(first ? kPlotSecondBranch : kPlotFirstBranch);
  if (clicked == 0 && other == 0) {
    clicked = 1;
    if (CQdCheckField* box = first ? first_ : second_) box->Load();
  }
}

void CBJHPlotBaseEditor::FillPlotKinds() {
  if (!kinds_) return;
  kinds_->ResetContent();
  for (int k : NBJHPlot::PlotKinds()) kinds_->AddItem(NBJHPlot::GetOverlayName(k), k, k == plot_.yData);
  kinds_->Load();
}

void CBJHPlotBaseEditor::FillOverlayKinds() {
  if (plot_.OverlayData == plot_.yData) plot_.OverlayData = CBJHPlotData::None;
  if (!overlays_) return;
  overlays_->ResetContent();
  for (int k : NBJHPlot::OverlayKinds(plot_.yData))
    overlays_->AddItem(NBJHPlot::GetOverlayName(k), k, k == plot_.OverlayData);
  overlays_->Load();
}

CStr CBJHPlotBaseEditor::KindTitle() const { return NBJHPlot::PlotTitle(report_, plot_.yData); }

void CBJHPlotBaseEditor::UpdateKindTexts() {
  // The y unit static shows the unit of the new kind; an unknown kind
  // leaves it as it was.
  const CUnits units = NBJHPlot::GetPlotUnits(plot_.yData);
  if (plot_.yData < CBJHPlotData::CumulativeVolume || plot_.yData > CBJHPlotData::AreaLogDerivative) return;
  if (host_)
    if (plat::Window* w = host_->GetWnd())
      if (plat::Window* unit = w->GetDlgItem(IDC_BJH_PLOT_Y_UNIT)) unit->SetWindowText(units.GetLabel().Std());
}

void CBJHPlotBaseEditor::OnPlotKindChanged() {
  FillOverlayKinds();
  UpdateKindTexts();
  const CUnits units = NBJHPlot::GetPlotUnits(plot_.yData);
  for (auto* f : {yMin_, yMax_})
    if (f) f->SetUnits(units);
  RefillOpener();
}

// ---------------------------------------------------------------- dialog

CBJHPlotDlg::CBJHPlotDlg(plat::Window* parent, CQdEditorBase* owner, CBJHBaseReportType& report, CBJHPlotData& plot,
                         std::function<void()> refillOpener)
    : CInteractiveModalDialog(parent, owner, IDD_BJH_PLOT, &plot),
      CBJHPlotBaseEditor(this, report, plot, std::move(refillOpener)) {
  BuildFields(*this);
  FillPlotKinds();
  FillOverlayKinds();
  SetOpenCallback([this] { UpdateKindTexts(); });
}

CBJHPlotDlg::~CBJHPlotDlg() = default;

void CBJHPlotDlg::UpdateKindTexts() {
  CBJHPlotBaseEditor::UpdateKindTexts();
  const CStr title = KindTitle();
  if (!title.IsEmpty()) SetTitle(title);
}

void CBJHPlotDlg::RevertData() {
  CInteractiveModalDialog::RevertData();
  RefillOpener();
}

// ---------------------------------------------------------------- form view

CBJHPlotEditor::CBJHPlotEditor(CBJHBaseReportType& report, CBJHPlotData& plot, int pageId, CContainer* frame,
                               std::function<void()> refillOpener)
    : CQdEditor(IDD_BJH_PLOT, frame, &plot, report.GetFileSpec()),
      CBJHPlotBaseEditor(this, report, plot, std::move(refillOpener)),
      pageId_(pageId) {
  BuildFields(*this);
  UpdateKindTexts();
  FillPlotKinds();
  FillOverlayKinds();
  CQdEditor::InitFields();
  SelectKindNames();
  RefreshSampleStatus(false);
}

CBJHPlotEditor::~CBJHPlotEditor() = default;

void CBJHPlotEditor::SelectKindNames() {
  for (CQdComboBoxField* combo : {GetKindCombo(), GetOverlayCombo()}) {
    if (!combo) continue;
    const int kind = combo == GetKindCombo() ? plot_.yData : plot_.OverlayData;
    combo->SelectString(NBJHPlot::GetOverlayName(kind), true);
  }
}

bool CBJHPlotEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  SelectKindNames();
  return ok;
}

void CBJHPlotEditor::RevertData() {
  CQdEditor::RevertData();
  FillPlotKinds();
  FillOverlayKinds();
  UpdateKindTexts();
  RefillOpener();
}

void CBJHPlotEditor::UpdateKindTexts() {
  CBJHPlotBaseEditor::UpdateKindTexts();
  const CStr title = KindTitle();
  if (!title.IsEmpty()) SetTitle(title);
}

void CBJHPlotEditor::OnPlotKindChanged() {
  CBJHPlotBaseEditor::OnPlotKindChanged();
  InitFields();
}

void CBJHPlotEditor::OnUnitSelectionChange() {
  UpdateKindTexts();
  FillPlotKinds();
  FillOverlayKinds();
  InitFields();
}

namespace NBJHPages {
namespace {
std::map<const CQdEditor*, const void*>& Keys() {
  static std::map<const CQdEditor*, const void*> keys;
  return keys;
}
}  // namespace

int Find(CDocumentContainer& doc, int templateId, const void* key) {
  for (int i = 0; i < doc.GetChildCount(); ++i) {
    CContainer* child = doc.GetChild(i);
    CQdEditor* page = child ? child->GetActivePage() : nullptr;
    if (!page || page->GetTemplateId() != templateId) continue;
    auto it = Keys().find(page);
    if (it != Keys().end() && it->second == key) return i;
  }
  return -1;
}

void Remember(CQdEditor* page, const void* key) {
  if (!page) return;
  Keys()[page] = key;
  page->SetClosingCallback([page] { Keys().erase(page); });
}

}  // namespace NBJHPages

CStr TemplateCaption(int templateId) {
  const auto t = plat::FindDialogTemplate(templateId);
  return t ? CStr(t->caption) : CStr();
}

CDocumentContainer* BJHDocumentFrame(CQdEditor& page) {
  CContainer* frame = page.GetDocumentFrame();
  while (frame && frame->GetParentContainer()) frame = frame->GetParentContainer();
  return dynamic_cast<CDocumentContainer*>(frame);
}

int OpenBJHPlotPage(CQdEditor& owner, CBJHBaseReportType& report, int row, std::function<void()> refillOpener) {
  if (row < 1 || row > CBJHBaseReportType::kPlotCount) return -1;
  CDocumentContainer* doc = BJHDocumentFrame(owner);
  if (!doc) return -1;
  const int pageId = IDD_BJH_PLOT_PAGE_BASE + row;
  // Every plot's page has the same template: the page id tells them apart.
  for (int i = 0; i < doc->GetChildCount(); ++i) {
    CContainer* child = doc->GetChild(i);
    auto* page = child ? dynamic_cast<CBJHPlotEditor*>(child->GetActivePage()) : nullptr;
    if (page && page->GetPageId() == pageId && &page->GetReport() == &report) {
      doc->ShowChild(i, true);
      doc->ActivateChild(i);
      return i;
    }
  }
  if (!GetDialogTemplateSize(IDD_BJH_PLOT).created) return -1;
  const int index = doc->AddChild(&owner, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return -1;
  new CBJHPlotEditor(report, report.GetPlotData(row - 1), pageId, child, std::move(refillOpener));
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  return index;
}

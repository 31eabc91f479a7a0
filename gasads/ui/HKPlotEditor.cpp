#include "gasads/ui/HKPlotEditor.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/QdComboField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "gasads/reports/HKReportPlotData.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/framework/PlotData.h"

std::vector<int> SMicroPlotKinds::OverlayKinds(int plotKind) const {
  std::vector<int> out;
  for (int k : overlayOrder) {
    if (k == plotKind) continue;
    if (k == importedKind && plotKind > 3) continue;
    out.push_back(k);
  }
  return out;
}

const SMicroPlotKinds& HKPlotKinds() {
  static const SMicroPlotKinds kinds = [] {
    SMicroPlotKinds k;
    k.nameBase = 5820;
    k.plotKinds = {2, 3};
    k.overlayOrder = {0, 1, 7, 2, 3, 4, 5, 6};
    k.importedKind = 7;
    k.yWidth = 9;
    k.xMaxWidth = 5;
    k.yUnits = [](int kind) -> const CUnits* {
      if (kind == 2) return &UT_Volume();
      if (kind == 3) return &UT_DifferentialVolume();
      return nullptr;
    };
    k.titleId = [](int kind) -> unsigned { return kind == 2 ? 5830u : kind == 3 ? 5831u : 0u; };
    return k;
  }();
  return kinds;
}

// ---------------------------------------------------------------- field set

CMicroPlotBaseEditor::CMicroPlotBaseEditor(CQdEditorBase* host, const SMicroPlotKinds& kinds, CPlotData& plot,
                                           int32_t& overlay, int32_t& kind, std::function<void()> refillOpener)
    : host_(host), spec_(kinds), plot_(plot), overlay_(overlay), kind_(kind), refillOpener_(std::move(refillOpener)) {}

CMicroPlotBaseEditor::~CMicroPlotBaseEditor() = default;

void CMicroPlotBaseEditor::BuildFields(CQdFieldContainerBase& c) {
  first_ = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotFirstBranch)), IDC_MPLOT_LINES);
  second_ = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotSecondBranch)), IDC_MPLOT_SYMBOLS);
  if (first_) first_->setNotifyClicked([this] { OnFirstFlagClicked(); });
  if (second_) second_->setNotifyClicked([this] { OnSecondFlagClicked(); });
  kinds_ = static_cast<CQdComboBoxTypedField<int32_t>*>(
      c.AddField(new CQdComboBoxTypedField<int32_t>(IDC_MPLOT_KIND, &kind_)));
  if (kinds_) kinds_->setNotifyChanged([this] { OnPlotKindChanged(); });
  overlays_ = static_cast<CQdComboBoxTypedField<int32_t>*>(
      c.AddField(new CQdComboBoxTypedField<int32_t>(IDC_MPLOT_OVERLAY, &overlay_)));

  CQdCheckField* autoX = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotAutoX)), IDC_MPLOT_AUTO_X);
  auto* x0 = AddRawNumericField(c, IDC_MPLOT_X_MIN, &plot_.Corner(kPlotMinCorner).x, 7, 1, IDC_MPLOT_X_LABEL, 0,
                                UT_SmallLength());
  auto* x1 = AddRawNumericField(c, IDC_MPLOT_X_MAX, &plot_.Corner(kPlotMaxCorner).x, spec_.xMaxWidth, 1, 0,
                                IDC_MPLOT_X_UNIT, UT_SmallLength());
  for (auto* f : {x0, x1})
    if (f) f->SetRange(0.0, 10000.0);
  CQdCheckField* autoY = c.AddShortCheckField(reinterpret_cast<short&>(plot_.Flag(kPlotAutoY)), IDC_MPLOT_AUTO_Y);
  const CUnits* units = spec_.yUnits ? spec_.yUnits(kind_) : nullptr;
  const CUnits yUnits = units ? *units : CUnits();
  yMin_ = AddRawNumericField(c, IDC_MPLOT_Y_MIN, &plot_.Corner(kPlotMinCorner).y, spec_.yWidth, 4, IDC_MPLOT_Y_LABEL,
                             0, yUnits);
  yMax_ = AddRawNumericField(c, IDC_MPLOT_Y_MAX, &plot_.Corner(kPlotMaxCorner).y, spec_.yWidth, 4, 0, 0, yUnits);
  for (auto* f : {yMin_, yMax_})
    if (f) f->SetRange(-9999.0, 9999.0);
  for (auto [box, a, b] : {std::tuple{autoX, x0, x1}, std::tuple{autoY, yMin_, yMax_}}) {
    if (!box) continue;
    if (a) box->DisableWhenChecked(a, false);
    if (b) box->DisableWhenChecked(b, false);
  }
  // The y pair is checked as a pair: a minimum typed above the maximum (or
  // the reverse) is flagged on the field typed, and the other bound keeps
  // what the user gave it.
  if (yMin_ && yMax_) c.AddMinMaxSubEditor(host_, yMin_, yMax_, 0);
}

void CMicroPlotBaseEditor::OnFlagClicked(bool first) {
  // Lines or symbols: the curves always show one of them, so clearing the
  // last one sets the other.
  if (plot_.GetFlag(kPlotFirstBranch) || plot_.GetFlag(kPlotSecondBranch)) return;
  plot_.SetFlag(first ? kPlotSecondBranch : kPlotFirstBranch, 1);
  if (CQdCheckField* other = first ? second_ : first_) other->Load();
}

void CMicroPlotBaseEditor::FillPlotKinds() {
  if (!kinds_) return;
  kinds_->ResetContent();
  for (int k : spec_.plotKinds) kinds_->AddItem(CStr(spec_.nameBase + static_cast<unsigned>(k)), k, k == kind_);
  kinds_->Load();
}

void CMicroPlotBaseEditor::FillOverlayKinds() {
  if (overlay_ == kind_) overlay_ = 0;
  if (!overlays_) return;
  overlays_->ResetContent();
  for (int k : spec_.OverlayKinds(kind_))
    overlays_->AddItem(CStr(spec_.nameBase + static_cast<unsigned>(k)), k, k == overlay_);
  overlays_->Load();
}

void CMicroPlotBaseEditor::SelectKindNames() {
  if (overlays_) overlays_->SelectString(CStr(spec_.nameBase + static_cast<unsigned>(overlay_)), true);
  if (kinds_) kinds_->SelectString(CStr(spec_.nameBase + static_cast<unsigned>(kind_)), true);
}

void CMicroPlotBaseEditor::UpdateKindTexts() {
  const CUnits* units = spec_.yUnits ? spec_.yUnits(kind_) : nullptr;
  if (!units || !host_) return;
  if (plat::Window* w = host_->GetWnd())
    if (plat::Window* unit = w->GetDlgItem(IDC_MPLOT_Y_UNIT)) unit->SetWindowText(units->GetLabel().Std());
}

void CMicroPlotBaseEditor::OnPlotKindChanged() {
  FillOverlayKinds();
  UpdateKindTexts();
  if (const CUnits* units = spec_.yUnits ? spec_.yUnits(kind_) : nullptr)
    for (auto* f : {yMin_, yMax_})
      if (f) f->SetUnits(*units);
  if (yMin_) yMin_->Load();
  if (yMax_) yMax_->Load();
  RefillOpener();
}

// ---------------------------------------------------------------- dialog

CMicroPlotDlg::CMicroPlotDlg(plat::Window* parent, CQdEditorBase* owner, const SMicroPlotKinds& kinds, CPlotData& plot,
                             int32_t& overlay, int32_t& kind, std::function<void()> refillOpener)
    : CInteractiveModalDialog(parent, owner, IDD_MICRO_PLOT, &plot),
      CMicroPlotBaseEditor(this, kinds, plot, overlay, kind, std::move(refillOpener)) {
  BuildFields(*this);
  FillPlotKinds();
  FillOverlayKinds();
  SetOpenCallback([this] {
    UpdateKindTexts();
    SelectKindNames();
  });
}

void CMicroPlotDlg::RevertData() {
  CInteractiveModalDialog::RevertData();
  RefillOpener();
}

void CMicroPlotDlg::UpdateKindTexts() {
  CMicroPlotBaseEditor::UpdateKindTexts();
  if (const unsigned id = spec_.titleId ? spec_.titleId(kind_) : 0)
    SetTitle(FormatTextWith(CStr(id), UT_CircleArea().GetLabel().ToWide()));
}

// ---------------------------------------------------------------- form view

CMicroPlotEditor::CMicroPlotEditor(const SMicroPlotKinds& kinds, CPlotData& plot, int32_t& overlay, int32_t& kind,
                                   int pageId, CContainer* frame, const CFileSpec& file,
                                   std::function<void()> refillOpener)
    : CQdEditor(IDD_MICRO_PLOT, frame, &plot, file),
      CMicroPlotBaseEditor(this, kinds, plot, overlay, kind, std::move(refillOpener)),
      pageId_(pageId) {
  BuildFields(*this);
  UpdateKindTexts();
  FillPlotKinds();
  FillOverlayKinds();
  InitFields();
  RefreshSampleStatus(false);
}

bool CMicroPlotEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  SelectKindNames();
  return ok;
}

void CMicroPlotEditor::RevertData() {
  CQdEditor::RevertData();
  FillPlotKinds();
  FillOverlayKinds();
  UpdateKindTexts();
  RefillOpener();
}

void CMicroPlotEditor::UpdateKindTexts() {
  CMicroPlotBaseEditor::UpdateKindTexts();
  const unsigned id = spec_.titleId ? spec_.titleId(kind_) : 0;
  if (id) SetTitleFormat(CStr(id), UT_CircleArea());
}

void CMicroPlotEditor::OnUnitSelectionChange() { UpdateKindTexts(); }

int OpenMicroPlotPage(CQdEditor& owner, const SMicroPlotKinds& kinds, CPlotData& plot, int32_t& overlay,
                      int32_t& kind, int pageId, const CFileSpec& file, std::function<void()> refillOpener) {
  auto* doc = dynamic_cast<CDocumentContainer*>(owner.GetDocumentFrame());
  if (!doc) return -1;
  // Every plot's page has the same template: the page id tells them apart.
  for (int i = 0; i < doc->GetChildCount(); ++i) {
    CContainer* child = doc->GetChild(i);
    auto* page = child ? dynamic_cast<CMicroPlotEditor*>(child->GetActivePage()) : nullptr;
    if (page && page->GetPageId() == pageId && page->GetPlot() == &plot) {
      doc->ShowChild(i, true);
      doc->ActivateChild(i);
      return i;
    }
  }
  if (!GetDialogTemplateSize(IDD_MICRO_PLOT).created) return -1;
  const int index = doc->AddChild(&owner, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return -1;
  new CMicroPlotEditor(kinds, plot, overlay, kind, pageId, child, file, std::move(refillOpener));
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  return index;
}

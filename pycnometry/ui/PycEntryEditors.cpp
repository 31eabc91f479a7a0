#include "pycnometry/ui/PycEntryEditors.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "platform/ui/DeferredCall.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/FieldData.h"
#include "reports/output/GraphAxisOptions.h"
#include "forms/QdComboField.h"
#include "pycnometry/reports/PycCombinedReport.h"
#include "pycnometry/reports/PycEquilReport.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/reports/PycReportList.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "pycnometry/reports/PycTabularReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/reports/PycUserReport.h"
#include "reports/python/UDREditor.h"
#include "documents/CoordSubset.h"
#include "pycnometry/ui/PycReportOptsEditor.h"

namespace NPyc {

namespace {

enum : unsigned { IDS_NO_EDITOR = 23116, IDS_TREND_TITLE = 23809 };
constexpr int kUserReportTemplate = 23037;
constexpr int kShow60FFlag = 15;

// The child of the opener's document window that shows the template, made
// when there is none.
CQdEditor* OpenChild(CQdEditor& opener, int templateId, const std::function<CQdEditor*(CContainer*)>& make) {
  auto* container = dynamic_cast<CDocumentContainer*>(opener.GetDocumentFrame());
  if (!container) return nullptr;
  if (const int open = container->FindChildWithPage(templateId); open >= 0) {
    container->ShowChild(open, true);
    container->ActivateChild(open);
    CContainer* child = container->GetChild(open);
    return child && !child->GetPages().empty() ? child->GetPages().back() : nullptr;
  }
  const int index = container->AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return nullptr;
  CQdEditor* page = make(child);
  if (!page || !page->Exists()) return nullptr;
  child->SetTitle(page->GetStoredTitle());
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
  return page;
}

}  // namespace

// A handle on a document window that lets go when the window closes, so a
// view that outlives its link to it (the link is dropped before a child
// window's pages are destroyed) can still reach it, or know it is gone.
class CContainerHandle : public IContainerObserver {
 public:
  explicit CContainerHandle(CContainer* container) : container_(container) {
    if (container_) container_->AddObserver(this);
  }
  ~CContainerHandle() override {
    if (container_) container_->RemoveObserver(this);
  }
  CContainerHandle(const CContainerHandle&) = delete;
  CContainerHandle& operator=(const CContainerHandle&) = delete;
  void OnContainerEvent(int event, CContainer*) override {
    if (event != CContainer::kEventClosing || !container_) return;
    container_->RemoveObserver(this);
    container_ = nullptr;
  }
  CContainer* Get() const { return container_; }

 private:
  CContainer* container_;
};

CCombinedReportEditor::CCombinedReportEditor(CContainer* frame, CCombinedReportDataEdit& entry)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()), entry_(entry) {
  auto* edit = static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_EDIT, [this] { EditSelected(); })));
  reports_ = static_cast<CPycReportCheckList*>(AddField(new CPycReportCheckList(IDC_REPORTS, entry_.GetList())));
  if (reports_) {
    reports_->setNotifyDoubleClick([this] { EditSelected(); });
    reports_->setNotifySelChanged([this, edit] {
      const int index = reports_->SelectedEntry();
      const CReportZiri* e = index >= 0 ? entry_.GetList().GetAt(static_cast<size_t>(index)) : nullptr;
      if (edit) edit->Enable(e && e->HasEditor());
    });
  }
  InitFields();
  UpdateFields();
  if (reports_) reports_->FireSelChangedForCurrent();
  SetTitle(entry_.GetDisplayName());
}

void CCombinedReportEditor::EditSelected() {
  const int index = reports_ ? reports_->SelectedEntry() : -1;
  CReportZiri* e = index >= 0 ? entry_.GetList().GetAt(static_cast<size_t>(index)) : nullptr;
  if (e && e->HasEditor()) OpenPycEntryEditor(*this, *e);
}

CTabularReportEditor::CTabularReportEditor(int templateId, CContainer* frame, CTabularReportDataEdit& entry)
    : CQdEditor(templateId, frame, nullptr, CFileSpec()), entry_(entry) {
  AddField(new CQdTextEditField(IDC_TITLE, &entry_.title, 41));
  const bool all = GetDocumentShell().GetAppFlag(kShow60FFlag);
  const int lastColumn = all ? CTabularReportData::kLastColumn : 19;
  for (int c = 0; c < CTabularReportData::kColumns; ++c) {
    auto* combo = new CQdComboBoxTypedField<CTabularReportData::ETableColumn>(IDC_FIRST_COLUMN + c, &entry_.columns[c]);
    for (int v = 0; v <= lastColumn; ++v)
      combo->AddItem(TableColumnLabel(v), v, false);
    AddField(combo);
  }
  for (int k = 0; k < GetPycResultCount(); ++k) {
    AddShortCheckField(reinterpret_cast<short&>(entry_.showMean[k]), IDC_FIRST_MEAN + k);
    AddShortCheckField(reinterpret_cast<short&>(entry_.showStdDev[k]), IDC_FIRST_SD + k);
    AddShortCheckField(reinterpret_cast<short&>(entry_.showRelStdDev[k]), IDC_FIRST_RSD + k);
  }
  InitFields();
  UpdateFields();
  SetTitle(entry_.GetDisplayName());
  // Only a document window says when it closes; the handle needs that.
  if (frame)
    if (auto* owner = dynamic_cast<CDocumentContainer*>(frame->GetParentContainer()))
      owner_ = std::make_shared<CContainerHandle>(owner);
}

CTabularReportEditor::~CTabularReportEditor() {
  // Updated from the event loop: this view may be going because the owning
  // page itself is being destroyed, which must not be asked to update.
  if (owner_ && owner_->Get())
    plat::CallLater([owner = std::move(owner_)] {
      if (CContainer* c = owner->Get())
        for (CQdEditor* page : c->GetPages()) page->UpdateFields();
    });
}

CSummaryReportEditor::CSummaryReportEditor(int templateId, CContainer* frame, CSummaryReportDataEdit& entry)
    : CQdEditor(templateId, frame, nullptr, CFileSpec()), entry_(entry) {
  for (int k = 0; k < GetPycResultCount(); ++k) {
    AddShortCheckField(reinterpret_cast<short&>(entry_.showMean[k]), IDC_FIRST_MEAN + k);
    AddShortCheckField(reinterpret_cast<short&>(entry_.showStdDev[k]), IDC_FIRST_SD + k);
    AddShortCheckField(reinterpret_cast<short&>(entry_.showRelStdDev[k]), IDC_FIRST_RSD + k);
    CQdCheckField* check = AddShortCheckField(reinterpret_cast<short&>(entry_.checkLimits[k]), IDC_FIRST_CHECK + k);
    CQdField* lower =
        AddNumericEditField(IDC_FIRST_LOWER + k, entry_.LowerLimit(k), IDC_FIRST_LOWER_LABEL + k, IDC_FIRST_LOWER_UNIT + k);
    CQdField* upper =
        AddNumericEditField(IDC_FIRST_UPPER + k, entry_.UpperLimit(k), IDC_FIRST_UPPER_LABEL + k, IDC_FIRST_UPPER_UNIT + k);
    // The limits mean nothing while they are not checked.
    if (check && lower) check->EnableWhenChecked(lower, false);
    if (check && upper) check->EnableWhenChecked(upper, false);
  }
  InitFields();
  RefreshSampleStatus(true);
  UpdateFields();
  SetTitle(entry_.GetDisplayName());
}

CEquilReportEditor::CEquilReportEditor(int templateId, CQdEditor& owner, CEquilReportDataEdit& entry, CContainer* frame)
    : CQdEditor(templateId, frame, nullptr, CFileSpec()), owner_(owner), entry_(entry), frame_(frame) {
  AddField(new CQdNumericEditField<unsigned short>(IDC_FIRST_CYCLE, entry_.firstCycle));
  AddField(new CQdNumericEditField<unsigned short>(IDC_CYCLE_STEP, entry_.cycleStep));
  AddField(new CQdNumericEditField<unsigned short>(IDC_CYCLE_COUNT, entry_.cycleCount));
  AddField(new CQdNumericEditField<unsigned short>(IDC_POINT_STEP, entry_.pointStep));
  auto* combo = new CQdComboBoxTypedField<uint16_t>(IDC_QUANTITY, &entry_.quantity);
  const uint16_t offered = GetDocumentShell().GetAppFlag(kShow60FFlag) ? 11 : 8;
  for (uint16_t b = 0; b < offered; ++b) combo->AddItem(CStr(static_cast<unsigned>(23088 + 2 * b)), b, false);
  auto* quantityField = static_cast<CQdComboBoxTypedField<uint16_t>*>(AddField(combo));
  // The time axis keeps its values in seconds.
  entry_.xAxisOptions.SetMinimumWithFormat(&TimeSecondsFmt(), entry_.xAxisOptions.GetMinimum());
  entry_.xAxisOptions.SetMaximumWithFormat(&TimeSecondsFmt(), entry_.xAxisOptions.GetMaximum());
  CGraphAxisSubEditor::Create(this, entry_.xAxisOptions, IDC_X_AXIS, false);
  CGraphAxisSubEditor::Create(this, entry_.yAxisOptions, IDC_Y_AXIS, false);
  AddShortCheckField(reinterpret_cast<short&>(entry_.drawLines), IDC_LINES);
  AddShortCheckField(reinterpret_cast<short&>(entry_.drawSymbols), IDC_SYMBOLS);
  AddShortCheckField(reinterpret_cast<short&>(entry_.showTable), IDC_TABLE);
  AddShortCheckField(reinterpret_cast<short&>(entry_.showGraph), IDC_GRAPH);
  // A damaged record may hold a choice the two buttons do not offer.
  if (entry_.overlay > CEquilReportData::kOverlayOne) entry_.overlay = CEquilReportData::kOverlayNone;
  AddField(new CQdRadioField(IDC_OVERLAY_NONE, IDC_OVERLAY_ONE, MakeFieldData(&entry_.overlay)));
  InitFields();
  ApplyQuantityRule(entry_.quantity);
  SetTitle(entry_.GetDisplayName());
  owner_.UpdateFields();
  UpdateFields();
  if (quantityField) quantityField->setNotifySelChanged([this] { OnQuantityChosen(); });
  RefreshSampleStatus(true);
}

void CEquilReportEditor::ApplyQuantityRule(uint16_t q) {
  const CFmtNum& fmt = EquilQuantityFmt(q);
  CGraphAxisOptions& y = entry_.yAxisOptions;
  y.SetMinimum(std::max(y.GetMinimum(), fmt.minimum));
  y.SetMinimumWithFormat(&fmt, y.GetMinimum());
  y.SetMaximum(std::min(y.GetMaximum(), fmt.maximum));
  y.SetMaximumWithFormat(&fmt, y.GetMaximum());
  ShowField(IDC_Y_UNIT, fmt.units != NoUnits());
}

void CEquilReportEditor::OnUnitSelectionChange() {
  ApplyQuantityRule(entry_.quantity);
  UpdateFields();
}

void CEquilReportEditor::OnQuantityChosen() {
  ApplyQuantityRule(entry_.quantity);
  SetTitle(entry_.GetDisplayName());
  // The window names the quantity now shown.
  if (frame_) frame_->SetTitle(entry_.GetDisplayName());
  owner_.UpdateFields();
  UpdateFields();
}

void ClampAxisOptionsToFormat(const CFmtNum& fmt, CGraphAxisOptions& options) {
  // SetMinimum and SetMaximum clamp a value that is in range at display
  // precision exactly into its own format; any other value stays as it is.
  options.SetMinimum(std::max(options.GetMinimum(), fmt.minimum));
  options.SetMinimumWithFormat(&fmt, options.GetMinimum());
  options.SetMaximum(std::min(options.GetMaximum(), fmt.maximum));
  options.SetMaximumWithFormat(&fmt, options.GetMaximum());
}

CTrendPlotBaseEditor::CTrendPlotBaseEditor(int templateId, CTrendPlotDataEdit& entry, CQdEditorBase& form)
    : trend_(entry), templateId_(templateId), form_(form) {}

void CTrendPlotBaseEditor::AddTrendFields() {
  CTrendPlotDataEdit& e = trend_;
  // The interactive editor draws with the graph's own choices.
  if (templateId_ != kInteractiveTemplate) {
    form_.AddShortCheckField(reinterpret_cast<short&>(e.drawLines), IDC_LINES);
    form_.AddShortCheckField(reinterpret_cast<short&>(e.drawSymbols), IDC_SYMBOLS);
  }
  auto* x = new CQdComboBoxTypedField<uint16_t>(IDC_X, &e.xAxis);
  for (uint16_t v = 0; v <= NTrendPlot::kRunTemperature; ++v) x->AddItem(TrendXAxisTitle(v), v, false);
  const uint16_t lastY = GetDocumentShell().GetAppFlag(kShow60FFlag) ? NTrendPlot::kLastResultAxis : 8;
  auto* y = new CQdComboBoxTypedField<uint16_t>(IDC_Y, &e.yAxis);
  auto* overlay = new CQdComboBoxTypedField<uint16_t>(IDC_OVERLAY, &e.overlayAxis);
  for (uint16_t v = 0; v <= lastY; ++v) {
    y->AddItem(TrendYAxisTitle(v), v, false);
    overlay->AddItem(TrendYAxisTitle(v), v, false);
  }
  overlay->AddItem(TrendYAxisTitle(NTrendPlot::kOverlaySameY), NTrendPlot::kOverlaySameY, false);
  overlay->AddItem(TrendYAxisTitle(NTrendPlot::kOverlaySameY + 1), NTrendPlot::kOverlaySameY + 1, false);
  xField_ = form_.AddField(x);
  yField_ = form_.AddField(y);
  overlayField_ = form_.AddField(overlay);
  boxes_.push_back(form_.AddShortCheckField(reinterpret_cast<short&>(e.showMeanLine), IDC_MEAN));
  CQdCheckField* target = form_.AddShortCheckField(reinterpret_cast<short&>(e.showTargetLine), IDC_TARGET_ON);
  CQdField* targetValue =
      form_.AddField(new CTrendNumericEditField(IDC_TARGET, e.targetValue, 0, IDC_TARGET_UNIT, &e.showTargetLine));
  CQdCheckField* sigma = form_.AddShortCheckField(reinterpret_cast<short&>(e.showSigmaLines), IDC_SIGMA_ON);
  CQdField* sigmaValue =
      form_.AddField(new CTrendNumericEditField(IDC_SIGMA, e.sigmaCount, IDC_SIGMA_LABEL, 0, &e.showSigmaLines));
  CQdCheckField* limits = form_.AddShortCheckField(reinterpret_cast<short&>(e.showLimitLines), IDC_LIMITS_ON);
  CQdField* lower = form_.AddField(
      new CTrendNumericEditField(IDC_LOWER, e.lowerLimitValue, IDC_LOWER_LABEL, IDC_LOWER_UNIT, &e.showLimitLines));
  CQdField* upper = form_.AddField(
      new CTrendNumericEditField(IDC_UPPER, e.upperLimitValue, IDC_UPPER_LABEL, IDC_UPPER_UNIT, &e.showLimitLines));
  if (target && targetValue) target->EnableWhenChecked(targetValue, false);
  if (sigma && sigmaValue) sigma->EnableWhenChecked(sigmaValue, false);
  if (limits && lower) limits->EnableWhenChecked(lower, false);
  if (limits && upper) limits->EnableWhenChecked(upper, false);
  boxes_.push_back(target);
  boxes_.push_back(sigma);
  boxes_.push_back(limits);
  values_ = {targetValue, sigmaValue, lower, upper};
}

void CTrendPlotBaseEditor::ConnectTrendFields() {
  using Combo = CQdComboBoxTypedField<uint16_t>;
  if (auto* x = dynamic_cast<Combo*>(xField_)) x->setNotifySelChanged([this] { OnTrendAxisChosen(); });
  if (auto* y = dynamic_cast<Combo*>(yField_)) y->setNotifySelChanged([this] { OnTrendAxisChosen(); });
  if (auto* o = dynamic_cast<Combo*>(overlayField_)) o->setNotifySelChanged([this] { MarkTrendModified(); });
  for (CQdCheckField* box : boxes_)
    if (box) box->setNotifyChanged([this] { MarkTrendModified(); });
}

void CTrendPlotBaseEditor::MarkTrendModified() {
  SetTrendModified();
  form_.UpdateFields();
  RefreshTrend();
}

bool CTrendPlotBaseEditor::ApplyTrendFormats(CTrendPlotDataEdit& entry, CQdFieldContainerBase& form, int xUnitId,
                                             std::initializer_list<int> yUnitIds) {
  const uint16_t xChoice = entry.xAxis;
  form.ShowField(xUnitId, xChoice != NTrendPlot::kRunNumber);
  if (xChoice > NTrendPlot::kRunTemperature) return false;
  ClampAxisOptionsToFormat(TrendXFmt(xChoice), entry.xAxisOptions);
  const uint16_t yChoice = entry.yAxis;
  if (yChoice > NTrendPlot::kLastResultAxis) return false;
  const CFmtNum& yFmt = TrendYFmt(yChoice);
  // A specific gravity has no unit.
  const bool units = yChoice != 4 && yChoice != NTrendPlot::kLastResultAxis;
  for (int id : yUnitIds) form.ShowField(id, units);
  ClampAxisOptionsToFormat(yFmt, entry.yAxisOptions);
  for (TFormattedNumeric<double>* v : {&entry.lowerLimitValue, &entry.upperLimitValue, &entry.targetValue}) {
    double value = std::max(v->GetValue(), yFmt.minimum);
    // Only a value within its range at display precision is drawn in; one
    // outside stays as it is and stays an error in its field.
    const CFmtNum& own = v->GetFmt();
    if (own.IsInRange(value)) value = std::clamp(value, own.minimum, own.maximum);
    v->SetValue(value);
  }
  entry.SetRangeFormat(yFmt);
  return true;
}

void CTrendPlotBaseEditor::UpdateFormats() {
  if (!ApplyTrendFormats(trend_, form_, IDC_X_UNIT, {IDC_LOWER_UNIT, IDC_UPPER_UNIT, IDC_TARGET_UNIT})) return;
  form_.UpdateFields();
  RefreshTrend();
}

CStr CTrendPlotBaseEditor::TrendTitle() const {
  return FormatStringId(IDS_TREND_TITLE, {TrendYAxisTitle(trend_.yAxis), TrendXAxisTitle(trend_.xAxis)});
}

CTrendPlotEditor::CTrendPlotEditor(CQdEditor& owner, CTrendPlotDataEdit& entry, CContainer* frame)
    : CQdEditor(IDD, frame, nullptr, CFileSpec()),
      CTrendPlotBaseEditor(IDD, entry, *this),
      owner_(owner),
      frame_(frame) {
  AddTrendFields();
  CGraphAxisSubEditor::Create(this, trend_.xAxisOptions, IDC_X_AXIS, false);
  CGraphAxisSubEditor::Create(this, trend_.yAxisOptions, IDC_Y_AXIS, false);
  InitFields();
  UpdateTitle();
  UpdateFormats();
  RefreshSampleStatus(true);
  ConnectTrendFields();
}

void CTrendPlotEditor::UpdateTitle() {
  const CStr title = TrendTitle();
  SetTitle(title);
  // The window shows what is plotted once it is open.
  if (frame_ && !frame_->GetPages().empty()) frame_->SetTitle(title);
  owner_.UpdateFields();
}

void OpenPycEntryEditor(CQdEditor& opener, CReportZiri& entry) {
  if (auto* combined = dynamic_cast<CCombinedReportDataEdit*>(&entry)) {
    OpenChild(opener, CCombinedReportEditor::IDD,
              [combined](CContainer* child) -> CQdEditor* { return new CCombinedReportEditor(child, *combined); });
    return;
  }
  if (auto* tabular = dynamic_cast<CTabularReportDataEdit*>(&entry)) {
    const int id = GetDocumentShell().GetAppFlag(kShow60FFlag) ? CTabularReportEditor::IDD_60F : CTabularReportEditor::IDD;
    OpenChild(opener, id,
              [tabular, id](CContainer* child) -> CQdEditor* { return new CTabularReportEditor(id, child, *tabular); });
    return;
  }
  if (auto* summary = dynamic_cast<CSummaryReportDataEdit*>(&entry)) {
    const int id = GetDocumentShell().GetAppFlag(kShow60FFlag) ? CSummaryReportEditor::IDD_60F : CSummaryReportEditor::IDD;
    OpenChild(opener, id,
              [summary, id](CContainer* child) -> CQdEditor* { return new CSummaryReportEditor(id, child, *summary); });
    return;
  }
  if (auto* equil = dynamic_cast<CEquilReportDataEdit*>(&entry)) {
    OpenChild(opener, CEquilReportEditor::IDD, [&opener, equil](CContainer* child) -> CQdEditor* {
      return new CEquilReportEditor(CEquilReportEditor::IDD, opener, *equil, child);
    });
    return;
  }
  if (auto* trend = dynamic_cast<CTrendPlotDataEdit*>(&entry)) {
    OpenChild(opener, CTrendPlotEditor::IDD, [&opener, trend](CContainer* child) -> CQdEditor* {
      auto* page = new CTrendPlotEditor(opener, *trend, child);
      child->SetModified(false);
      return page;
    });
    return;
  }
  if (auto* udr = dynamic_cast<CUDRType*>(&entry)) {
    // Scripts put in here are approved for the sample whose options hold them.
    auto* container = dynamic_cast<CDocumentContainer*>(opener.GetDocumentFrame());
    const CFileSpec file = container && container->GetRecord() ? container->GetRecord()->GetFileSpec() : CFileSpec();
    OpenChild(opener, kUserReportTemplate, [udr, file](CContainer* child) -> CQdEditor* {
      auto* page = new CUDREditor(kUserReportTemplate, udr->GetState(), nullptr, static_cast<CReportZiri*>(udr), file,
                                  child);
      page->SetTitle(udr->GetDisplayName());
      return page;
    });
    return;
  }
  // Said, not silently ignored: this entry's options are set in its file only.
  LogMessageBox(FormatStringId(IDS_NO_EDITOR, {entry.GetDisplayName()}), nullptr, 2);
}

}  // namespace NPyc

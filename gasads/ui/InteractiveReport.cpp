#include "gasads/ui/InteractiveReport.h"

#include <algorithm>
#include <limits>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "gasads/GAD.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

constexpr int kXAxis = 1, kYAxis = 2;
constexpr int kHandledWithoutAction = 0x10000;

double AbsToDisplay(double mmHg) { return PressureAbsFmt().units.ToDisplay(mmHg); }
double AbsFromDisplay(double shown) { return PressureAbsFmt().units.FromDisplay(shown); }

plat::MenuItemInfo Item(int id, unsigned text, bool checked = false) {
  plat::MenuItemInfo m;
  m.id = id;
  m.text = CStr(text).Std();
  m.checked = checked;
  return m;
}

plat::MenuItemInfo Separator() {
  plat::MenuItemInfo m;
  m.isSeparator = true;
  return m;
}

}  // namespace

bool CInteractiveReport::IsPoreSizeId(uint16_t id) {
  switch (id) {
    case 106: case 107: case 108: case 118: case 120: case 121: case 125: return true;
    default: return false;
  }
}

CInteractiveReport::CInteractiveReport(plat::Window* host, plat::Size templateExtent, CReportType* report,
                                       CReportType* isotherm, std::shared_ptr<GADList> data,
                                       ISettingsAccess* settings, SHooks hooks)
    : CInteractive(host, templateExtent), host_(host), report_(report), isotherm_(isotherm), data_(std::move(data)),
      hooks_(std::move(hooks)) {
  if (!data_) data_ = std::make_shared<GADList>();
  isoGraph_ = std::make_shared<CReportGraphData>();
  isoWin_ = std::make_shared<CReportGraphRangeWin>();
  size_ = std::make_unique<CInteractiveSize>(settings, CStr(u"PhysiReportSize"), kDefaultWidth, kDefaultHeight);
  SetBeingEdited(true);
  const uint16_t id = ListId();
  desorption_ = id == 107 || id == 121;
  absolute_ = id == 104 || (id == 124 && hooks_.adsorptiveAbsolute && hooks_.adsorptiveAbsolute());
  dualModel_ = id == 125;
  if (report_ && data_->size() == 1) report_->SetAllDataSets(false);
  if (report_ && !(IsPoreSizeReport() && hooks_.hasImported && hooks_.hasImported())) report_->SetShowImportedData(false);
}

CInteractiveReport::~CInteractiveReport() {
  SetBeingEdited(false);
  // The size is written (when it changed) as the size object goes.
  size_.reset();
}

GAD* CInteractiveReport::GetFirstDataSet() const {
  return data_->empty() ? nullptr : dynamic_cast<GAD*>(data_->front().get());
}

CReportOptionsBase* CInteractiveReport::FirstOptions() const {
  return data_->empty() || !data_->front() ? nullptr : data_->front()->GetReportOptions();
}

void CInteractiveReport::SetBeingEdited(bool on) {
  if (report_) report_->SetBeingEdited(on);
  if (isotherm_) isotherm_->SetBeingEdited(on);
}

void CInteractiveReport::GetDisplayedRange(double& low, double& high) const {
  low = report_ ? report_->GetPressureRange().GetLower() : 0;
  high = report_ ? report_->GetPressureRange().GetUpper() : 1;
  if (absolute_) low = AbsToDisplay(low), high = AbsToDisplay(high);
}

void CInteractiveReport::FillIsothermGraph() {
  isoGraph_->ClearCurves();
  if (!isoGraph_->HasAxis(kXAxis)) {
    // The isotherm report's own axis titles.
    isoGraph_->AddAxis(0, kXAxis, CStr(absolute_ ? 8121u : 5500u));
    isoGraph_->AddAxis(2, kYAxis, CStr(5503u));
  }
  // The pressures arrive in the unit shown (the range handles work in it);
  // the quantities stay stored and the axis shows them in the user's unit.
  // Both titles name their unit, also after the user chose another.
  if (CReportGraphAxis* x = isoGraph_->GetAxis(kXAxis)) {
    const CStr unit = absolute_ ? PressureAbsFmt().units.GetLabel() : UT_RelativePressure().GetLabel();
    x->SetTitle(CFormattedText(CStr(absolute_ ? 8121u : 5500u) + CStr(u" (") + unit + CStr(u")")));
  }
  if (CReportGraphAxis* y = isoGraph_->GetAxis(kYAxis)) {
    y->SetTitle(CFormattedText(CStr(5503u)));
    y->SetUnits(UT_GasAmountAdsorbed());
  }
  auto column = [](const std::vector<double>& v) {
    auto c = CDataSetColumn::Create();
    c->SetNumbers(v);
    return c;
  };
  auto addBranch = [&](const GAD& gad, const CStr& title) {
    std::vector<double> xs, ys;
    const CPressureTable& rows = gad.MainIsotherm();
    const uint16_t count = desorption_ ? gad.desorptionCount : gad.adsorptionCount;
    const uint16_t start = gad.GetBranchStart(!desorption_);
    for (uint16_t i = 0; i < count && start + i < rows.GetCount(); ++i) {
      const CPressureData& r = rows.GetRow(static_cast<uint16_t>(start + i));
      xs.push_back(absolute_ ? AbsToDisplay(r.Value(3)) : r.Value(1));
      ys.push_back(r.Value(4));
    }
    isoGraph_->AddCurveWithData(title, column(xs), kXAxis, column(ys), kYAxis, nullptr, 0, {});
  };
  // The edited sample comes first: its curve is the one whose used points
  // are marked. With overlays shown, every overlay follows under its file
  // name and description.
  GAD* first = GetFirstDataSet();
  if (first)
    addBranch(*first, CStr(5503u));
  else
    isoGraph_->AddCurveWithData(CStr(5503u), column({}), kXAxis, column({}), kYAxis, nullptr, 0, {});
  const size_t shown = first && report_ ? report_->GetDataSetCount(*data_) : 0;
  for (size_t j = 1; j < shown && j < data_->size(); ++j)
    if (auto* gad = dynamic_cast<GAD*>((*data_)[j].get()))
      addBranch(*gad, FormatTextWith(CStr(u"%s : %s"), gad->GetSampleFileSpec().GetStem().ToWide(),
                                     gad->GetDescription().ToWide()));
  if (IsLogPressureId(ListId())) isoGraph_->GetAxis(kXAxis)->SetScale(false, false, false, 1e-10, 1.0);
  DecorateIsothermGraph(*isoGraph_);
}

void CInteractiveReport::StartEditing(bool live) {
  live_ = live;
  if (isotherm_) isotherm_->DoPlotReport(*data_, isotherm_->GetDataSetCount(*data_));
  FillIsothermGraph();
  double low, high;
  GetDisplayedRange(low, high);
  excluded_.clear();
  if (GAD* gad = GetFirstDataSet()) {
    std::vector<short> flags;
    gad->GetPointExclusions(!desorption_, ListId(), flags);
    excluded_.assign(flags.begin(), flags.end());
  }
  // A restricted user sees the isotherm and its range, and can neither drag
  // the range, toggle a point nor open the graph's menu.
  const bool restricted = g_pFileSubsystem && g_pFileSubsystem->IsRestrictUser();
  isoGraph_->SetFocusable(!restricted);
  isoWin_->EnableRangeDrag(!restricted);
  isoWin_->EnablePointToggle(!restricted);
  if (host_ && host_->Exists() && !isoWin_->Exists())
    isoWin_->CreateItemWindow(isoGraph_.get(), *host_);
  else
    isoWin_->AttachItem(isoGraph_.get());
  isoWin_->SetSelection(low, high, excluded_, this, 0);
  if (!restricted) isoWin_->AddContext(this);
  OnRangeSelected(0, true, low, high, excluded_);
}

plat::Window* CInteractiveReport::GetExtraPaneWindow() { return isoWin_->Exists() ? isoWin_.get() : nullptr; }

void CInteractiveReport::OnRangeAndPointsChanged(int index, bool final, double low, double high,
                                                 const CShortArray& excluded) {
  OnRangeSelected(index, final, low, high, excluded);
}

void CInteractiveReport::OnPointsToggled(int index, const CShortArray& excluded) {
  // A toggled point counts even when the range stayed where it was.
  OnRangeSelected(index, true, isoWin_->GetLow(), isoWin_->GetHigh(), excluded);
}

void CInteractiveReport::OnRangeSelected(int index, bool forced, double low, double high,
                                         const CShortArray& excluded) {
  if (live_ || forced) ApplyRange(low, high, excluded);
  MarkUsedPoints(std::min(low, high), std::max(low, high));
  isoWin_->OnItemUpdate(5);
  isoWin_->InvalidateWindow();
}

void CInteractiveReport::MarkUsedPoints(double low, double high) {
  if (!isoGraph_->GetCurves().empty()) MarkPoints(*isoGraph_->GetCurve(0), low, high, excluded_);
}

void CInteractiveReport::ApplyRange(double low, double high, const CShortArray& excluded) {
  if (report_) ApplyRangeTo(report_->GetPressureRange(), low, high, excluded);
}

void CInteractiveReport::ApplyRangeTo(CPressureRange& range, double low, double high, const CShortArray& excluded) {
  if (absolute_) low = AbsFromDisplay(low), high = AbsFromDisplay(high);
  range.Set(low, high, absolute_ ? 0 : 1);
  excluded_ = excluded;
  if (GAD* gad = GetFirstDataSet()) {
    std::vector<short> flags(excluded.begin(), excluded.end());
    flags.resize(desorption_ ? gad->desorptionCount : gad->adsorptionCount, 0);
    gad->SetPointExclusions(!desorption_, ListId(), flags);
    gad->SyncExclusionsToSample(ListId());
  }
  UpdateViews();
  MarkModified();
}

void CInteractiveReport::ReloadRangeAndExclusions() {
  excluded_.clear();
  if (GAD* gad = GetFirstDataSet()) {
    gad->SyncExclusionsFromSample(ListId());
    std::vector<short> flags;
    gad->GetPointExclusions(!desorption_, ListId(), flags);
    excluded_.assign(flags.begin(), flags.end());
  }
  double low, high;
  GetDisplayedRange(low, high);
  isoWin_->SetSelection(low, high, excluded_, this, 0);
  MarkUsedPoints(std::min(low, high), std::max(low, high));
  Recalculate();
  isoWin_->OnItemUpdate(5);
  isoWin_->InvalidateWindow();
}

void CInteractiveReport::UpdateViews() { Recalculate(); }

void CInteractiveReport::Recalculate() {
  if (report_) report_->DoPlotReport(*data_, report_->GetDataSetCount(*data_));
  Redraw();
}

void CInteractiveReport::Redraw() {
  CInteractive::UpdateViews();
  if (isotherm_) {
    FillIsothermGraph();
    MarkUsedPoints(std::min(isoWin_->GetLow(), isoWin_->GetHigh()), std::max(isoWin_->GetLow(), isoWin_->GetHigh()));
    isoWin_->InvalidateWindow();
  }
}

void CInteractiveReport::OnUnitSelectionChange() {
  double low, high;
  GetDisplayedRange(low, high);
  isoWin_->SetRange(low, high);
  FillIsothermGraph();
  OnUnitsChanged();
}

void CInteractiveReport::MarkModified() {
  if (hooks_.markModified) hooks_.markModified();
}

bool CInteractiveReport::Save() { return hooks_.save ? hooks_.save() : false; }

int CInteractiveReport::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  pos = std::clamp(pos, 0, static_cast<int>(menu.size()));
  auto insert = [&](plat::MenuItemInfo item) { menu.insert(menu.begin() + pos++, std::move(item)); };
  CReportOptionsBase* options = FirstOptions();
  insert(Item(ID_SELECT_REPORT, IDS_SELECT_REPORT, options && options->IsReportSelected(ListId())));
  insert(Item(ID_SHOW_OVERLAYS, IDS_SHOW_OVERLAYS, report_ && report_->GetAllDataSets()));
  insert(Separator());
  insert(Item(ID_EDIT_OPTIONS, IDS_EDIT_OPTIONS));
  insert(Item(ID_OVERLAY_FILES, IDS_OVERLAY_FILES));
  if (IsPoreSizeReport()) {
    insert(Separator());
    insert(Item(ID_PASTE_IMPORTED, IDS_PASTE_IMPORTED));
    insert(Item(ID_EDIT_IMPORTED, IDS_EDIT_IMPORTED));
    insert(Item(ID_SHOW_IMPORTED, IDS_SHOW_IMPORTED, report_ && report_->GetShowImportedData()));
  }
  insert(Separator());
  return pos;
}

bool CInteractiveReport::OnContextCommand(int id, long extra) {
  if (id >= kHandledWithoutAction) return true;
  if (id < ID_SHOW_OVERLAYS || id > ID_EDIT_OPTIONS) return false;
  CReportOptionsBase* options = FirstOptions();
  auto hasOverlayFile = [&] {
    if (!options) return false;
    for (int i = 0; i < OverlayList::kMaxFiles; ++i)
      if (!options->GetOverlayFile(i).IsEmpty()) return true;
    return false;
  };
  const bool poreSize = IsPoreSizeReport();
  switch (id) {
    case ID_SELECT_REPORT:
      if (options) {
        if (options->IsReportSelected(ListId()))
          options->DeselectReport(ListId());
        else
          options->SelectReport(ListId());
        MarkModified();
      }
      break;
    case ID_SHOW_OVERLAYS:
      if (report_) report_->ChooseOverlaysShown(!report_->GetAllDataSets());
      if (hasOverlayFile()) {
        Recalculate();
        Save();
      }
      break;
    case ID_OVERLAY_FILES:
      if (options && hooks_.selectOverlays && hooks_.selectOverlays(*options)) {
        MarkModified();
        if (report_) report_->ChooseOverlaysShown(hasOverlayFile());
        // The files chosen are drawn at once.
        Recalculate();
        Save();
      }
      break;
    case ID_EDIT_OPTIONS:
      if (hooks_.editOptions && hooks_.editOptions()) {
        UpdateViews();
        MarkModified();
        Save();
      }
      break;
    case ID_PASTE_IMPORTED:
      if (poreSize && hooks_.pasteImported && hooks_.pasteImported()) {
        if (report_) report_->SetShowImportedData(hooks_.hasImported && hooks_.hasImported());
        MarkModified();
        Save();
      }
      break;
    case ID_EDIT_IMPORTED:
      if (poreSize && hooks_.editImported && hooks_.editImported()) {
        MarkModified();
        Save();
      }
      break;
    case ID_SHOW_IMPORTED:
      if (!poreSize) break;
      if (report_) report_->SetShowImportedData(!report_->GetShowImportedData());
      if (hooks_.hasImported && hooks_.hasImported()) {
        // The graphs lay the sets over the report or drop them at once.
        Redraw();
        Save();
      }
      break;
  }
  return true;
}

#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

#include <algorithm>
#include <string>

#include "forms/QdFormView.h"
#include "platform/ui/MainFrame.h"
#include "forms/Container.h"
#include "forms/QdEditor.h"
#include "reports/output/ProgramSettingsAccess.h"
#include "core/Log.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/ReductionQuantities.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/output/InteractiveSize.h"
#include "reports/python/ImportedPoreDataSet.h"

namespace {

unsigned RangeKindColumn(uint16_t kind) {
  return kind == kHgRangePoreSize     ? CPorosityInfo::poreDiameter
         : kind == kHgRangeParticleSize ? CPorosityInfo::particleSize
                                        : CPorosityInfo::pressure;
}

plat::MenuItemInfo JaxtilMenuItem(int id, unsigned text, bool checked = false) {
  plat::MenuItemInfo m;
  m.id = id;
  m.text = CStr(text).Std();
  m.checked = checked;
  return m;
}

plat::MenuItemInfo JaxtilMenuSeparator() {
  plat::MenuItemInfo m;
  m.isSeparator = true;
  return m;
}

}  // namespace

ISettingsAccess* HgPoroSizeSettings() { return ProgramSettingsAccess(); }

CJaxtilInteractiveReport::CJaxtilInteractiveReport(CQdEditor* view, int templateId, CJaxtilSample* sample,
                                                   CJaxtilReport* report, int context)
    : CInteractive(view, GetDialogTemplateExtent(templateId)),
      view_(view),
      sample_(sample),
      report_(report),
      context_(context) {
  size_ = std::make_unique<CInteractiveSize>(HgPoroSizeSettings(), CStr(u"HgPoroReportSize"), kDefaultWidth,
                                             kDefaultHeight);
  SetReportBeingEdited(true);
  SetSplitFactors(0.5, 0.5);
  SetMinRightWidth(450);
  RebuildPreparedData();
  CContainer* frame = view ? view->GetDocumentFrame() : nullptr;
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
          if (CContainer* f = view_->GetDocumentFrame(); f && f->Exists()) {
            const plat::Rect r = f->GetFrameRect();
            if (r.Width() > 0 && r.Height() > 0) size_->RecordSize(r.Width(), r.Height());
          }
        });
  }
}

CJaxtilInteractiveReport::~CJaxtilInteractiveReport() {
  SetReportBeingEdited(false);
  if (CContainer* frame = view_ ? view_->GetDocumentFrame() : nullptr) frame->SetSizeCallbacks({}, {});
  reportData_.reset();
  sampleData_.reset();
  size_.reset();
}

void CJaxtilInteractiveReport::SetReportBeingEdited(bool on) {
  if (report_) report_->SetBeingEdited(on);
}

bool CJaxtilInteractiveReport::RebuildPreparedData() {
  reportData_.reset();
  sampleData_.reset();
  if (!sample_) return false;
  reportData_ = std::make_unique<CJaxtilPreparedData>(sample_, report_);
  reportData_->Compute(false);
  sampleData_ = std::make_unique<CJaxtilPreparedData>(sample_, nullptr);
  sampleData_->Compute(true);
  return reportData_->GetState() >= CJaxtilPreparedData::kComputed &&
         sampleData_->GetState() >= CJaxtilPreparedData::kComputed;
}

std::pair<double, double> CJaxtilInteractiveReport::GetReportRange() const {
  if (!report_) return {0, 0};
  switch (report_->GetRangeKind()) {
    case kHgRangePoreSize: {
      const auto r = report_->GetPoreSizeRange();
      return {r.first.GetValue(), r.second.GetValue()};
    }
    case kHgRangeParticleSize: {
      const auto r = report_->GetParticleSizeRange();
      return {r.first.GetValue(), r.second.GetValue()};
    }
    default: {
      const auto r = report_->GetPressureRange();
      return {r.first.GetValue(), r.second.GetValue()};
    }
  }
}

void CJaxtilInteractiveReport::SetupPreparedDataGraph(CReportGraphData& graph) {
  graph.Reset();
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  graph.SetUnitsContext(ctx);
  const uint16_t kind = report_ ? report_->GetRangeKind() : 0;
  const unsigned xColumn = RangeKindColumn(kind);
  if (CReportGraphAxis* ax = graph.AddAxisFormatted(0, 1, CFormattedText(CJaxtilPreparedData::GetAxisKindTitle(kind)))) {
    // Pressures and sizes span decades: log axes, sizes reversed.
    ax->SetScale(false, true, true, 0, 0);
    ax->reversed = kind != kHgRangePressure;
    ax->SetUnits(CPorosityInfo::ColumnFormat(xColumn).units);
    ax->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* ay = graph.AddAxisFormatted(2, 2, CFormattedText(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolume, true)))) {
    ay->SetScale(true, false, true, 0, 0);
    ay->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::cumVolume).units);
    ay->SetUnitsContext(ctx);
  }
  if (CReportGraphAxis* a3 = graph.AddAxisFormatted(3, 3, CFormattedText(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::incVolume, true)))) {
    a3->SetScale(true, true, true, 0, 0);
    a3->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::incVolume).units);
    a3->SetUnitsContext(ctx);
  }
}

void CJaxtilInteractiveReport::FillPreparedDataGraph(CReportGraphData& graph) {
  FillPreparedDataGraph(graph, CPorosityInfo::cumVolume);
}

void CJaxtilInteractiveReport::FillPreparedDataGraph(CReportGraphData& graph, unsigned intrusionColumn) {
  if (reportData_ && reportData_->m_rangeKind == kHgRangeParticleSize && !reportData_->IsRangeValid())
    ShowTable(CStr(static_cast<unsigned>(IDS_RANGE_TITLE)), CStr(static_cast<unsigned>(IDS_NO_PARTICLE_RANGE)),
              kRangePane);
  else
    HideTable(kRangePane);
  graph.ClearCurves();
  if (!sampleData_) return;
  const unsigned xColumn = RangeKindColumn(report_ ? report_->GetRangeKind() : 0);
  const std::pair<double, double> range = GetReportRange();
  const CUnitsContext::Ptr ctx = GetHgPoroUnitsContext();
  for (unsigned s = 0; s < sampleData_->GetSegmentCount(); ++s) {
    const bool intrusion = s % 2 == 0;
    const uint16_t r = static_cast<uint16_t>(s / 2 + 1);
    const uint16_t type = intrusion ? intrusionCurves : extrusionCurves;
    const CStr suffix = CStr(u" ") + CStr(static_cast<unsigned>(IDS_RUN)) + CStr(u" ") + CStr::FromUtf8(std::to_string(r));
    auto fill = [&](CReportGraphCurve* c, unsigned yColumn) {
      std::vector<double> x, y;
      if ((type == 1 && s <= 1) || type == 2) sampleData_->GetCurve(x, xColumn, y, yColumn, s);
      if (x.size() != y.size()) x.clear();
      c->SetXYValues(x.data(), y.data(), x.size());
    };
    if (CReportGraphCurve* a = graph.AddCurve(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolume, intrusion) + suffix, 1, 2, 0)) {
      a->SetUnitsContext(ctx);
      a->ApplySeriesStyle(3, intrusion ? 0 : 1, static_cast<uint16_t>(r - 1));
      a->SetSymbol(4, false);
      fill(a, intrusion ? intrusionColumn : CPorosityInfo::cumVolume);
      MarkPointsInRange(*a, std::min(range.first, range.second), std::max(range.first, range.second));
    }
    if (showIncremental)
      if (CReportGraphCurve* b = graph.AddCurve(CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::incVolume, intrusion) + suffix, 1, 3, 0)) {
        b->SetUnitsContext(ctx);
        b->ApplySeriesStyle(1, intrusion ? 0 : 1, static_cast<uint16_t>(r - 1));
        fill(b, CPorosityInfo::incVolume);
      }
  }
}

void CJaxtilInteractiveReport::ApplyGraphRange(int pane, double low, double high) {
  if (pane != kRangePane || !report_) return;
  switch (report_->GetRangeKind()) {
    case kHgRangePressure: report_->SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high)); break;
    case kHgRangePoreSize: report_->SetPoreSizeRange(DHGPoreSize(low), DHGPoreSize(high)); break;
    case kHgRangeParticleSize:
      report_->SetSecondPoreSizeRange(DJaxtilParticleSize(low), DJaxtilParticleSize(high));
      break;
    default: return;
  }
  RebuildPreparedData();
  UpdateViews();
  MarkModified();
}

int CJaxtilInteractiveReport::AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) {
  std::vector<plat::MenuItemInfo> items;
  if (!dynamic_cast<CPorosimetryGraph*>(report_) && report_) {
    items.push_back(JaxtilMenuItem(ID_SELECT_REPORT, IDS_SELECT_REPORT, report_->IsSelected()));
    items.push_back(JaxtilMenuSeparator());
    items.push_back(JaxtilMenuItem(ID_EDIT_OPTIONS, IDS_EDIT_OPTIONS));
    items.push_back(JaxtilMenuSeparator());
  }
  if (SupportsImportedData() && report_) {
    items.push_back(JaxtilMenuItem(ID_PASTE_IMPORTED, IDS_PASTE_IMPORTED));
    items.push_back(JaxtilMenuItem(ID_EDIT_IMPORTED, IDS_EDIT_IMPORTED));
    items.push_back(JaxtilMenuItem(ID_SHOW_IMPORTED, IDS_SHOW_IMPORTED, report_->GetShowOverlays()));
    items.push_back(JaxtilMenuSeparator());
  }
  if (pos < 0 || pos > static_cast<int>(menu.size())) pos = static_cast<int>(menu.size());
  menu.insert(menu.begin() + pos, items.begin(), items.end());
  return static_cast<int>(items.size());
}

bool CJaxtilInteractiveReport::OnContextCommand(int id, long /*extra*/) {
  if (id >= 65536) return true;
  if (!report_ || id < ID_SELECT_REPORT || id > ID_EDIT_OPTIONS || id == ID_SELECT_REPORT + 1) return false;
  switch (id) {
    case ID_SELECT_REPORT:
      report_->SetEnabled(report_->GetEnabled() == 1 ? 0 : 1);
      MarkModified();
      break;
    case ID_EDIT_OPTIONS:
      if (report_->EditOptionsModal(view_, context_)) {
        RebuildPreparedData();
        // The dialog may have set the range: the range graph shows it.
        const std::pair<double, double> range = GetReportRange();
        SetGraphRange(kRangePane, range.first, range.second);
        UpdateViews();
        MarkModified();
        // What the dialog changed is the sample's: its window saves it.
        if (CContainer* frame = view_ ? view_->GetDocumentFrame() : nullptr) frame->Save(0);
      }
      break;
    case ID_PASTE_IMPORTED:
    case ID_EDIT_IMPORTED: {
      CJaxtilReportOptions* options = sample_ ? sample_->GetReportOptions() : nullptr;
      if (!SupportsImportedData() || !options) break;
      CImportedPoreDataSetList sets;
      CStr damaged;
      if (!options->ReadImportedSets(sets, &damaged)) LogMessageBox(damaged, view_, 2);
      const bool changed = id == ID_PASTE_IMPORTED ? sets.PasteFromClipboard(view_) : sets.EditDialog(view_);
      // Options kept as they were stored cannot take new data sets.
      if (changed && options->WriteImportedSets(sets)) {
        UpdateViews();
        MarkModified();
      }
      break;
    }
    case ID_SHOW_IMPORTED: {
      report_->SetShowOverlays(!report_->GetShowOverlays());
      UpdateViews();
      CJaxtilReportOptions* options = sample_ ? sample_->GetReportOptions() : nullptr;
      CImportedPoreDataSetList sets;
      if (options && options->ReadImportedSets(sets) && sets.GetCount() > 0)
        if (CContainer* frame = view_ ? view_->GetDocumentFrame() : nullptr) frame->Save(0);
      break;
    }
    default: break;
  }
  return true;
}

void CJaxtilInteractiveReport::MarkModified() {
  if (!view_) return;
  view_->SetModified(true);
  if (CContainer* frame = view_->GetDocumentFrame()) frame->SetModified(true);
}

void CJaxtilInteractiveReport::LayoutPanes() {
  if (!view_ || !view_->Exists()) return;
  const plat::Rect r = view_->GetClientRect();
  if (r.Width() > 0 && r.Height() > 0) LayoutWindows(r.Width(), r.Height());
}

#include "chemi/dynamic/reports/SummaryRpt.h"

#include "chemi/dynamic/reports/CalibrationInUse.h"
#include "chemi/dynamic/reports/ExtrapolatedPeaks.h"
#include "core/StoredFloat.h"

#include <cmath>
#include <limits>
#include <regex>

#include "adsorptive/AdsorptiveQuantities.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/FormatText.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Text(unsigned id) { return CStr(id); }

// A peak value's column: the quantity's display unit, written as a signal
// is edited (nine wide, five decimals, scientific for the very small and
// large).
CFmtNum PeakValueFormat(const CFmtNum& quantity) {
  const SNumFormatSpec spec = ArbitrarySignalFmt().editSpec;
  return CFmtNum(quantity.minimum, quantity.maximum, quantity.defaultValue, spec, spec, quantity.units);
}

}  // namespace

CSummaryRpt::CSummaryRpt(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CSummaryRpt::CSummaryRpt(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CSummaryRpt::Clone(CCoordSubset* owner) const {
  auto* copy = new CSummaryRpt(owner);
  copy->Register();
  return copy;
}

bool CSummaryRpt::IsBreakthrough() const { return GetSubsetOptions().IsOn(kBreakthroughOption); }
bool CSummaryRpt::HasOptionsPage() const { return IsBreakthrough(); }

bool CSummaryRpt::PassesSummaryFilter(const CSelectExperiment& entry) {
  static const std::regex carrier(R"(\b40?\b)", std::regex::ECMAScript);
  // An entry's label starts with its experiment's number ("4: "), after
  // the sample file's stem when it names one ("run 4 : 2: "): neither is a
  // signal, or the fourth experiment, or every experiment of a file named
  // with a 4, would never count.
  static const std::regex number(R"(^(.* : )?\d+: )", std::regex::ECMAScript);
  const std::string label =
      std::regex_replace(entry.GetLabel().ToUtf8(), number, "", std::regex_constants::format_first_only);
  return !std::regex_search(label, carrier);
}

std::vector<size_t> CSummaryRpt::CountedExperiments(const CExperimentList& list) const {
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  const bool unconfirmed = selection.HasOnlyNewSelections();
  std::vector<size_t> counted;
  for (size_t k = 0; k < list.GetCount(); ++k) {
    const CExperiment* e = list.GetAt(k);
    if (!e || !selection.IsExperimentIncluded(k)) continue;
    if (unconfirmed && k < selection.GetCount() && !PassesSummaryFilter(selection.GetAt(k))) continue;
    counted.push_back(k);
  }
  return counted;
}

CReportDataItemBase* CSummaryRpt::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  if (!IsBreakthrough()) return anchor;
  CReportOptionsTable::Ptr table =
      CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetReportName()), 75, 775);
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}

CReportDataItemBase* CSummaryRpt::BuildPage(uint16_t, CFlowChemSample& sample, CReportPageData& page,
                                            CReportDataItemBase* after) {
  CReportOptionsTable heading(&page, CFormattedText(Text(IDS_HEADING)), 75, 775);
  CReportDataItemBase* last = heading.GetItem(after);
  if (!after) last->ClearAnchor();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> list = data ? data->BuildExperimentGroups() : nullptr;
  CExperimentList none(false);
  const CExperimentList& experiments = list ? *list : none;
  return IsBreakthrough() ? BuildBreakthrough(sample, experiments, page, last)
                          : BuildExperiments(sample, experiments, page, last);
}

CReportDataItemBase* CSummaryRpt::BuildBreakthrough(CFlowChemSample& sample, const CExperimentList& list,
                                                    CReportPageData& page, CReportDataItemBase* last) {
  CReportStdTable components(&page, CFormattedText(CStr()), 3, 75, 775);
  last = components.GetItem(last);
  components.SetColumnTitle(0, CFormattedText(Text(IDS_COMP_NAME)));
  components.SetColumnTitle(1, CFormattedText(Text(IDS_COMP_PERCENT)));
  components.SetColumnTitle(2, CFormattedText(Text(IDS_COMP_MZ)));
  components.RightAlignColumn(1);
  components.RightAlignColumn(2);
  components.SetColumnFormat(1, ActiveGasPctConcFmt());
  components.SetColumnFormat(2, MSMZRatioFmt());
  bool any = false;
  if (CChemLibCollectedData* data = sample.GetChemCollectedData())
    for (const NFlowChem::CWelkarGasInfo& gas : data->GetGasInfos())
      for (const NFlowChem::CWelkarComponent& c : gas.components) {
        if (c.name.IsEmpty()) continue;
        any = true;
        components.AddColumnText(0, c.name);
        components.AddColumnText(1, ActiveGasPctConcFmt().Format(c.percentage));
        // A component the mass spectrometer does not see has no ratio.
        if (c.massToCharge < 1)
          components.AddColumnText(2, Text(IDS_COMP_OTHER));
        else
          components.AddColumnText(2, MSMZRatioFmt().Format(c.massToCharge));
      }
  if (!any) {
    components.AddColumnText(0, Text(IDS_NO_COMPONENTS));
    components.AddColumnNumber(1, std::nan(""));
    components.AddColumnNumber(2, std::nan(""));
  }
  const std::vector<size_t> counted = CountedExperiments(list);
  CReportStdTable uptake(&page, CFormattedText(Text(IDS_UPTAKE)), static_cast<uint16_t>(1 + counted.size()), 75, 775);
  last = uptake.GetItem(last);
  uptake.SetColumnTitle(0, CFormattedText(Text(IDS_UPTAKE_PEAK)));
  uptake.RightAlignColumn(0);
  uptake.SetColumnFormat(0, BTIntervalFmt());
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  for (size_t c = 0; c < counted.size(); ++c) {
    const auto col = static_cast<uint16_t>(c + 1);
    uptake.SetColumnTitle(col, CFormattedText(selection.GetAt(counted[c]).GetLabel()));
    uptake.RightAlignColumn(col);
    uptake.SetColumnFormat(col, ChemiSpecificVolumeFmt());
  }
  const CSampleInformationBase* info = sample.GetSampleInfo();
  double m = info ? info->GetSampleMass().GetValue() : 0;
  if (m == 0) m = 1;
  const size_t rows = list.GetCount() > 0 && list.GetAt(0) ? list.GetAt(0)->GetPeakTable().GetCount() : 0;
  for (size_t e = 0; e < rows; ++e) {
    uptake.AddColumnNumber(0, static_cast<double>(e + 1));
    for (size_t c = 0; c < counted.size(); ++c) {
      const NFlowChem::CPeak& p = list.GetAt(counted[c])->GetPeakTable().GetAt(e);
      const double sign = p.GetEndBaseline().GetValue() > p.GetStartBaseline().GetValue() ? 1 : -1;
      uptake.AddColumnNumber(static_cast<uint16_t>(c + 1), sign * p.GetQuantity().GetValue() / m);
    }
  }
  // Each uptake is that gas's own feed integrated over its interval: the
  // flow and the share of the feed it was computed with stand beside it.
  CReportStdTable feed(&page, CFormattedText(Text(IDS_FEED)), 3, 75, 775);
  last = feed.GetItem(last);
  feed.SetColumnTitle(0, CFormattedText(Text(IDS_FEED_GAS)));
  feed.SetColumnTitle(1, CFormattedText(UnitColumnTitle(Text(IDS_FEED_FLOW))));
  feed.SetColumnTitle(2, CFormattedText(Text(IDS_FEED_SHARE)));
  feed.RightAlignColumn(1);
  feed.RightAlignColumn(2);
  feed.SetColumnFormat(1, FlowRateChemLFmt());
  feed.SetColumnFormat(2, ActiveGasPctConcFmt());
  for (size_t c = 0; c < counted.size(); ++c) {
    const CExperiment& e = *list.GetAt(counted[c]);
    const SFeed f = FeedOf(e);
    feed.AddColumnText(0, selection.GetAt(counted[c]).GetLabel());
    feed.AddColumnNumber(1, f.flow);
    feed.AddColumnNumber(2, f.percent);
  }
  return last;
}

CSummaryRpt::SFeed CSummaryRpt::FeedOf(const CExperiment& e) {
  // The mean over the first interval (the whole run without one), where
  // the uptake is taken.
  double from = e.GetStartMinutes(), to = e.GetEndMinutes();
  if (e.GetPeakTable().GetCount() > 0) {
    const NFlowChem::CPeak& p = e.GetPeakTable().GetAt(0);
    from = p.GetStartTime().GetValue();
    to = p.GetStopTime().GetValue();
  }
  constexpr int kSteps = 200;
  std::vector<double> T;
  for (int i = 0; i <= kSteps; ++i) T.push_back(from + (to - from) * i / kSteps);
  std::vector<double> own;
  e.GetActiveGasFlowSeries(own, T, false);
  double gas = 0, total = 0;
  for (size_t i = 0; i < T.size(); ++i) {
    if (i < own.size()) gas += own[i];
    for (uint16_t id : {103, 104, 102, 112, 113, 114}) total += e.GetChannelValueAtTime(id, T[i]);
  }
  SFeed f;
  f.flow = gas / static_cast<double>(T.size());
  f.percent = total > 0 ? gas / total * 100 : 0;
  return f;
}

CReportDataItemBase* CSummaryRpt::BuildExperiments(CFlowChemSample& sample, const CExperimentList& list,
                                                   CReportPageData& page, CReportDataItemBase* last) {
  const CSubsetOptions& options = GetSubsetOptions();
  const bool anyModelOption = options.IsOn(6145) || options.IsOn(6146) || options.IsOn(6147) || options.IsOn(6144);
  const CSampleInformationBase* info = sample.GetSampleInfo();
  const double mass = info ? info->GetSampleMass().GetValue() : 0;
  bool anyRecorded = false;
  for (size_t n = 0; n < list.GetCount(); ++n) {
    CExperiment* e = list.GetAt(n);
    if (!e || e->GetPointCount() == 0) continue;
    anyRecorded = true;
    const uint16_t type = e->GetExperimentType();
    CReportOptionsTable head(&page,
                             CFormattedText(FormatTextWith(Text(IDS_EXPERIMENT), static_cast<int>(n + 1),
                                                           e->GetDescription().ToWide())),
                             30, 775);
    // Without a model's options type 0 is any temperature-programmed run,
    // whichever file it came from.
    head.AddIdRow(IDS_TYPE_ROW, !anyModelOption && type == 0
                                    ? Text(IDS_PULSE_TYPE)
                                    : CStr(static_cast<unsigned>(SExperimentHeading::IDS_TYPE_FIRST + 2u * type)));
    head.AddIdRow(IDS_CAL_ROW, e->GetShownCalibrationName());
    AddCalibrationCurveRows(head, *e);
    // The row keeps its quantity: a flow unit chosen with the report open
    // reaches it.
    AddReportValueRowById(head, IDS_FLOW_ROW, DFlowRateChemL(e->InterpolateChannelAtTime(e->GetStartMinutes())),
                          nullptr);
    head.AddIdRow(IDS_INITIAL_ROW, DTCDSignal(e->GetInitialValue()).Format());
    head.AddBoolRow(IDS_INVERTED_ROW, e->GetInvertSignal() != 0);
    last = head.GetItem(last);
    const uint16_t peaks = e->GetPeakCount();
    if (peaks == 0) {
      CReportTextData* text = page.AddText();
      text->SetText(CFormattedText(Text(IDS_NO_PEAKS)));
      text->SetRect(CRect4{30, 0, 775, 25}, true);
      text->PlaceAfter(last, 12);
      last = text;
      continue;
    }
    const bool shortTable = type == 6 || type == 11;
    const bool invalidCal = NPeakSource::UsesInvalidCalibration(*e);
    const bool volumeMode = invalidCal || NPeakSource::UsesValidCalibration(*e) || type == 14;
    const uint16_t cols = shortTable ? 2 : 4;
    CReportStdTable table(&page, CFormattedText(CStr()), cols, 30, 775);
    last = table.GetItem(last);
    table.SetColumnTitle(0, CFormattedText(Text(IDS_COL_PEAK)));
    const uint16_t lastCol = static_cast<uint16_t>(cols - 1);
    if (!shortTable) {
      table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(Text(IDS_COL_MAX_T))));
      table.SetColumnTitle(2, CFormattedText(volumeMode ? UnitColumnTitle(Text(IDS_COL_VOLUME))
                                                        : Text(IDS_COL_AREA)));
      table.SetColumnFormat(1, MeasuredTempFmt());
      table.SetColumnFormat(2, PeakValueFormat(volumeMode ? SpecificVolumeFmt() : SpecificAreaFmt()));
      table.SetColumnWidth(1, 100);
      table.SetColumnWidth(2, 100);
    }
    table.SetColumnWidth(0, 75);
    table.SetColumnWidth(lastCol, 100);
    table.SetColumnFormat(lastCol, PeakValueFormat(invalidCal                               ? FlowRateChemLFmt()
                                                   : e->GetChannelName() != CStr(u"MASS") ? TCDSignalFmt()
                                                                                           : ArbitrarySignalFmt()));
    table.SetColumnTitle(lastCol, CFormattedText(invalidCal ? UnitColumnTitle(Text(IDS_COL_FLOW))
                                                            : Text(shortTable ? IDS_COL_SIGNAL2 : IDS_COL_SIGNAL1)));
    for (uint16_t c = 0; c < cols; ++c) table.RightAlignColumn(c);
    const double s = e->GetInvertSignal() != 0 ? -1 : 1;
    // Numbers, not their texts, so that a spreadsheet gets values; the
    // columns' formats render the areas, quantities and signals in the
    // user's units with five decimals. Recorded values go as the decimals
    // they were recorded as.
    for (uint16_t i = 0; i < peaks; ++i) {
      table.AddColumnText(0, FormatTextWith(CStr(u"%u"), static_cast<unsigned>(i + 1)));
      if (!shortTable) {
        table.AddColumnNumber(1, AsRecordedDecimal(e->GetPeakMaxTemperature(i).GetValue()));
        // A peak the calibration gives a negative amount has none to show
        // (an empty cell).
        if (volumeMode && e->CalibrationGivesNegativeAmount(i))
          table.AddColumnNumber(2, std::numeric_limits<double>::quiet_NaN());
        else
          table.AddColumnNumber(2, volumeMode ? (mass != 0 ? e->GetPeakVolume(i).GetValue() / mass : 0)
                                              : std::fabs(e->GetPeakAreaValue(i).GetValue()));
      }
      double v = 0;
      if (invalidCal) v = std::fabs(e->GetPeakFlowQuantity(i).GetValue());
      else v = s * (shortTable ? e->GetPeakSignal2(i).GetValue() : e->GetPeakHeightAboveBaseline(i).GetValue());
      table.AddColumnNumber(lastCol, AsRecordedDecimal(v));
    }
    // Quantities the calibration's curve gives beyond its points are said
    // to be extrapolated.
    if (volumeMode && !invalidCal) {
      for (const CStr& note : {NegativeAmountPeaksNote(*e), ExtrapolatedPeaksNote(*e, FindExtrapolatedPeaks(*e))}) {
        if (note.IsEmpty()) continue;
        CReportTextData* text = page.AddText();
        text->SetText(CFormattedText(note));
        text->SetRect(CRect4{30, 0, 775, 25}, true);
        text->PlaceAfter(last, 12);
        last = text;
      }
    }
    const size_t events = e->CountInjectionEvents();
    if (events == 0) continue;
    CReportStdTable inj(&page, CFormattedText(CStr()), 3, 30, 775);
    last = inj.GetItem(last);
    inj.SetColumnTitle(0, CFormattedText(Text(IDS_INJ_NUMBER)));
    inj.SetColumnTitle(1, CFormattedText(Text(IDS_INJ_KIND)));
    inj.SetColumnTitle(2, CFormattedText(UnitColumnTitle(Text(IDS_INJ_VOLUME))));
    inj.SetColumnFormat(2, PhysicalVolumeFmt());
    inj.SetColumnWidth(0, 75);
    inj.SetColumnWidth(1, 100);
    inj.SetColumnWidth(2, 100);
    for (uint16_t c = 0; c < 3; ++c) inj.RightAlignColumn(c);
    const std::vector<uint32_t> kinds = e->GetInjectionValues3(false);
    const std::vector<double> volumes = e->GetInjectionVolumes(false);
    for (size_t m = 0; m < events; ++m) {
      inj.AddColumnText(0, FormatTextWith(CStr(u"%u"), static_cast<unsigned>(m + 1)));
      const uint32_t kind = m < kinds.size() ? kinds[m] : kinds.size() == 1 ? kinds[0] : 0;
      // A kind-1 injection is a dose of the volume entered for it: the
      // calibration dose of a loop calibration, a pulse of any other run.
      const unsigned dosed = type == 8 ? IDS_INJ_CALIBRATION : IDS_INJ_PULSE;
      inj.AddColumnText(1, Text(kind == 1 ? dosed : kind == 2 ? IDS_INJ_LOOP : IDS_INJ_OTHER));
      const double volume = m < volumes.size() ? volumes[m] : volumes.size() == 1 ? volumes[0]
                                                                                : DPhysicalInjectionVol().GetValue();
      inj.AddColumnNumber(2, AsRecordedDecimal(volume));
    }
  }
  if (!anyRecorded) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(Text(IDS_NO_RECORDED)));
    text->SetRect(CRect4{30, 0, 775, 25}, true);
    text->PlaceAfter(last, 12);
    last = text;
  }
  return last;
}

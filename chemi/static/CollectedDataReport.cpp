// The report tables of the collected data: collection parameters, the
// points of each analysis, the event log and the leak tests, and the log
// report's combined table.
#include <cmath>
#include <limits>

#include "chemi/static/CAD.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/CollectedData.h"
#include "chemi/dynamic/program/StepQuantities.h"
#include "chemi/static/StatChemQuantities.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "documents/SampleBase.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

enum : unsigned {
  IDS_MINUTES_UNIT = 10065, IDS_LEAK_ROW = 13157, IDS_LEAK_TITLE = 13288, IDS_LEAK_TIME = 13289,
  IDS_LEAK_RATE = 13290, IDS_OUTGAS_RATE = 13291, IDS_LEAK_RESULT = 13292, IDS_LOG_TITLE = 13293,
  IDS_LOG_STEP = 13294, IDS_LOG_EVENT = 13295, IDS_LOG_TIME = 13296, IDS_LOG_DETAIL = 13297,
  IDS_LOG_SET_TEMPERATURE = 13298, IDS_TEMPERATURE = 13299, IDS_LOG_COUNT = 13300, IDS_PRESSURE = 13301,
  IDS_STARTED = 13302, IDS_ENDED = 13303, IDS_MODE = 13304, IDS_ORIGIN = 13305, IDS_COLD_MEASURED = 13306,
  IDS_WARM_MEASURED = 13307, IDS_COLD = 13308, IDS_WARM = 13309, IDS_ANALYSIS_TEMPERATURE = 13310,
  IDS_POINTS_TITLE = 13311, IDS_FLAGS = 13312, IDS_POINT_PRESSURE = 13313, IDS_VOLUME_ADSORBED = 13314,
  IDS_MEASUREMENTS = 13328, IDS_QUANTITY_DOSED = 13329, IDS_FIRST = 13368, IDS_REPEAT = 13369,
  IDS_NUMBER = 13404, IDS_OUTGAS = 13446,
};

// The title of a column whose format shows the quantity's unit.
CFormattedText ChemStatUnitTitle(unsigned id, const TFormattedNumeric<double>&) {
  return CFormattedText(UnitColumnTitle(CStr(id)));
}

CStr ChemStatNumber(int64_t v) { return FormatTextWith(CStr(u"%d"), static_cast<int>(v)); }

// A value with its unit, as the log report writes it.
CStr ChemStatValueWithUnit(const TFormattedNumeric<double>& q) {
  return q.Format() + CStr(u" ") + q.GetUnits().GetLabel();
}

bool ChemStatBlankRow(const CPressureData& row) {
  for (int c = 0; c < 5; ++c)
    if (row.Value(c) != 0) return false;
  return true;
}

}  // namespace

CStr CollectedData::HoursMinutes(uint16_t minutes) {
  return FormatTextWith(CStr(u"%d:%02d"), minutes / 60, minutes % 60);
}

CReportDataItemBase* CollectedData::AddReportTable(CReportPageData& page, const STableOptions* given,
                                                   CReportDataItemBase* after) const {
  const STableOptions options = given ? *given : STableOptions();
  CReportDataItemBase* last = after;
  if (options.showParameters) {
    auto table = CReportOptionsTable::CreateWithLabels(options.showTitles, &page, CFormattedText(CStr()), 75, 775);
    last = table->GetItem(last);
    table->AddIdRow(IDS_STARTED, GetStartTimeText());
    table->AddIdRow(IDS_ENDED, GetEndTimeText());
    table->AddIdRow(IDS_MODE, ChemStatNumber(GetMode()));
    table->AddIdRow(IDS_ORIGIN, GetOrigin());
    table->AddIdRow(IDS_NUMBER, ChemStatNumber(static_cast<int64_t>(GetFlagWord()) + 1));
    if (conditions_.temperature)
      AddReportValueRowById(*table, IDS_ANALYSIS_TEMPERATURE, conditions_.temperature->GetTemperature(), nullptr);
    const bool warm = IsOptionOn(kOptWarmFreeSpace);
    const CStr minutes(static_cast<unsigned>(IDS_MINUTES_UNIT));
    if (freeSpace_.GetMethod() == CChemStatCollFreespace::kMeasured) {
      AddReportValueRowById(*table, IDS_COLD_MEASURED, freeSpace_.GetColdFreeSpace(), nullptr);
      table->AddIdRow(IDS_MEASUREMENTS, ChemStatNumber(freeSpace_.GetColdCount()) + CStr(u" ") + minutes);
      if (warm) {
        AddReportValueRowById(*table, IDS_WARM_MEASURED, freeSpace_.GetWarmFreeSpace(), nullptr);
        table->AddIdRow(IDS_MEASUREMENTS, ChemStatNumber(freeSpace_.GetWarmCount()) + CStr(u" ") + minutes);
      }
    } else {
      AddReportValueRowById(*table, IDS_COLD, freeSpace_.GetColdFreeSpace(), nullptr);
      if (warm) AddReportValueRowById(*table, IDS_WARM, freeSpace_.GetWarmFreeSpace(), nullptr);
    }
  }
  // The points as the reports see them: the data set's tables, duplicates
  // removed and reduced.
  auto* sample = dynamic_cast<const CSampleBase*>(GetParent());
  const CChemStatReportOptions* reportOptions =
      sample ? dynamic_cast<const CChemStatReportOptions*>(sample->FindChild(CChemStatReportOptions::kTypeId)) : nullptr;
  CAD set(reportOptions);
  set.InitFromCollectedData(conditions_.adsorptive, *this);
  if (set.Compute(first_, repeat_, *this) == 3) return last;
  const bool dosed = options.showQuantityDosed;
  const bool adsorbed = options.showVolumeAdsorbed;
  const bool flags = dosed && !(sample && sample->GetStatus() == 4);
  bool repeatHolds = false;
  const CChemStatPressureTable& repeat = set.GetTable(CAD::kRepeat);
  for (uint16_t i = 0; i < repeat.GetCount(); ++i)
    if (repeat.GetRow(i).Value(4) != 0) repeatHolds = true;
  for (int analysis = 0; analysis < (repeatHolds ? 2 : 1); ++analysis) {
    const CChemStatPressureTable& points = set.GetTable(analysis == 0 ? CAD::kFirst : CAD::kRepeat);
    const CStr name(static_cast<unsigned>(analysis == 0 ? IDS_FIRST : IDS_REPEAT));
    const CStr title = FormatTextWith(CStr(u"%s: %s"), CStr(static_cast<unsigned>(IDS_POINTS_TITLE)).ToWide(),
                                      name.ToWide());
    const uint16_t columns = static_cast<uint16_t>(2 + (dosed ? 1 : 0) + (adsorbed ? 1 : 0) + (flags ? 1 : 0));
    auto table = CReportStdTable::CreateTitled(options.showTitles, &page, CFormattedText(title), columns, 75, 775);
    last = table->GetItem(last);
    uint16_t c = 0;
    const uint16_t pressureColumn = c++;
    const uint16_t dosedColumn = dosed ? c++ : 0;
    const uint16_t adsorbedColumn = adsorbed ? c++ : 0;
    const uint16_t temperatureColumn = c++;
    const uint16_t flagColumn = flags ? c++ : 0;
    table->SetColumnTitle(pressureColumn, ChemStatUnitTitle(IDS_POINT_PRESSURE, DPressureAbs()));
    table->SetColumnFormat(pressureColumn, DPressureAbs().GetFmt());
    if (dosed) {
      table->SetColumnTitle(dosedColumn, ChemStatUnitTitle(IDS_QUANTITY_DOSED, DQuantityDosed()));
      table->SetColumnFormat(dosedColumn, DQuantityDosed().GetFmt());
    }
    if (adsorbed) {
      table->SetColumnTitle(adsorbedColumn, ChemStatUnitTitle(IDS_VOLUME_ADSORBED, DVolumeAds()));
      table->SetColumnFormat(adsorbedColumn, DVolumeAds().GetFmt());
    }
    table->SetColumnTitle(temperatureColumn, ChemStatUnitTitle(IDS_TEMPERATURE, DBathTemp()));
    table->SetColumnFormat(temperatureColumn, DBathTemp().GetFmt());
    if (flags) table->SetColumnTitle(flagColumn, CFormattedText(CStr(static_cast<unsigned>(IDS_FLAGS))));
    for (uint16_t i = 0; i < columns; ++i) {
      table->RightAlignColumn(i);
      table->SetColumnWidth(i, flags && i == flagColumn ? 40 : 87);
    }
    for (uint16_t i = 0; i < points.GetCount(); ++i) {
      const CPressureData& row = points.GetRow(i);
      if (ChemStatBlankRow(row)) continue;
      table->AddColumnNumber(pressureColumn, row.Value(3));
      if (dosed) table->AddColumnNumber(dosedColumn, row.Value(2));
      if (adsorbed) table->AddColumnNumber(adsorbedColumn, row.Value(4));
      const double kelvin = points.GetFirstTemperature(i);
      table->AddColumnNumber(temperatureColumn, kelvin != 0 ? kelvin : analysisTemperature_ + kKelvinOffset);
      if (flags) table->AddColumnText(flagColumn, ChemStatNumber(row.GetFlags()));
    }
  }
  return AddLogTables(page, last, options.showTitles);
}

CReportDataItemBase* CollectedData::AddLogTables(CReportPageData& page, CReportDataItemBase* after,
                                                 bool showTitles) const {
  CReportDataItemBase* last = after;
  if (log_.GetCount() > 0) {
    const bool setTemperature = IsOptionOn(kOptLogFirstTemperature);
    const uint16_t columns = setTemperature ? 8 : 7;
    auto table = CReportStdTable::CreateTitled(showTitles, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_LOG_TITLE))),
                                               columns, 75, 775);
    last = table->GetItem(last);
    uint16_t c = 0;
    const uint16_t step = c++, event = c++, time = c++, detail = c++;
    const uint16_t first = setTemperature ? c++ : 0;
    const uint16_t second = c++, count = c++, pressure = c++;
    table->SetColumnTitle(step, CFormattedText(CStr(static_cast<unsigned>(IDS_LOG_STEP))));
    table->SetColumnTitle(event, CFormattedText(CStr(static_cast<unsigned>(IDS_LOG_EVENT))));
    table->SetColumnTitle(time, CFormattedText(CStr(static_cast<unsigned>(IDS_LOG_TIME))));
    table->SetColumnTitle(detail, CFormattedText(CStr(static_cast<unsigned>(IDS_LOG_DETAIL))));
    if (setTemperature) {
      table->SetColumnTitle(first, ChemStatUnitTitle(IDS_LOG_SET_TEMPERATURE, DTaskTemperature()));
      table->SetColumnFormat(first, DTaskTemperature().GetFmt());
    }
    table->SetColumnTitle(second, ChemStatUnitTitle(IDS_TEMPERATURE, DTaskTemperature()));
    table->SetColumnFormat(second, DTaskTemperature().GetFmt());
    table->SetColumnTitle(count, CFormattedText(CStr(static_cast<unsigned>(IDS_LOG_COUNT))));
    table->SetColumnTitle(pressure, ChemStatUnitTitle(IDS_PRESSURE, DPressureAbs()));
    table->SetColumnFormat(pressure, DPressureAbs().GetFmt());
    for (uint16_t i = 0; i < columns; ++i) table->CenterColumn(i);
    for (const CExperimentEvent& e : log_.Entries()) {
      table->AddColumnNumber(step, e.firstNumber);
      table->AddColumnText(event, e.firstText);
      table->AddColumnText(time, HoursMinutes(e.minutes));
      table->AddColumnText(detail, e.GetDetailText());
      if (setTemperature) table->AddColumnNumber(first, e.firstTemperature);
      table->AddColumnNumber(second, e.secondTemperature);
      table->AddColumnNumber(count, e.secondNumber);
      table->AddColumnNumber(pressure, e.GetPressure());
    }
  }
  if (leaks_.GetCount() > 0) {
    auto table = CReportStdTable::CreateTitled(showTitles, &page,
                                               CFormattedText(CStr(static_cast<unsigned>(IDS_LEAK_TITLE))), 4, 75, 775);
    last = table->GetItem(last);
    table->SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(IDS_LEAK_TIME))));
    table->SetColumnTitle(1, ChemStatUnitTitle(IDS_LEAK_RATE, DLeakOutgasRate()));
    table->SetColumnTitle(2, ChemStatUnitTitle(IDS_OUTGAS_RATE, DLeakOutgasRate()));
    table->SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_LEAK_RESULT))));
    table->SetColumnFormat(1, DLeakOutgasRate().GetFmt());
    table->SetColumnFormat(2, DLeakOutgasRate().GetFmt());
    for (uint16_t i = 0; i < 4; ++i) table->CenterColumn(i);
    for (const CLeakTestEntry& e : leaks_.Entries()) {
      table->AddColumnText(0, HoursMinutes(e.minutes));
      table->AddColumnNumber(1, e.firstRate);
      table->AddColumnNumber(2, e.GetOutgasRate().GetValue());
      table->AddColumnText(3, e.GetStatusText());
    }
  }
  return last;
}

void CollectedData::WriteLogTable(CReportStdTable& table) const {
  table.ClearColumns();
  for (const CExperimentEvent& e : log_.Entries()) {
    table.AddColumnText(0, HoursMinutes(e.minutes));
    table.AddColumnText(1, FormatTextWith(CStr(u"%s %s"), e.firstText.ToWide(), e.GetDetailText().ToWide()));
    table.AddColumnText(2, ChemStatValueWithUnit(DTaskTemperature(e.secondTemperature)));
    table.AddColumnText(3, e.HasPressure() ? ChemStatValueWithUnit(DPressureAbs(e.GetPressure())) : CStr());
  }
  table.AddBlankRow();
  for (const CLeakTestEntry& e : leaks_.Entries()) {
    table.AddColumnText(0, HoursMinutes(e.minutes));
    table.AddColumnText(1, CStr(static_cast<unsigned>(IDS_LEAK_ROW)));
    table.AddColumnText(2, e.GetStatusText());
    table.AddColumnText(3, CStr(static_cast<unsigned>(IDS_OUTGAS)) + ChemStatValueWithUnit(e.GetOutgasRate()));
  }
}

void CollectedData::FormatLogTableColumns(CReportStdTable& table) {
  const int widths[] = {40, 70, 70, 150};
  for (uint16_t i = 0; i < 4 && i < table.GetColumnCount(); ++i) {
    table.SetColumnTitle(i, CFormattedText(CStr()));
    table.SetColumnWidth(i, widths[i]);
    if (i != 1) table.RightAlignColumn(i);
  }
}

#include "chemi/static/AnalysisOptions.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace NChemStat {

namespace {
template <class Q>
bool GetF64(std::istream& is, Q& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}
}  // namespace

// ---- free space

void CFreeSpaceOptions::Reset() {
  mode = 0;
  value1 = value2 = value3 = value4 = DManualFreespace();
  time = DEvacuationTime(1.0);
}

void CFreeSpaceOptions::CopyValues(const CFreeSpaceOptions& o) {
  if (&o == this) return;
  mode = o.mode;
  value1 = o.value1;
  value2 = o.value2;
  value3 = o.value3;
  value4 = o.value4;
  time = o.time;
}

bool CFreeSpaceOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!zad::ReadLE(is, mode)) return false;
  if (v >= 4) {
    if (!GetF64(is, value1) || !GetF64(is, value2) || !GetF64(is, value3) || !GetF64(is, value4) ||
        !GetF64(is, time))
      return false;
    return is.good();
  }
  if (!GetF64(is, value1) || !GetF64(is, value3)) return false;
  value2 = value4 = DManualFreespace();
  double ignored = 0;
  uint16_t word = 0;
  if (v == 1) {
    if (!zad::ReadLE(is, word) || !zad::ReadLE(is, ignored)) return false;
    time = DEvacuationTime();
  } else if (v == 2) {
    if (!zad::ReadLE(is, ignored) || !zad::ReadLE(is, word) || !zad::ReadLE(is, ignored) ||
        !zad::ReadLE(is, ignored))
      return false;
    time = DEvacuationTime(word / 60.0);
  } else {
    CEvacuationOptions evac(nullptr, CEvacuationOptions::kMinutes);
    if (!ReadNestedRecord(is, evac)) return false;
    // Whole seconds of the stored time, then hours.
    time = DEvacuationTime(static_cast<double>(evac.GetTimeMs() / 1000) / 3600.0);
  }
  return is.good();
}

bool CFreeSpaceOptions::Write(std::ostream& os) {
  zad::WriteLE(os, mode);
  for (double v : {value1.GetValue(), value2.GetValue(), value3.GetValue(), value4.GetValue(), time.GetValue()})
    zad::WriteLE(os, v);
  return os.good();
}

// ---- low pressure

void LowPressure::Reset() {
  firstWord = 10;
  doseAmount = DDoseAmount();
  doseAmount.SetValue(DoseAmountFmt().defaultValue);
  secondWord = 10;
}

bool LowPressure::Read(std::istream& is) {
  double amount = 0;
  if (!zad::ReadLE(is, firstWord) || !zad::ReadLE(is, amount) || !zad::ReadLE(is, secondWord)) return false;
  if (GetStoredVersion() == 1) doseAmount.SetValue(amount);
  else doseAmount = DDoseAmount(amount);
  return is.good();
}

// ---- dosing

void CDosingOptions::Reset() {
  absoluteTolerance = DAbsPressTolerance();
  relativeTolerance = DRelPressTolerance();
  maxVolumeIncrementFlag = 0;
  maxVolumeIncrement = DMaxVolumeInc();
  lowPressureDosing = 0;
  doseIncrement = DDoseIncrement();
  doseDelay = DDoseDelay();
  firstDelay = secondDelay = DEquilibrationDelay();
}

bool CDosingOptions::Read(std::istream& is) {
  if (!GetF64(is, absoluteTolerance) || !GetF64(is, relativeTolerance) || !zad::ReadLE(is, maxVolumeIncrementFlag) ||
      !GetF64(is, maxVolumeIncrement) || !zad::ReadLE(is, lowPressureDosing) || !GetF64(is, doseIncrement) ||
      !GetF64(is, doseDelay) || !GetF64(is, firstDelay) || !GetF64(is, secondDelay))
    return false;
  return is.good();
}

bool CDosingOptions::Write(std::ostream& os) {
  zad::WriteLE(os, absoluteTolerance.GetValue());
  zad::WriteLE(os, relativeTolerance.GetValue());
  zad::WriteLE(os, maxVolumeIncrementFlag);
  zad::WriteLE(os, maxVolumeIncrement.GetValue());
  zad::WriteLE(os, lowPressureDosing);
  zad::WriteLE(os, doseIncrement.GetValue());
  zad::WriteLE(os, doseDelay.GetValue());
  zad::WriteLE(os, firstDelay.GetValue());
  zad::WriteLE(os, secondDelay.GetValue());
  return os.good();
}

void CDosingOptions::SetFromLowPressure(const LowPressure& lp) {
  lowPressureDosing = lp.firstWord;
  doseIncrement.SetValue(lp.doseAmount.GetValue());
  doseDelay = DDoseDelay(static_cast<double>(lp.secondWord));
}

// ---- equilibration

void CEquilibrationOptions::Reset() {
  rows = {};
  rows[0] = SEquilibrationRow{5, 900.0};
  count = 1;
}

bool CEquilibrationOptions::ReadRows(std::istream& is, std::array<SEquilibrationRow, kMaxRows>& out,
                                     uint16_t& n) {
  std::array<SEquilibrationRow, kMaxRows> got{};
  for (SEquilibrationRow& r : got) {
    char padding[6];
    if (!zad::ReadLE(is, r.interval) || !is.read(padding, sizeof padding) || !zad::ReadLE(is, r.targetPressure))
      return false;
  }
  uint16_t c = 0;
  if (!zad::ReadLE(is, c)) return false;
  out = got;
  // Only a damaged record holds more; nothing reaches past the ten rows.
  n = std::min<uint16_t>(c, kMaxRows);
  return true;
}

bool CEquilibrationOptions::Read(std::istream& is) { return ReadRows(is, rows, count) && is.good(); }

bool CEquilibrationOptions::Write(std::ostream& os) {
  static const char padding[6] = {};
  for (const SEquilibrationRow& r : rows) {
    zad::WriteLE(os, r.interval);
    os.write(padding, sizeof padding);
    zad::WriteLE(os, r.targetPressure);
  }
  zad::WriteLE(os, count);
  return os.good();
}

void CEquilibrationOptions::SetTable(size_t n, const SEquilibrationRow* in) {
  if (n == 0 || !in) {
    count = 0;
    return;
  }
  const size_t k = std::min<size_t>(n, kMaxRows);
  std::copy(in, in + k, rows.begin());
  count = static_cast<uint16_t>(k);
}

// ---- termination

bool CTerminationOptions::Read(std::istream& is) {
  return zad::ReadLE(is, backfill) && zad::ReadLE(is, secondFlag) && is.good();
}

bool CTerminationOptions::Write(std::ostream& os) {
  zad::WriteLE(os, backfill);
  zad::WriteLE(os, secondFlag);
  return os.good();
}

// ---- temperature

void CTemperatureOptions::Reset() {
  mode = 0;
  firstTemperature = DTaskTemperature();
  heatingRate = DTaskHeatingRate();
  secondTemperature = DTaskTemperature();
}

bool CTemperatureOptions::Read(std::istream& is) {
  if (!zad::ReadLE(is, mode) || !GetF64(is, firstTemperature) || !GetF64(is, heatingRate) ||
      !GetF64(is, secondTemperature))
    return false;
  if (!GetSubsetOptions().IsOn(kOptSecondTemperature)) mode = 0;
  return is.good();
}

bool CTemperatureOptions::Write(std::ostream& os) {
  zad::WriteLE(os, mode);
  zad::WriteLE(os, firstTemperature.GetValue());
  zad::WriteLE(os, heatingRate.GetValue());
  zad::WriteLE(os, secondTemperature.GetValue());
  return os.good();
}

DTaskTemperature CTemperatureOptions::GetTemperature() const {
  if (mode == 0) return firstTemperature;
  if (mode == 1) return secondTemperature;
  return DTaskTemperature(0);
}

void CTemperatureOptions::SetTemperature(const DTaskTemperature& t) {
  if (mode == 0) firstTemperature = t;
  else if (mode == 1) secondTemperature = t;
}

CReportDataItemBase* CTemperatureOptions::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* after) const {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  if (mode != 0) {
    table->AddIdRow(IDS_MODE, CStr(IDS_MODE_SECOND));
    table->AddIdRow(IDS_TEMPERATURE, secondTemperature.GetTextWithUnit());
  } else {
    table->AddIdRow(IDS_MODE, CStr(IDS_MODE_RAMP));
    table->AddIdRow(IDS_TEMPERATURE, firstTemperature.GetTextWithUnit());
    table->AddIdRow(IDS_HEATING_RATE, heatingRate.GetTextWithUnit());
  }
  return item;
}

namespace {
CReportOptionsTable::Ptr SettingsTable(CReportPageData& page, bool showLabels, unsigned title) {
  return CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(title)), 75, 775);
}
}  // namespace

CReportDataItemBase* CFreeSpaceOptions::AddReportTable(CReportPageData& page, bool showLabels,
                                                       CReportDataItemBase* after) const {
  auto table = SettingsTable(page, showLabels, IDS_TITLE);
  CReportDataItemBase* item = table->GetItem(after);
  const CSubsetOptions& o = GetSubsetOptions();
  if (mode == 1) {
    table->AddIdRow(IDS_MODE, CStr(IDS_MODE_1));
    if (o.IsOn(kOptSecondValues)) table->AddIdRow(IDS_VALUE_4, value4.GetTextWithUnit());
    table->AddIdRow(IDS_VALUE_3, value3.GetTextWithUnit());
  } else {
    table->AddIdRow(IDS_MODE, CStr(IDS_MODE_0));
    if (o.IsOn(kOptTime)) table->AddIdRow(IDS_TIME, time.GetTextWithUnit());
    if (o.IsOn(kOptSecondValues)) table->AddIdRow(IDS_VALUE_2, value2.GetTextWithUnit());
    table->AddIdRow(IDS_VALUE_1, value1.GetTextWithUnit());
  }
  return item;
}

CReportDataItemBase* CDosingOptions::AddReportTable(CReportPageData& page, bool showLabels,
                                                    CReportDataItemBase* after) const {
  auto table = SettingsTable(page, showLabels, IDS_TITLE);
  CReportDataItemBase* item = table->GetItem(after);
  const CSubsetOptions& o = GetSubsetOptions();
  AddReportValueRowById(*table, IDS_ABS_TOLERANCE, absoluteTolerance, nullptr);
  AddReportValueRowById(*table, IDS_REL_TOLERANCE, relativeTolerance, nullptr);
  if (o.IsOn(kOptMaxIncrement)) {
    table->AddBoolRow(IDS_MAX_INCREMENT_ON, maxVolumeIncrementFlag != 0);
    if (maxVolumeIncrementFlag) AddReportValueRowById(*table, IDS_MAX_INCREMENT, maxVolumeIncrement, nullptr);
  }
  if (!o.IsOn(kOptTableDosing)) {
    table->AddBoolRow(IDS_LOW_PRESSURE, lowPressureDosing != 0);
    if (lowPressureDosing) {
      AddReportValueRowById(*table, IDS_DOSE_INCREMENT, doseIncrement, nullptr);
      if (o.IsOn(kOptDoseDelay)) AddReportValueRowById(*table, IDS_DOSE_DELAY, doseDelay, nullptr);
    }
  }
  if (o.IsOn(kOptDelays)) {
    table->AddIdRow(IDS_DELAYS, CStr(u" "));
    AddReportValueRowById(*table, IDS_FIRST_DELAY, firstDelay, nullptr);
    AddReportValueRowById(*table, IDS_SECOND_DELAY, secondDelay, nullptr);
  }
  return item;
}

CReportDataItemBase* CEquilibrationOptions::AddReportTable(CReportPageData& page, bool showTitle,
                                                           CReportDataItemBase* after) const {
  auto table = CReportStdTable::CreateTitled(showTitle, &page, CFormattedText(CStr(IDS_TITLE)), 3, 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  table->SetColumnTitle(0, CFormattedText(CStr()));
  table->SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(IDS_PRESSURE_COLUMN))));
  table->SetColumnTitle(2, CFormattedText(CStr(IDS_INTERVAL_COLUMN)));
  // Numbers, not texts: the spreadsheet and text exports take them as
  // values, the pressures in the user's unit through their own format.
  table->SetColumnFormat(1, PressureAbsFmt());
  for (uint16_t c : {0, 2}) table->GetColumn(c)->SetFixedFormat(0);
  const uint16_t n = std::min<uint16_t>(count, kMaxRows);
  for (uint16_t i = 0; i < n; ++i) {
    table->AddColumnNumber(0, i + 1);
    table->AddColumnNumber(1, rows[i].targetPressure);
    table->AddColumnNumber(2, rows[i].interval);
  }
  return item;
}

CReportDataItemBase* CTerminationOptions::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* after, const CStr& backfillGas) const {
  auto table = SettingsTable(page, showLabels, IDS_TITLE);
  CReportDataItemBase* item = table->GetItem(after);
  table->AddBoolRow(IDS_BACKFILL, backfill != 0);
  if (GetSubsetOptions().IsOn(kOptBackfillGas)) table->AddIdRow(IDS_BACKFILL_GAS, backfillGas);
  table->AddBoolRow(IDS_SECOND_FLAG, secondFlag != 0);
  return item;
}

}  // namespace NChemStat

// The collected-data records of a gas-adsorption sample put together from
// their stored layouts, with the values an object holds: the common header,
// the collected pressure table with its points, the Po and temperature
// record with its series and saturation table, the free space with its tube
// data and pressure-time table. A fixture built here holds no bytes that a
// writer of the program made, so it checks those writers and readers.
#pragma once
#include <string>
#include <vector>

#include "documents/CollectedDataBase.h"
#include "documents/TimeDate.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/PoTable.h"
#include "gasads/PressureTable.h"
#include "gasads/SampleTubeData.h"
#include "reports/framework/ReportListBase.h"
#include "tests/GasAdsRecordBytes.h"

namespace zadtest {

// A date-time record: its nine 16-bit fields.
inline CRecordBytes& TimeBytes(CRecordBytes& b, const CTimeDate& t) {
  for (int f = 0; f < CTimeDate::kFieldCount; ++f) b.U16(static_cast<uint16_t>(t.Get(static_cast<CTimeDate::EField>(f))));
  return b;
}

// The common header of collected data in its current form (marker, header
// version 5), without a version byte of its own.
inline std::string CollectedHeaderBytes(const CollectedDataBase& d) {
  CRecordBytes b;
  b.U8(0xE0).U16(5).U8(d.GetDataCode()).U16(d.GetMode()).U16(d.GetFlagWord());
  b.Str(d.GetDriverName().Std()).Str(d.GetComment().Std()).Str(d.GetOrigin().Std()).Str(d.GetExtraText().Std());
  b.U16(static_cast<uint16_t>(d.GetCount()));
  TimeBytes(b, d.GetStartTime());
  TimeBytes(b, d.GetEndTime());
  const uint64_t value = d.GetValue64();
  b.U32(static_cast<uint32_t>(value)).U32(static_cast<uint32_t>(value >> 32));
  TimeBytes(b, d.GetThirdTime());
  return b.Str(d.GetModelText().Std()).Get();
}

// The points: a pressure table of version 7 whose rows carry the ids of the
// reports that exclude them.
inline std::string PointsBytes(const CPressureTable& t) {
  std::vector<SRowBytes> rows;
  const CReportListBase& list = t.GetReportList();
  for (uint16_t i = 0; i < t.GetCount(); ++i) {
    const CPressureData& r = t.GetRow(i);
    SRowBytes b = Row(r.Value(0), r.Value(1), r.Value(2), r.minutes);
    for (uint16_t k = 0; k < list.GetCount() && k < 31; ++k)
      if (r.TestFlag(k)) b.ids.push_back(list.GetAt(k)->GetReportListId());
    b.selected = r.IsSelected() ? 1 : 0;
    b.start = r.startPressure;
    b.increment = r.pressureIncrement.GetValue();
    b.dose = r.doseIncrement.GetValue();
    b.interval = static_cast<uint16_t>(r.equilibrationInterval.GetValue());
    rows.push_back(b);
  }
  return PressureTableBytes(rows, t.GetPressureMode(), t.IsEntered() ? 1 : 0);
}

// The collected pressure table of version 3: the points, the adsorption
// count, the entered type.
inline std::string CollPressTableBytes(const CGasCollPressTable& t) {
  return CRecordBytes().U8(3).Raw(PointsBytes(t.Points())).U16(t.GetAdsorptionCount()).U16(t.GetEnteredType()).Get();
}

// A Po series: version 1, count, an unused word, the default row (0, 0),
// then pressure and minute per row.
inline std::string PoSeriesBytes(const PoTable& t) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(t.GetCount())).U16(0).F64(0).U16(0);
  for (size_t i = 0; i < t.GetCount(); ++i) b.F64(t.GetRow(i).po).U16(t.GetRow(i).minutes);
  return b.Get();
}

// The Po and temperature record of version 7.
inline std::string PoAndTBytes(const CGasCollPoAndT& p) {
  CRecordBytes b;
  b.U8(7).F64(p.EnteredPo.GetValue()).F64(p.AdjustmentPo.GetValue()).F64(p.BathTemperature.GetValue());
  b.Raw(PoSeriesBytes(p.Series1)).Raw(PoSeriesBytes(p.Series3)).Raw(PoSeriesBytes(p.Series2));
  b.Raw(PoSeriesBytes(p.Series5));
  b.U16(p.PoOption).U16(p.AdjustmentFlag).U16(p.AdjustmentMinute).U16(p.TempOption);
  b.F64(p.AmbientTemperature.GetValue());
  const auto& psat = p.PsatTable.GetElements();
  b.U8(2).U32(static_cast<uint32_t>(psat.size()));
  for (const auto& e : psat) b.F64(e.pressure).F64(e.temperature);
  return b.Raw(PoSeriesBytes(p.Series8)).Get();
}

// The collected free space of version 8 with its tube data (version 5, the
// system data of version 2) and its table of points.
inline std::string FreespaceBytes(const CGasCollFreespace& f) {
  CRecordBytes b;
  b.U8(8).F64(f.enteredCold.GetValue()).F64(f.enteredWarm.GetValue()).F64(f.nonIdealityFactor.GetValue());
  b.F64(f.measuredCold.GetValue()).F64(f.measuredWarm.GetValue());
  const CSampleTubeData& t = f.tubeData;
  b.U8(5).Str(t.Description.Std()).U16(t.StemSize).F64(t.TubeVolume.GetValue());
  b.U16(static_cast<uint16_t>(t.TubeOption1)).U16(static_cast<uint16_t>(t.TubeOption2));
  b.U16(static_cast<uint16_t>(t.HasSystemData));
  b.U8(2).F64(t.SystemData.SystemVolume.GetValue());
  for (size_t i = 0; i < CSampleTubeSystemData::kStemSizes; ++i)
    b.F64(t.SystemData.WarmStemVolume[i].GetValue())
        .F64(t.SystemData.ColdStemVolume[i].GetValue())
        .F64(t.SystemData.WarmExtraVolume[i].GetValue())
        .F64(t.SystemData.ColdExtraVolume[i].GetValue());
  b.U16(t.TubeType).F64(t.WarmFreeSpace.GetValue()).F64(t.ColdFreeSpace.GetValue());
  b.F64(t.NonIdeality.GetValue()).U16(t.SealType);
  b.U8(1).U16(static_cast<uint16_t>(f.table.GetCount())).U16(0).F64(0).F64(760.0).U16(0);
  for (size_t i = 0; i < f.table.GetCount(); ++i)
    b.F64(f.table.GetPoint(i).amount).F64(f.table.GetPoint(i).pressure).U16(f.table.GetPoint(i).minutes);
  for (uint16_t w : {f.method, f.measuredWarmPresent, f.measuredColdPresent, f.wordA, f.wordB,
                     static_cast<uint16_t>(f.useOwnTubeData), f.wordC})
    b.U16(w);
  b.F64(f.correction.GetValue()).F64(f.portVolume.GetValue()).U16(f.nonIdealityMode);
  return b.F64(f.upperStemVolume.GetValue()).Get();
}

}  // namespace zadtest

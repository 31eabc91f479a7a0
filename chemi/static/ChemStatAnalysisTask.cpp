#include "chemi/static/ChemStatAnalysisTask.h"

#include <istream>
#include <limits>

#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/PrepTasks.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"

CChemStatAnalysisTask::CChemStatAnalysisTask(CCoordSubset* owner)
    : CTaskBase(owner), pressureTable(ChemStatReportPrototypes()), evacuation(owner, CEvacuationOptions::kMinutes) {
  Reset();
}

CChemStatAnalysisTask::CChemStatAnalysisTask(const CChemStatAnalysisTask& o, CCoordSubset* owner)
    : CTaskBase(o, owner),
      lowPressure(o.lowPressure),
      pressureTable(o.pressureTable),
      relativeTolerance(o.relativeTolerance),
      absoluteTolerance(o.absoluteTolerance),
      maxVolumeIncrement(o.maxVolumeIncrement),
      rows(o.rows),
      rowCount(o.rowCount),
      flag(o.flag),
      evacuation(o.evacuation, owner) {
  // A clone's free space starts at its defaults and its increment is off.
}

void CChemStatAnalysisTask::Reset() {
  CTaskBase::Reset();
  Gas().SetName(CStr(IDS_ANALYSIS_GAS_NAME));
  Gas().SetMnemonic(CStr(IDS_ANALYSIS_GAS_MNEMONIC));
  lowPressure.Reset();
  pressureTable.Reset();
  maxVolumeIncrementFlag = 0;
  maxVolumeIncrement = DMaxVolumeInc();
  flag = 0;
  relativeTolerance = 5.0;
  absoluteTolerance = 5.0;
  evacuation.Reset();
  rows = {};
  rows[0] = NChemStat::SEquilibrationRow{5, 900.0};
  rowCount = 1;
}

bool CChemStatAnalysisTask::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  CTaskBase::Read(is);
  if (v < 4) {
    uint16_t interval = 5;
    zad::ReadLE(is, interval);
    rows = {};
    rows[0] = NChemStat::SEquilibrationRow{interval, DTargetPressure().GetFmt().maximum};
    rowCount = 1;
  }
  zad::ReadLE(is, relativeTolerance);
  zad::ReadLE(is, absoluteTolerance);
  zad::ReadLE(is, flag);
  if (v < 4) {
    if (!ReadInlineEvacuation(is, v, GetOwner(), evacuation)) return false;
  } else if (!ReadNestedRecord(is, evacuation)) {
    return false;
  }
  maxVolumeIncrementFlag = 0;
  maxVolumeIncrement = DMaxVolumeInc();
  if (v >= 3) {
    double increment = 0;
    zad::ReadLE(is, maxVolumeIncrementFlag);
    if (zad::ReadLE(is, increment)) maxVolumeIncrement = DMaxVolumeInc(increment);
    if (!NChemStat::CEquilibrationOptions::ReadRows(is, rows, rowCount)) return false;
  }
  if (!ReadNestedRecord(is, freeSpace) || !ReadNestedRecord(is, lowPressure) ||
      !ReadNestedRecord(is, pressureTable))
    return false;
  // The old numbering of the reports is moved once: a table stored in its
  // own oldest versions has moved its ids already.
  if (v <= 2 && pressureTable.GetCount() > 0 && pressureTable.GetStoredVersion() > 2)
    pressureTable.OffsetReportIds(kOldReportIdOffset);
  return is.good();
}

CStr CChemStatAnalysisTask::GetName() const { return CachedTaskName(IDS_ANALYSIS_TASK_NAME); }
CStr CChemStatAnalysisTask::GetShortName() const { return CachedTaskName(IDS_ANALYSIS_TASK_SHORT); }

std::unique_ptr<CTaskBase> CChemStatAnalysisTask::Clone(CCoordSubset* owner) const {
  return std::make_unique<CChemStatAnalysisTask>(*this, owner);
}

CStr CChemStatAnalysisTask::Describe() const {
  const CStr off(IDS_DESCR_ANALYSIS_OFF);
  const CStr increment = maxVolumeIncrementFlag
                             ? CStr(FormatFromStringId(IDS_DESCR_ANALYSIS_MAX_INCREMENT) %
                                    maxVolumeIncrement.Format().ToWide())
                             : CStr(FormatFromStringId(IDS_DESCR_ANALYSIS_MAX_INCREMENT) % off.ToWide());
  const CStr low = lowPressure.firstWord
                       ? CStr(FormatFromStringId(IDS_DESCR_ANALYSIS_LOW_PRESSURE) %
                              lowPressure.doseAmount.Format().ToWide())
                       : CStr(FormatFromStringId(IDS_DESCR_ANALYSIS_LOW_PRESSURE) % off.ToWide());
  const CStr flagText = CStr(FormatFromStringId(IDS_DESCR_ANALYSIS_FLAG) %
                             (flag ? CStr(IDS_TASK_ON) : off).ToWide());
  return CStr(FormatFromStringId(IDS_DESCR_ANALYSIS) % Gas().GetName().ToWide() % increment.ToWide() %
              low.ToWide() % flagText.ToWide() % L"");
}

void CChemStatAnalysisTask::ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const {
  c5 = c6 = c7 = std::numeric_limits<double>::quiet_NaN();
  writeC7 = true;
}

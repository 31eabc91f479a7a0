#include "chemi/dynamic/reports/ExtrapolatedPeaks.h"

#include <algorithm>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/SignalFormats.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "core/FormatText.h"

namespace {

enum : unsigned { IDS_EXTRAPOLATED_PEAKS = 21849, IDS_NEGATIVE_PEAK = 26001, IDS_NEGATIVE_PEAKS = 26002 };

}  // namespace

SExtrapolatedPeaks FindExtrapolatedPeaks(const CExperiment& e) {
  SExtrapolatedPeaks out;
  if (!NPeakSource::UsesValidCalibration(e)) return out;
  const CNexilCalibrationData& c = e.GetCalibration();
  const CStr serial = e.GetChannelName().IsEmpty() ? CStr(u"MASS") : e.GetChannelName();
  double low = 0, high = 0;
  if (!FindCalibrationSpan(serial, c, low, high)) return out;
  out.low = low;
  out.high = high;
  // A curve forced through the origin holds between it and the first point.
  if (c.GetThroughOrigin() != 0) low = std::min(low, 0.0);
  const bool negate = c.IsInverted() && e.GetInvertSignal() != 0;
  for (size_t i = 0; i < e.GetPeakCount(); ++i) {
    // The area as the calibration takes it.
    double a = e.GetPeakAreaValue(i).GetValue();
    if (negate) a = -a;
    if (a < low || a > high) out.peaks.push_back(i);
  }
  return out;
}

CStr ExtrapolatedPeaksNote(const CExperiment& e, const SExtrapolatedPeaks& p) {
  if (p.peaks.empty()) return CStr();
  std::wstring numbers;
  for (size_t i : p.peaks) numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(i + 1);
  const CFmtNum& f = GetCalibrationValueFormat();
  CStr unit = GetCalibrationXUnits(e.GetCalibration().GetCalibrationType(), e.IsMassSpecData()).GetLabel();
  unit.Trim();
  CStr low = f.Format(p.low), high = f.Format(p.high);
  low.Trim();
  high.Trim();
  const CStr range = low + CStr(u" - ") + high + (unit.IsEmpty() ? CStr() : CStr(u" ") + unit);
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_EXTRAPOLATED_PEAKS)), numbers, range.ToWide());
}

std::vector<size_t> FindNegativeAmountPeaks(const CExperiment& e) {
  std::vector<size_t> out;
  for (size_t i = 0; i < e.GetPeakCount(); ++i)
    if (e.CalibrationGivesNegativeAmount(i)) out.push_back(i);
  return out;
}

CStr NegativeAmountPeaksNote(const CExperiment& e) {
  const std::vector<size_t> peaks = FindNegativeAmountPeaks(e);
  if (peaks.empty()) return CStr();
  std::wstring numbers, amounts;
  const CFmtNum& f = ChemiVolumeFmt();
  CStr unit = f.units.GetLabel();
  unit.Trim();
  for (size_t i : peaks) {
    double amount = 0;
    e.CalibrationGivesNegativeAmount(i, &amount);
    CStr text = f.Format(amount);
    text.Trim();
    numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(i + 1);
    amounts += (amounts.empty() ? L"" : L", ") + text.ToWide() + (unit.IsEmpty() ? L"" : L" " + unit.ToWide());
  }
  return FormatTextWith(CStr(static_cast<unsigned>(peaks.size() == 1 ? IDS_NEGATIVE_PEAK : IDS_NEGATIVE_PEAKS)), numbers,
                        amounts);
}

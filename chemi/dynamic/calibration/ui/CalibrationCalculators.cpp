#include "chemi/dynamic/calibration/ui/CalibrationCalculators.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/CalibrationMatch.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/PeakFinding.h"
#include "chemi/dynamic/program/GasCalPoints.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/SubsetOptions.h"

namespace {

constexpr double kZeroEps = 2.220446049250313e-16;
constexpr double kFloatEps = 1.1920928955078125e-7;

bool IsZero(double v) { return std::fabs(v) <= kZeroEps; }

bool OptionOn(const CExperiment& e, int option) { return e.GetSubsetOptions().IsOn(option); }

// Appends one point per peak; values(i, point) fills the point of peak i
// and answers false to refuse the experiment. A refused experiment adds no
// point at all: the calibration must not be fitted to part of it.
template <class Values>
bool AppendPoints(std::vector<CNexilNewPeakInfo>& points, const CStr& label1, const CStr& label2, size_t peaks,
                  Values values) {
  CNexilNewPeakInfo p;
  p.label1 = label1;
  p.label2 = label2;
  std::vector<CNexilNewPeakInfo> fresh;
  fresh.reserve(peaks);
  for (size_t i = 0; i < peaks; ++i) {
    CNexilNewPeakInfo q = p;
    if (!values(i, q)) return false;
    fresh.push_back(std::move(q));
  }
  points.insert(points.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
  return true;
}

// The first sample at or after t of a series; -1 when there is none.
long FirstIndexNotBelow(const std::vector<double>& times, double t) {
  auto it = std::lower_bound(times.begin(), times.end(), t);
  return it == times.end() ? -1 : static_cast<long>(it - times.begin());
}

void SampleChannel8(CExperiment& e, const std::vector<double>& times, std::vector<double>& values) {
  e.GetChannelAtTimes(108, values, times);
}

// The vapour's saturation pressure at celsius. Without one the amount of a
// point is unknown: the caller refuses the experiment rather than store a
// made-up amount, and this refusal is the one message (the lookup's own
// reason goes to the log). Answers false after saying so.
bool CalVaporPressureOrRefuse(double celsius, const CStr& vapor, bool quiet, double& pressure) {
  pressure = GetVaporSaturationPressure(celsius, vapor, quiet, false);
  if (!IsZero(pressure)) return true;
  LogMessageBox(CStr(FormatFromStringId(IDS_CAL_NO_VAPOR_PRESSURE) % vapor.ToWide() % celsius));
  return false;
}

// A run imported from another program's file names no gas: its
// concentration is unknown until the user enters it, and a calibration
// counted as if the gas were pure would be off by the blend's share.
bool KnowsItsConcentration(CExperiment& e) {
  bool entered = false;
  e.GetStoredActiveGasConcentration(&entered);
  return entered || !e.GetGas1().GetMnemonic().IsBlank() || !e.GetGas2().GetMnemonic().IsBlank();
}

class CGasCal : public CCalibrationCalcBase {
 public:
  CGasCal() : CCalibrationCalcBase(true, false) {}
  bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                     const CStr& l1, const CStr& l2, const SExperimentFunctions&) override {
    if (!Preamble(points, e, cal, e.GetExperimentType() == 6, true)) return false;
    if (!KnowsItsConcentration(e)) {
      LogMessageBox(CStr(FormatFromStringId(IDS_CAL_NO_CONCENTRATION) % e.GetDisplayName().ToWide()));
      return false;
    }
    if (e.GetPeakCount() == 0) {
      if (e.GetStatusEvents(false).empty()) return false;
      FindExperimentPeaks(e, false);
    }
    if (points.empty()) CopyGasesToCalibration(e, cal);
    double c1 = 0, c2 = 0;
    e.GetGasConcentrations(c1, c2);
    std::vector<double> planned1, planned2;
    BuildGasCalPoints(e, planned1, planned2);
    const size_t n = e.GetPeakCount();
    const bool planned = OptionOn(e, 6148), lastWithoutSecond = OptionOn(e, 6149);
    AppendPoints(points, l1, l2, n, [&](size_t i, CNexilNewPeakInfo& p) {
      double f1 = e.GetMeanCarrierFlowOverPeak(i), f2 = e.GetPeakMeanLoopFlow(i);
      if (planned && i < planned1.size() && i < planned2.size()) {
        if (planned1[i] < 0 || std::fabs(planned1[i]) <= kFloatEps) f1 = 0;
        if (planned2[i] < 0 || std::fabs(planned2[i]) <= kFloatEps) f2 = 0;
      }
      if (lastWithoutSecond && i + 1 == n) f2 = 0;
      p.x = e.GetPeakSignal2(i).GetValue();
      p.y = MixtureConcentration(c1, f1, c2, f2);
      return true;
    });
    // The amounts are concentrations: the flow applies when it is used.
    cal.SetPeakAreaFlag(0);
    return true;
  }
};

class CNexilxxGasCal : public CCalibrationCalcBase {
 public:
  explicit CNexilxxGasCal(ConcentrationRangeAsker ask) : CCalibrationCalcBase(true, false), ask_(std::move(ask)) {}
  bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                     const CStr& l1, const CStr& l2, const SExperimentFunctions&) override {
    if (!Preamble(points, e, cal, e.GetExperimentType() == 6, false)) return false;
    const size_t n = e.GetPeakCount();
    if (n == 0) return false;
    double first = 100, last = 0;
    // Cancel refuses the experiment: the levels would be guesses.
    if (!ask_ || !ask_(first, last)) return false;
    const double step = n > 1 ? (last - first) / static_cast<double>(n - 1) : 0.0;
    if (points.empty()) CopyGasesToCalibration(e, cal);
    const double flow = e.InterpolateChannelAtTime(0.0);
    const double initial = e.GetInitialValue();
    const bool invert = e.GetInvertSignal() != 0;
    AppendPoints(points, l1, l2, n, [&](size_t i, CNexilNewPeakInfo& p) {
      const double fraction = (static_cast<double>(i) * step + first) * 0.01;
      const double x = e.GetPeakSignal2(i).GetValue() - initial;
      p.x = invert ? -x : x;
      p.y = flow * fraction;
      return true;
    });
    return true;
  }

 private:
  ConcentrationRangeAsker ask_;
};

// A user calibration's point records the loop temperature and volume its
// dose was counted at. Points without them were made when a dose was the
// whole gas of the injection, at the ambient temperature unless measured
// (kind 2): a calibration of such points keeps that meaning, and the points
// it gains are counted the same way, so that one curve never mixes two.
bool CountsWholeDoses(const std::vector<CNexilNewPeakInfo>& points) {
  return !points.empty() && std::all_of(points.begin(), points.end(), [](const CNexilNewPeakInfo& p) {
           return p.loopTemperature <= CNexilNewPeakInfo::kNotRecorded;
         });
}

class CUserCal : public CCalibrationCalcBase {
 public:
  CUserCal() : CCalibrationCalcBase(true, false) {}
  bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                     const CStr& l1, const CStr& l2, const SExperimentFunctions& f) override {
    const uint16_t type = e.GetExperimentType();
    if (!Preamble(points, e, cal, type != 6 && type != 9, true)) return false;
    // Known-volume injections: each injection event opens the window of its
    // peak, whatever search the experiment's type would otherwise run.
    if (e.GetPeakCount() == 0 && !e.GetStatusEvents(false).empty()) e.GetPeakTable().CreateInjectionPeaks(e);
    const size_t n = e.GetPeakCount();
    const bool wholeDoses = CountsWholeDoses(points);
    if (wholeDoses && n > 0 && !toldWholeDoses_) {
      toldWholeDoses_ = true;
      LogMessageBox(CStr(FormatFromStringId(IDS_CAL_WHOLE_DOSES) % cal.GetDisplayName().ToWide()));
    }
    // The detector sees the active gas of the dose: a 10 % blend doses a
    // tenth of the loop's gas. The concentration is the one the calibration
    // records with its gases, or the share entered for the experiment's
    // doses; a blend whose concentration is neither entered nor known from
    // its gas is refused rather than calibrated as if pure.
    double c = 100;
    if (!wholeDoses) {
      const int selection = e.GetGasSelection();
      bool entered = false;
      const double stored = e.GetStoredActiveGasConcentration(&entered).GetValue();
      if (selection == 0 || selection == 1) {
        double c1 = 0, c2 = 0;
        e.GetGasConcentrations(c1, c2);
        c = selection == 0 ? c1 : c2;
        const GasDescription& gas = selection == 0 ? e.GetGas1() : e.GetGas2();
        if (!entered && gas.IsValidBlend() && !(gas.GetActiveGasConcentration().GetValue() > 0)) c = 0;
      } else if (entered && stored > 0) {
        c = stored;
      } else if (!KnowsItsConcentration(e)) {
        c = 0;
      }
    }
    if (n > 0 && (!(c > 0) || c > 100)) {
      LogMessageBox(CStr(FormatFromStringId(IDS_CAL_NO_CONCENTRATION) % e.GetDisplayName().ToWide()));
      return false;
    }
    if (points.empty()) CopyGasesToCalibration(e, cal);
    std::vector<uint32_t> kinds = e.GetInjectionValues3(false);
    const std::vector<double> volumes = e.GetInjectionVolumes(false);
    std::vector<double> pressures = e.GetInjectionPressures();
    if (!kinds.empty() && kinds.size() < n) kinds.resize(n, kinds.back());
    if (!pressures.empty() && pressures.size() < n) pressures.resize(n, pressures.back());
    const bool signedArea = e.IsPeakAnalysisOptionOn();
    AppendPoints(points, l1, l2, n, [&](size_t i, CNexilNewPeakInfo& p) {
      const double area = e.GetPeakAreaValue(i).GetValue();
      p.x = signedArea ? area : std::fabs(area);
      const double t = e.GetPeakStartTime(i).GetValue();
      // Every injection is dosed from the loop and holds its gas at the
      // loop's temperature, as the pulse and loop reports take it.
      const bool fromLoop = wholeDoses ? (i < kinds.size() && kinds[i] == 2) : true;
      const double tc = fromLoop ? (f.measuredTemperature ? f.measuredTemperature(t, e) : 0.0)
                                 : (f.ambientTemperature ? f.ambientTemperature(t, e) : 0.0);
      const double P = !pressures.empty() ? pressures[i] : (f.ambientPressure ? f.ambientPressure(t, e) : 760.0);
      double V = DPhysicalInjectionVol().GetValue();
      if (i < volumes.size()) V = volumes[i];
      else if (volumes.size() == 1) V = volumes[0];
      p.y = ReducedGasAmount(V, P, tc + kCalZeroCelsius) * c / 100.0;
      if (!wholeDoses) {
        p.loopTemperature = tc;
        p.loopVolume = V;
      }
      return true;
    });
    // A pulse run's sample took up part of its first doses: only the
    // injections that passed whole know their amount, the others are left
    // out, and the user is told which calibrate the detector.
    if (type == kPulseExperimentType && n > 1) {
      const size_t first = points.size() - n;
      const std::vector<size_t> whole = PassedWhole(e, points, first);
      if (whole.size() < n) {
        std::vector<CNexilNewPeakInfo> kept(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
        std::wstring used;
        for (size_t i : whole) {
          kept.push_back(points[first + i]);
          used += (used.empty() ? L"" : L", ") + std::to_wstring(i + 1);
        }
        points.swap(kept);
        LogMessageBox(CStr(FormatFromStringId(IDS_CAL_PASSED_WHOLE) % e.GetDisplayName().ToWide() % used %
                           static_cast<int>(n - whole.size())));
      }
    }
    cal.SetPeakAreaFlag(1);
    return true;
  }

  // The peaks of a pulse run whose injection passed the sample whole: the
  // saturated ones, within kSaturatedShare of the largest peak of the same
  // dose (points from first on, one a peak), as the pulse report takes its
  // saturated reference.
  static std::vector<size_t> PassedWhole(CExperiment& e, const std::vector<CNexilNewPeakInfo>& points, size_t first) {
    const size_t n = e.GetPeakCount();
    auto area = [&](size_t i) { return std::fabs(e.GetPeakAreaValue(i).GetValue()); };
    auto sameDose = [&](size_t i, size_t j) {
      const double a = points[first + i].y, b = points[first + j].y;
      return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
    };
    std::vector<size_t> whole;
    for (size_t i = 0; i < n; ++i) {
      double largest = 0;
      for (size_t j = 0; j < n; ++j)
        if (sameDose(i, j)) largest = std::max(largest, area(j));
      if (area(i) >= (1 - kSaturatedShare) * largest) whole.push_back(i);
    }
    return whole;
  }

 private:
  static constexpr uint16_t kPulseExperimentType = 4;
  static constexpr double kSaturatedShare = 0.03;
  bool toldWholeDoses_ = false;
};

class CVaporPulseCal : public CCalibrationCalcBase {
 public:
  CVaporPulseCal() : CCalibrationCalcBase(true, true) {}
  bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                     const CStr& l1, const CStr& l2, const SExperimentFunctions& f) override {
    if (!Preamble(points, e, cal, e.GetExperimentType() == 7, true)) return false;
    const size_t n = e.GetPeakCount();
    if (n == 0) return false;
    // The gases are taken only once the experiment is accepted: a refused
    // first experiment leaves the calibration as it was.
    const bool first = points.empty();
    const std::vector<double> times = GetExperimentTimeAxis(e);
    std::vector<double> values;
    SampleChannel8(e, times, values);
    const CStr vapor = e.GetGas3().GetMnemonic();
    const bool quiet = e.IsPeakAnalysisOptionOn();
    const bool ok = AppendPoints(points, l1, l2, n, [&](size_t i, CNexilNewPeakInfo& p) {
      p.x = e.GetPeakAreaValue(i).GetValue();
      p.loopVolume = e.GetInjectionVolume(i);
      const double tmax = e.GetPeakMaxTime(i).GetValue();
      const double T = (f.measuredTemperature ? f.measuredTemperature(tmax, e) : 0.0) + kCalZeroCelsius;
      double tv = kCalZeroCelsius;
      const long k = FirstIndexNotBelow(times, tmax);
      if (k >= 0 && times.size() == values.size()) tv = values[static_cast<size_t>(k)];
      p.vaporTemperature = tv;
      double P = 0;
      if (!CalVaporPressureOrRefuse(tv, vapor, quiet, P)) return false;
      p.y = IsZero(T) ? 1.0 : (P / 760.0) * p.loopVolume * (kCalZeroCelsius / T);
      return true;
    });
    if (!ok) return false;
    if (first) CopyGasesToCalibration(e, cal);
    cal.SetPeakAreaFlag(1);
    return true;
  }
};

class CNexilxxVaporCal : public CCalibrationCalcBase {
 public:
  CNexilxxVaporCal() : CCalibrationCalcBase(true, true) {}
  bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                     const CStr& l1, const CStr& l2, const SExperimentFunctions& f) override {
    if (!Preamble(points, e, cal, e.GetExperimentType() == 7, false)) return false;
    const size_t n = e.GetPeakCount();
    if (n == 0) return false;
    const bool first = points.empty();
    std::vector<double> times, values;
    if (e.HasChannel(105)) {
      times = GetExperimentTimeAxis(e);
      e.GetChannelAtTimes(105, values, times);
    }
    const CStr vapor = e.GetGas3().GetMnemonic();
    const bool quiet = e.IsPeakAnalysisOptionOn();
    const bool invert = e.GetInvertSignal() != 0;
    const bool ok = AppendPoints(points, l1, l2, n, [&](size_t i, CNexilNewPeakInfo& p) {
      const double area = e.GetPeakAreaValue(i).GetValue();
      p.x = invert ? -area : area;
      double tv = e.GetChannelValueAtTime(108, 0.0);
      const long k = FirstIndexNotBelow(times, e.GetPeakMaxTime(i).GetValue());
      if (k >= 0 && !times.empty() && times.size() == values.size()) tv = values[static_cast<size_t>(k)];
      p.vaporTemperature = tv;
      const double tc = f.measuredTemperature ? f.measuredTemperature(0.0, e) : 0.0;
      p.loopTemperature = tc;
      const double V = e.GetInjectionVolume(0);
      p.loopVolume = V;
      double P = 0;
      if (!CalVaporPressureOrRefuse(tv, vapor, quiet, P)) return false;
      const double denominator = tc + kCalZeroCelsius;
      p.y = IsZero(denominator) ? 0.0 : ((P / 760.0) * (V <= 0 ? 1.0 : V) * kCalZeroCelsius) / denominator;
      return true;
    });
    if (!ok) return false;
    if (first) CopyGasesToCalibration(e, cal);
    return true;
  }
};

class CVaporFlowCal : public CCalibrationCalcBase {
 public:
  CVaporFlowCal() : CCalibrationCalcBase(true, true) {}
  bool AddExperiment(std::vector<CNexilNewPeakInfo>& points, CExperiment& e, CNexilCalibrationData& cal,
                     const CStr& l1, const CStr& l2, const SExperimentFunctions& f) override {
    if (!Preamble(points, e, cal, e.GetExperimentType() == 11, true)) return false;
    if (e.GetPeakCount() == 0) {
      if (e.GetStatusEvents(false).empty()) return false;
      FindExperimentPeaks(e, false);
    }
    const bool first = points.empty();
    const std::vector<double> times = GetExperimentTimeAxis(e);
    std::vector<double> values;
    SampleChannel8(e, times, values);
    const CStr vapor = e.GetGas3().GetMnemonic();
    // Experiments of the oldest sample-file form carry no blank first level.
    const bool blankFirst = e.GetStoredVersion() != 1;
    const bool ok = AppendPoints(points, l1, l2, e.GetPeakCount(), [&](size_t i, CNexilNewPeakInfo& p) {
      p.x = e.GetPeakSignal2(i).GetValue();
      const double start = e.GetPeakStartTime(i).GetValue(), end = e.GetPeakEndTime(i).GetValue();
      double tv = 0;
      if (!times.empty() && times.size() == values.size()) {
        size_t k = 0, count = 0;
        double sum = 0;
        while (k < times.size() && times[k] < start) ++k;
        for (; k < times.size() && times[k] < end; ++k, ++count) sum += values[k];
        if (count) tv = sum / static_cast<double>(count);
      }
      p.vaporTemperature = tv;
      double psat = 0;
      if (!(i == 0 && blankFirst)) {
        if (!CalVaporPressureOrRefuse(tv, vapor, false, psat)) return false;
      }
      const double tmax = e.GetPeakMaxTime(i).GetValue();
      const double ptot = e.HasChannel(111) ? e.GetChannelValueAtTime(111, tmax)
                                            : (f.ambientPressure ? f.ambientPressure(tmax, e) : 760.0);
      p.y = VaporFlowConcentration(psat, ptot, e.GetMeanCarrierFlowOverPeak(i), e.GetPeakMeanLoopFlow(i));
      return true;
    });
    if (!ok) return false;
    if (first) CopyGasesToCalibration(e, cal);
    cal.SetPeakAreaFlag(0);
    return true;
  }
};

}  // namespace

double ReducedGasAmount(double volume, double pressure, double kelvin) {
  if (IsZero(kelvin)) return 1.0;
  return (kCalZeroCelsius / kelvin) * volume * (pressure / 760.0);
}

double MixtureConcentration(double c1, double f1, double c2, double f2) {
  const double total = f1 + f2;
  if (IsZero(total)) return 1.0;
  return (c1 * f1 + c2 * f2) / total;
}

double VaporFlowConcentration(double psat, double ptot, double f1, double f2) {
  const double d = ptot - psat;
  if (IsZero(d)) return 0.0;
  const double r = psat / d;
  const double denominator = f1 + f2 + r * f2;
  if (IsZero(denominator)) return 0.0;
  return r * f2 * 100.0 / denominator;
}

SExperimentFunctions MakeExperimentFunctions(const CChemLibCollectedData* data) {
  SExperimentFunctions f;
  // The ambient values: entered, else the recorded ambient channels, else
  // the collected data's; the measured temperature is the loop's, where the
  // dose was held, not the sample's.
  f.ambientTemperature = [data](double t, const CExperiment& e) {
    bool entered = false;
    const double own = e.GetAmbientTemperature(&entered).GetValue();
    return entered || !data ? own : MakeAmbientTemperature(t, &e, *data).GetValue();
  };
  f.ambientPressure = [data](double t, const CExperiment& e) {
    bool entered = false;
    const double own = e.GetAmbientPressure(&entered).GetValue();
    return entered || !data ? own : MakeAmbientPressure(t, &e, *data).GetValue();
  };
  // The loop as every report of the sample reads it.
  f.measuredTemperature = [data](double t, const CExperiment& e) {
    return NExperimentPeaks::LoopTemperature(t, e, data);
  };
  return f;
}

std::vector<double> GetExperimentTimeAxis(CExperiment& e) {
  std::vector<double> values, times;
  e.GetSeries(0, values, times, false, false);
  return times;
}

bool CCalibrationCalcBase::RejectCalibratedExperiment(const CExperiment& e) {
  if (!e.UsesCalibration()) return false;
  LogMessageBox(CStr(FormatFromStringId(IDS_CAL_CALIBRATED_EXPERIMENT) % e.GetDisplayName().ToWide()));
  return true;
}

bool CCalibrationCalcBase::ConfirmGasMatch(const CExperiment& e, const CNexilCalibrationData& cal) {
  if (!checkGases_) return false;
  SCalibrationMatch m;
  m.experimentGas1 = e.GetGas1().GetMnemonic();
  m.experimentGas2 = e.GetGas2().GetMnemonic();
  m.calibrationGas1 = cal.GetGasDescription1().GetMnemonic();
  m.calibrationGas2 = cal.GetGasDescription2().GetMnemonic();
  if (checkVapor_) {
    m.experimentVapor = e.GetGas3().GetMnemonic();
    m.calibrationVapor = cal.GetGasDescription3().GetMnemonic();
  }
  m.experimentFlow = e.GetFlowRate().GetValue();
  m.calibrationFlow = cal.GetFlowRate();
  const CStr hard = DescribeGasMismatch(m);
  if (!hard.IsEmpty()) {
    LogMessageBox(hard);
    return true;
  }
  const CStr warning = DescribeCalibrationDifferences(m);
  if (warning.IsEmpty()) return false;
  if (!LogOkCancel(warning).IsYes()) return true;
  checkGases_ = false;
  return false;
}

void CCalibrationCalcBase::CopyGasesToCalibration(CExperiment& e, CNexilCalibrationData& cal) {
  GasDescription g1 = e.GetGas1(), g2 = e.GetGas2();
  double c1 = 0, c2 = 0;
  e.GetGasConcentrations(c1, c2);
  const int selection = e.GetGasSelection();
  if (selection == 0) g1.SetConcentration(DActiveGasPctConc(c1));
  else if (selection == 1) g2.SetConcentration(DActiveGasPctConc(c2));
  cal.SetGasDescription1(g1);
  cal.SetGasDescription2(g2);
  cal.SetGasDescription3(e.GetGas3());
  cal.SetFlowRate(e.GetFlowRate().GetValue());
}

bool CCalibrationCalcBase::Preamble(std::vector<CNexilNewPeakInfo>& points, CExperiment& e,
                                    CNexilCalibrationData& cal, bool typeOk, bool checkGases) {
  if (!typeOk) return false;
  if (RejectCalibratedExperiment(e)) return false;
  if (checkGases && !points.empty() && ConfirmGasMatch(e, cal)) return false;
  return true;
}

std::unique_ptr<CCalibrationCalcBase> CreateCalibrationCalculator(uint16_t type, bool inverted,
                                                                 ConcentrationRangeAsker askRange) {
  switch (type) {
    case 0:
      if (inverted) return std::make_unique<CNexilxxGasCal>(std::move(askRange));
      return std::make_unique<CGasCal>();
    case 1:
      if (inverted) return std::make_unique<CNexilxxVaporCal>();
      return std::make_unique<CVaporPulseCal>();
    case 2: return std::make_unique<CUserCal>();
    case 3: return std::make_unique<CVaporFlowCal>();
    default: return nullptr;
  }
}

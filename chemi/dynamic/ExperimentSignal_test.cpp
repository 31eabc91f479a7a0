#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "adsorptive/GasDescription.h"
#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "core/Log.h"

namespace {

GasDescription Blend(double percent, const char16_t* active = u"H2", const char16_t* balance = u"Ar") {
  GasDescription g;
  g.SetName(CStr(active) + CStr(u" blend"));
  g.SetMnemonic(CStr(active) + CStr(u"b"));
  g.Data().isBlend = 1;
  g.Data().activeGas = CStr(active);
  g.Data().balanceGas = CStr(balance);
  g.SetConcentration(DActiveGasPctConc(percent));
  return g;
}

GasDescription Plain(const char16_t* name, double percent = 0) {
  GasDescription g;
  g.SetName(CStr(name));
  g.SetMnemonic(CStr(name));
  g.SetConcentration(DActiveGasPctConc(percent));
  return g;
}

void SetFlat(CExperiment& e, uint16_t id, double value, uint32_t endMs = 600000) {
  e.Recorded().Channel(id).values = {value, value};
  e.Recorded().Channel(id).times = {0, endMs};
}

// A hand-written recording: a signal with an injection disturbance (events
// 3 and 14), carrier and loop flows, 1 s sampling over 100 s.
void Record(CExperiment& e) {
  SRecordedData& r = e.Recorded();
  for (uint32_t k = 0; k <= 100; ++k) {
    const double t = k * 1000.0;
    r.channels[0].times.push_back(k * 1000);
    double v = 0.2 + 0.001 * k + 0.5 * std::exp(-std::pow((t - 60000.0) / 8000.0, 2));
    if (k >= 20 && k <= 26) v += 0.3;  // the valve switch
    r.channels[0].values.push_back(v);
  }
  r.channels[3] = {{30.0, 32.0, 31.0}, {0, 50000, 100000}};
  r.channels[2] = {{10.0, 10.0}, {0, 100000}};
  r.statusCodes = {3, 14};
  r.statusTimes = {22000, 23000};
}

CNexilCalibrationData Calibration(const char16_t* name, double c0, double c1, double c2 = 0) {
  CNexilCalibrationData c;
  c.SetName(CStr(name));
  c.SetDegree(c2 == 0 ? 1 : 2);
  c.SetCoefficient(0, c0);
  c.SetCoefficient(1, c1);
  c.SetCoefficient(2, c2);
  return c;
}

TEST(ExperimentConcentration, HandCases) {
  struct Case {
    const char* what;
    uint16_t type;
    bool loop, peakOption;
    GasDescription g1, g2;
    double f1, f2;
    int selection;
    double concentration;
  };
  const Case cases[] = {
      {"carrier blend", 0, false, false, Blend(10), Plain(u"N2"), 30, 10, 0, 10.0},
      {"neither diluted", 0, false, false, Plain(u"N2"), Plain(u"N2"), 30, 10, 3, 0.0},
      {"loop blend mixed in", 0, true, false, Plain(u"N2"), Blend(10), 30, 10, 1, 2.5},
      {"same blend in both", 0, true, false, Blend(10), Blend(5), 30, 10, 4, 8.75},
      {"peak-analysis model, loop in use", 0, true, true, Blend(10), Blend(5), 30, 10, 5, 0.0},
      {"type 10", 10, true, false, Blend(10), Blend(5), 30, 10, 6, 0.0},
      {"type 14", 14, false, false, Blend(10), Blend(5), 30, 10, 6, 0.0},
      {"zero flows", 0, true, false, Plain(u"N2"), Blend(10), 0, 0, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CExperiment e;
    if (c.peakOption) e.SetSubsetOptions({{6144, true}});
    e.SetExperimentType(c.type);
    e.GetGas1() = c.g1;
    e.GetGas2() = c.g2;
    e.SetLoopFlowInUse(c.loop);
    SetFlat(e, 103, c.f1);
    SetFlat(e, 102, c.f2);
    EXPECT_EQ(e.GetGasSelection(), c.selection);
    EXPECT_NEAR(e.ComputeActiveGasConcentration(1.0), c.concentration, 1e-12);
  }
  // Formulas as such.
  EXPECT_DOUBLE_EQ(MixConcentration(0, 10, 30, 10), 2.5);
  EXPECT_DOUBLE_EQ(MixConcentration(10, 5, 30, 10), 8.75);
  EXPECT_DOUBLE_EQ(MixConcentration(10, 5, 0, 0), 0.0);
  EXPECT_NEAR(VaporConcentration(40, 10, 23.76, 736.24), 0.6413, 5e-5);
  EXPECT_DOUBLE_EQ(VaporConcentration(40, 10, 23.76, 0), 0.0);
}

TEST(ExperimentConcentration, CarrierBlendWithoutPercentageCountsFull) {
  CExperiment e;
  e.GetGas1() = Blend(0);
  double a1 = -1, a2 = -1;
  e.GetGasConcentrations(a1, a2);
  EXPECT_DOUBLE_EQ(a1, 100.0);
  EXPECT_DOUBLE_EQ(a2, 0.0);
  // The stored concentration under the peak-analysis models with the loop
  // in use becomes an entered 0.
  CExperiment p;
  p.SetSubsetOptions({{6145, true}});
  p.SetLoopFlowInUse(true);
  p.SetActiveGasConcentration(12, false);
  bool entered = false;
  EXPECT_DOUBLE_EQ(p.GetStoredActiveGasConcentration(&entered).GetValue(), 0.0);
  EXPECT_TRUE(entered);
}

TEST(ExperimentChannels, EnteredAmbientValuesAndEmptyChannels) {
  CExperiment e;
  e.Recorded().Channel(110) = {{700.0, 720.0}, {0, 60000}};
  EXPECT_DOUBLE_EQ(e.GetChannelValueAtTime(110, 0.5), 710.0);
  e.SetAmbientPressure(755, true);
  EXPECT_DOUBLE_EQ(e.GetChannelValueAtTime(110, 0.5), 755.0);
  EXPECT_DOUBLE_EQ(e.GetChannelValueAtTime(99, 0.5), 0.0);
  EXPECT_DOUBLE_EQ(e.GetChannelValueAtTime(105, 0.5), 0.0);
  EXPECT_FALSE(e.HasChannel(109));
  e.SetAmbientTemperature(22, true);
  EXPECT_TRUE(e.HasChannel(109));
  // Type 9 reads its carrier flow from the reference flow.
  SetFlat(e, 103, 30);
  SetFlat(e, 104, 12);
  EXPECT_DOUBLE_EQ(e.InterpolateChannelAtTime(1), 30.0);
  e.SetExperimentType(9);
  EXPECT_DOUBLE_EQ(e.InterpolateChannelAtTime(1), 12.0);
}

TEST(ExperimentCalibratedValue, ConcentrationAndFlowForms) {
  CExperiment e;
  Record(e);
  const double raw = e.GetCalibratedValueAtTime(0.5, false);
  EXPECT_DOUBLE_EQ(raw, e.Recorded().channels[0].values[30]);  // no calibration: the signal
  // Inverted mode: flow = polynomial(signal) x scale.
  CNexilCalibrationData c = Calibration(u"inv", 0.0, 100.0);
  c.SetInverted(50);
  e.SetCalibration(c);
  EXPECT_TRUE(e.CalibrationApplies());
  const double s = e.Recorded().channels[0].values[30];
  EXPECT_NEAR(e.GetCalibratedValueAtTime(0.5, false), 100.0 * s, 1e-9);
  EXPECT_NEAR(e.GetCalibratedValueAtTime(0.5, true), 100.0 * s * 0.5, 1e-9);
  // Total flow at the detector from the calibrated concentration and flow.
  EXPECT_NEAR(e.GetTotalFlowAtTime(0.5), 0.5 * 100.0, 1e-9);
}

TEST(ExperimentCalibratedValue, TotalFlowWithoutCalibratedConcentration) {
  CExperiment e;
  e.GetGas1() = Blend(10);
  SetFlat(e, 100, 0.0);
  SetFlat(e, 103, 30);
  // No calibration: the "concentration" is the raw signal, 0 here.
  EXPECT_NEAR(e.GetTotalFlowAtTime(1), (1 - 0.10) * 30, 1e-12);
}

// Reads everything that depends on the caches.
std::vector<double> Readings(CExperiment& e) {
  std::vector<double> r;
  for (double t : {0.1, 0.37, 0.5, 1.0, 1.3}) {
    r.push_back(e.GetCalibratedValueAtTime(t, false));
    r.push_back(e.GetCalibratedValueAtTime(t, true));
  }
  std::vector<double> v, times;
  e.GetSeries(0, v, times, false, true);
  r.insert(r.end(), v.begin(), v.end());
  e.GetSeries(4, v, times, false, true);
  r.insert(r.end(), v.begin(), v.end());
  return r;
}

struct SSettings {
  CNexilCalibrationData calibration;
  bool invert = false, correction = false, baseline = false, smoothing = false;
  uint16_t window = 11;
  uint32_t grid = 0xFFFFFFFFu;
  GasDescription gas1 = Blend(10);
};

std::unique_ptr<CExperiment> Fresh(const SSettings& s) {
  auto e = std::make_unique<CExperiment>();
  Record(*e);
  e->SetCalibration(s.calibration);
  e->SetInvertSignal(s.invert);
  e->SetSignalCorrection(s.correction);
  e->SetInitialValueBaseline(s.baseline);
  e->SetSmoothing(s.smoothing);
  e->SetSmoothingParameters(s.window, 2);
  e->SetGridInterval(s.grid);
  e->SetGas1(s.gas1);
  return e;
}

TEST(ExperimentSetters, EveryEditReadsAsAFreshExperiment) {
  SSettings s;
  s.calibration = Calibration(u"first", 0.0, 100.0);
  s.calibration.SetInverted(80);
  auto opened = Fresh(s);
  Readings(*opened);  // fills every cache
  const std::vector<std::function<void(SSettings&, CExperiment&)>> edits = {
      [](SSettings& x, CExperiment& e) {
        x.calibration = Calibration(u"second", 0.1, 40.0, 3.0);
        x.calibration.SetInverted(60);
        e.SetCalibration(x.calibration);
      },
      [](SSettings& x, CExperiment& e) { x.invert = true, e.SetInvertSignal(true); },
      [](SSettings& x, CExperiment& e) { x.correction = true, e.SetSignalCorrection(true); },
      [](SSettings& x, CExperiment& e) { x.baseline = true, e.SetInitialValueBaseline(true); },
      [](SSettings& x, CExperiment& e) { x.smoothing = true, e.SetSmoothing(true); },
      [](SSettings& x, CExperiment& e) { x.window = 5, e.SetSmoothingParameters(5, 2); },
      [](SSettings& x, CExperiment& e) { x.grid = 3000, e.SetGridInterval(3000); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<double> before = Readings(*opened);
    edits[i](s, *opened);
    const std::vector<double> after = Readings(*opened);
    const std::vector<double> expected = Readings(*Fresh(s));
    EXPECT_NE(after, before);
    ASSERT_EQ(after.size(), expected.size());
    for (size_t k = 0; k < after.size(); ++k) EXPECT_DOUBLE_EQ(after[k], expected[k]) << k;
  }
}

// A gas without an adsorptive file is taken as given; the calibration's
// offset is solved again for the new concentration.
TEST(ExperimentSetters, GasChangeReadsAsAFreshExperiment) {
  SSettings s;
  s.calibration = Calibration(u"plain", 0.0, 100.0);
  auto opened = Fresh(s);
  const std::vector<double> before = Readings(*opened);
  s.gas1 = Blend(40);
  opened->SetGas1(s.gas1);
  EXPECT_EQ(opened->GetGas1().GetActiveGasConcentration().GetValue(), 40.0);
  const std::vector<double> after = Readings(*opened);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, Readings(*Fresh(s)));
  opened->SetGas3(Plain(u"H2O"));
  EXPECT_EQ(opened->GetGas3().GetMnemonic(), CStr(u"H2O"));
}

// The solved offset aims at the active-gas concentration for every type
// but 4 (aimed at 0): a type change solves it again.
TEST(ExperimentSetters, TypeChangeReadsAsAFreshExperiment) {
  SSettings s;
  s.calibration = Calibration(u"plain", 0.0, 100.0);
  auto opened = Fresh(s);
  const std::vector<double> before = Readings(*opened);
  opened->SetExperimentType(4);
  auto fresh = Fresh(s);
  fresh->SetExperimentType(4);
  const std::vector<double> after = Readings(*opened);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, Readings(*fresh));
  // And back.
  opened->SetExperimentType(5);
  EXPECT_EQ(Readings(*opened), before);
}

TEST(ExperimentSignalCorrection, InjectionDisturbanceBecomesALine) {
  CExperiment e;
  Record(e);
  e.SetSignalCorrection(true);
  std::vector<double> v, t;
  e.GetSeries(0, v, t, false, true);
  const auto& raw = e.Recorded().channels[0].values;
  // The event at 22 s is searched from 19.5 s to 24.5 s; the one at 23 s
  // spans 23 s to 28 s: both intervals become straight lines.
  const auto& iv = e.GetEventIntervals();
  ASSERT_EQ(iv.size(), 2u);
  EXPECT_EQ(iv[0].firstIndex, 20);
  EXPECT_EQ(iv[0].lastIndex, 25);
  EXPECT_EQ(iv[1].firstIndex, 23);
  EXPECT_EQ(iv[1].lastIndex, 28);
  // The intervals are drawn in order: the second starts on the first's line.
  const double y20 = raw[20], y25 = raw[25];
  const double y23 = y20 + (y25 - y20) * 3 / 5.0, y28 = raw[28];
  for (int k = 23; k <= 28; ++k) EXPECT_NEAR(v[static_cast<size_t>(k)], y23 + (y28 - y23) * (k - 23) / 5.0, 1e-12);
  for (int k = 20; k <= 22; ++k) EXPECT_NEAR(v[static_cast<size_t>(k)], y20 + (y25 - y20) * (k - 20) / 5.0, 1e-12);
  EXPECT_DOUBLE_EQ(v[40], raw[40]);
  // Asked again, no interval is added.
  e.GetSeries(0, v, t, false, true);
  EXPECT_EQ(e.GetEventIntervals().size(), 2u);
  // New events are picked up once the recording changes.
  e.Recorded().statusCodes = {3, 14, 3, 14};
  e.Recorded().statusTimes = {22000, 23000, 70000, 71000};
  e.ClearCaches();
  e.GetSeries(0, v, t, false, true);
  EXPECT_EQ(e.GetEventIntervals().size(), 4u);
}

TEST(ExperimentSeriesKinds, GridKindsAndOnePointSignal) {
  CExperiment one;
  one.Recorded().channels[0] = {{1.0}, {90000}};
  EXPECT_DOUBLE_EQ(one.GetStartMinutes(), 1.5);
  EXPECT_DOUBLE_EQ(one.GetEndMinutes(), 1.5);
  std::vector<double> v, t;
  one.GetSeries(1, v, t, true, false);
  EXPECT_EQ(t, std::vector<double>{1.5});
  CExperiment e;
  Record(e);
  e.SetGridInterval(5000);
  e.GetSeries(1, v, t, false, false);
  ASSERT_EQ(t.size(), 21u);
  EXPECT_DOUBLE_EQ(v[4], e.Recorded().channels[0].values[20]);
  e.GetSeries(0, v, t, false, false);
  EXPECT_EQ(t.size(), 101u);
}

TEST(ExperimentSetters, CalibrationDecidesThePeaks) {
  CExperiment e;
  NFlowChem::CPeak p;
  p.area = DSpecificArea(2.0);
  e.GetPeakTable().Append(p);
  e.SetCalibration(CNexilCalibrationData());
  EXPECT_FALSE(e.UsesCalibration());
  EXPECT_DOUBLE_EQ(e.GetPeakTable().GetPeak(0).GetQuantity().GetValue(), 2.0);
  CNexilCalibrationData area = Calibration(u"area", 1.0, 3.0);
  area.SetPeakAreaFlag(1);
  e.SetCalibration(area);
  EXPECT_DOUBLE_EQ(e.GetPeakTable().GetPeak(0).GetQuantity().GetValue(), 7.0);
  e.SetCalibration(Calibration(u"signal", 0, 1));
  EXPECT_EQ(e.GetPeakTable().GetCount(), 0u);
  // After a named signal calibration every peak goes, also for a nameless one.
  e.GetPeakTable().Append(p);
  e.SetCalibration(CNexilCalibrationData());
  EXPECT_EQ(e.GetPeakTable().GetCount(), 0u);
}

TEST(ExperimentSetters, ListsGrowWithTheirDefaults) {
  CExperiment e;
  e.SetComponentPercentages({1, 2, 3});
  EXPECT_EQ(e.GetComponentPercent(), (std::array<double, 6>{1, 2, 3, 0, 0, 0}));
  e.SetComponentPercentages({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(e.GetComponentPercent(), (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
  e.SetInjectionVolume(0.5, 2, 4);
  EXPECT_EQ(e.GetLoopVolumes(), (std::vector<double>{1.0, 1.0, 1.0, 1.0, 0.5}));
  EXPECT_EQ(e.GetInjectionStatus(), (std::vector<uint32_t>{0, 0, 0, 0, 2}));
  EXPECT_DOUBLE_EQ(e.GetInjectionVolume(9), 1.0);
  e.SetInjection(0.7, 700, 1, 1);
  EXPECT_EQ(e.GetInjectionPressures(), (std::vector<double>{760, 700}));
  CExperiment single;
  single.SetInjectionVolume(0.3, 0, 0);
  EXPECT_DOUBLE_EQ(single.GetInjectionVolume(5), 0.3);
  EXPECT_FALSE(single.IsSmoothingPossible());
  single.SetSmoothing(true);
  EXPECT_TRUE(single.IsSmoothingPossible());
  single.SetSmoothingParameters(11, 11);
  EXPECT_FALSE(single.IsSmoothingPossible());
}

TEST(ExperimentSetters, BreakthroughSeriesFillTheirChannels) {
  CExperiment e;
  e.Recorded().channels[5] = {{9}, {0}};
  e.Recorded().statusCodes = {3};
  e.Recorded().statusTimes = {10};
  SBreakthroughSeries s;
  s.times = {0, 1000, 2000};
  s.carrierFlow = {30, 31, 32};
  s.loopFlow = {5, 5, 5};
  s.flow14 = {1, 2, 3};
  s.carrierPressure = {14.5, 14.6, 14.7};
  s.sampleTemperature = {20, 21};  // not one value a time: left out
  s.valveStates = {{1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}};
  s.switchTimes = {1000, 1500};
  s.massToCharge = 44;
  e.SetBreakthroughData(s);
  const SRecordedData& r = e.Recorded();
  EXPECT_EQ(r.channels[3].values, s.carrierFlow);
  EXPECT_EQ(r.channels[2].values, s.loopFlow);
  EXPECT_EQ(r.channels[14].values, s.flow14);
  EXPECT_EQ(r.channels[11].values, s.carrierPressure);
  for (int c : {2, 3, 11, 14}) EXPECT_EQ(r.channels[c].times, s.times);
  EXPECT_TRUE(r.channels[1].values.empty());
  EXPECT_TRUE(r.channels[4].values.empty());
  EXPECT_EQ(r.channels[5].values, std::vector<double>{9});  // not a breakthrough series: kept
  EXPECT_EQ(r.valveStates, s.valveStates);
  EXPECT_EQ(r.valveTimes, s.times);
  EXPECT_EQ(r.statusCodes, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(r.statusTimes, s.switchTimes);
  EXPECT_EQ(e.GetMassToCharge(), 44u);
  // No switch times: no events.
  e.SetBreakthroughData(SBreakthroughSeries{});
  EXPECT_TRUE(e.Recorded().statusCodes.empty());
  EXPECT_EQ(e.Recorded().channels[3].values, s.carrierFlow);
}

TEST(ExperimentSetters, MetalTableAndIntegrationOptionsAreCopies) {
  CExperiment e;
  MetalTable t;
  t.Clear();
  t.Append(Metal(CStr(u"Pt")));
  t.SetStoredVersion(1);
  e.SetMetalTable(t);
  t.Append(Metal(CStr(u"Pd")));  // the experiment holds its own copy
  ASSERT_EQ(e.GetMetalTable().GetCount(), 1u);
  EXPECT_EQ(e.GetMetalTable().GetAt(0).name, CStr(u"Pt"));
  EXPECT_EQ(e.GetMetalTable().GetStoredVersion(), 1);
  e.SetMetalTable(e.GetMetalTable());
  EXPECT_EQ(e.GetMetalTable().GetCount(), 1u);
  CIntegrationOptions o;
  o.skimPercent = 50;
  o.baselineMode = 2;
  e.SetIntegrationOptions(o);
  EXPECT_EQ(e.GetIntegrationOptions().skimPercent, 50);
  EXPECT_EQ(e.GetIntegrationOptions().baselineMode, 2);
}

TEST(ExperimentPeaks, TableRowsAndDefaultsBeyondTheCount) {
  CExperiment e;
  NFlowChem::CPeak p;
  p.maxHeight = DTCDSignal(0.8);
  p.peakHeight = DTCDSignal(0.5);
  p.peakHeightFlow = DFlowRateChemL(2.5);
  p.maxHeightFlow = DFlowRateChemL(9.0);
  p.retentionTemperature = DMeasuredTemp(310);
  p.stopTemperature = DMeasuredTemp(320);
  p.quantity = DChemiVolume(0.04);
  p.area = DSpecificArea(12.0);
  p.centerMs = 90000;
  e.GetPeakTable().Append(p);
  EXPECT_EQ(e.GetPeakSignal1(0).GetValue(), 0.8);
  EXPECT_EQ(e.GetPeakSignal2(0).GetValue(), 0.5);
  EXPECT_EQ(e.GetPeakFlowQuantity(0).GetValue(), 2.5);
  EXPECT_EQ(e.GetPeakMaxTemperature(0).GetValue(), 310);
  EXPECT_EQ(e.GetPeakEndTemperature(0).GetValue(), 320);
  EXPECT_EQ(e.GetPeakVolume(0).GetValue(), 0.04);
  EXPECT_EQ(e.GetPeakAreaValue(0).GetValue(), 12.0);
  EXPECT_DOUBLE_EQ(e.GetPeakMaxTime(0).GetValue(), 1.5);
  EXPECT_EQ(e.GetPeakAreaValue(1).GetValue(), DSpecificArea().GetValue());
  // Fitted peaks chosen, none fitted: no peaks at all.
  e.SetUseFitPeaks(1);
  EXPECT_EQ(e.GetPeakCount(), 0u);
  EXPECT_EQ(e.GetPeakSignal1(0).GetValue(), DTCDSignal().GetValue());
}

TEST(ExperimentPeaks, MeanFlowsOverAPeak) {
  CExperiment e;
  NFlowChem::CPeak p;
  p.startMs = 60000;
  p.stopMs = 120000;
  e.GetPeakTable().Append(p);
  p.startMs = 200000;  // between two flow points, none inside
  p.stopMs = 205000;
  e.GetPeakTable().Append(p);
  p.startMs = 400000;  // after the last point
  p.stopMs = 500000;
  e.GetPeakTable().Append(p);
  ASSERT_EQ(e.GetPeakCount(), 3u);
  EXPECT_EQ(e.GetMeanCarrierFlowOverPeak(0), 0.0);  // empty channel
  e.Recorded().channels[3] = {{10, 20, 30, 40, 50}, {0, 60000, 90000, 120000, 300000}};
  e.Recorded().channels[2] = {{1, 2}, {0, 200000}};
  EXPECT_DOUBLE_EQ(e.GetMeanCarrierFlowOverPeak(0), 30.0);  // 20, 30, 40: both ends inside
  EXPECT_DOUBLE_EQ(e.GetMeanCarrierFlowOverPeak(1), 50.0);  // the first point after the start
  EXPECT_DOUBLE_EQ(e.GetMeanCarrierFlowOverPeak(2), 50.0);  // the last point
  EXPECT_DOUBLE_EQ(e.GetPeakMeanLoopFlow(0), 2.0);
  EXPECT_DOUBLE_EQ(e.GetPeakMeanLoopFlow(1), 2.0);
  EXPECT_EQ(e.GetMeanCarrierFlowOverPeak(3), 0.0);
  EXPECT_DOUBLE_EQ(e.GetPeakStartTime(1).GetValue(), 200000 / 60000.0);
  EXPECT_EQ(e.GetPeakEndTime(3).GetValue(), DSampleMinutes().GetValue());
}

TEST(ExperimentCalibratedValue, PeakAreasAndPercentages) {
  EXPECT_EQ(CalibrateValue(nullptr, 3.0), 3.0);
  CExperiment e;
  CNexilCalibrationData c = Calibration(u"areas", 1.0, 2.0);
  c.SetPeakAreaFlag(1);
  e.GetCalibration() = c;
  EXPECT_EQ(CalibrateValue(&e, 3.0), 3.0);  // calibration not in use
  e.SetUseCalibration(1);
  EXPECT_DOUBLE_EQ(CalibrateValue(&e, 3.0), 7.0);
  e.GetCalibration().SetInverted(100);
  EXPECT_DOUBLE_EQ(CalibrateValue(&e, 3.0), 7.0);  // the experiment does not invert
  e.SetInvertSignal(true);
  EXPECT_DOUBLE_EQ(CalibrateValue(&e, 3.0), -5.0);
  EXPECT_DOUBLE_EQ(CalibrateValueAsIs(&e, 3.0), 7.0);
  EXPECT_EQ(PercentOfReference(&e, 3.0, 1.0), 3.0);  // an area calibration: unchanged
  e.GetCalibration().SetPeakAreaFlag(0);
  EXPECT_EQ(CalibrateValue(&e, 3.0), 3.0);
  EXPECT_EQ(PercentOfReference(&e, 3.0, 1.0), 0.0);  // no flow recorded
  SetFlat(e, 103, 30);
  const double ref = e.GetTotalFlowAtTime(1.0);
  ASSERT_GT(std::fabs(ref), 1e-3);
  EXPECT_DOUBLE_EQ(PercentOfReference(&e, 3.0, 1.0), 3.0 / ref * 100.0);
}

TEST(ExperimentTemperature, StraightLineRepair) {
  CExperiment e;
  e.Recorded().channels[1] = {{20, 30, 90, 40, 50}, {0, 60000, 120000, 180000, 240000}};
  const std::vector<double> T{0, 1, 2, 3, 4};
  std::vector<double> out;
  e.InterpolateChannelOne(out, T, true);
  EXPECT_EQ(out, (std::vector<double>{20, 30, 90, 40, 50}));
  e.SetTemperatureInterpolation(true);
  e.SetInterpolationRange(1, 3);
  e.InterpolateChannelOne(out, T, true);
  EXPECT_EQ(out, (std::vector<double>{20, 30, 35, 40, 50}));
  e.SetInterpolationRange(5, 6);  // after the last recorded time
  e.InterpolateChannelOne(out, T, true);
  EXPECT_EQ(out, (std::vector<double>{20, 30, 90, 40, 50}));
}

TEST(ExperimentVapour, SaturationPressureWithoutAFile) {
  ResetLogFrontEndForTests();
  EXPECT_DOUBLE_EQ(GetVaporSaturationPressure(25, CStr(), true), 0.0);
  EXPECT_TRUE(LogStartupQueue().empty());
  EXPECT_DOUBLE_EQ(GetVaporSaturationPressure(25, CStr(), false), 0.0);
  EXPECT_EQ(LogStartupQueue().size(), 1u);
  ResetLogFrontEndForTests();
}

}  // namespace

// The experiment's series against tests/experiment_series_oracle.py
// (numpy and scipy), on the recording of an experiment read from a
// hand-written record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

bool HaveScipy() { return std::system("/usr/bin/python3 -c 'import numpy, scipy' >/dev/null 2>&1") == 0; }

// The experiment of the hand-written record, with a recording: a drifting
// baseline, two peaks and a deterministic ripple on 4 Hz samples; carrier
// and loop flows every 10 s; a marked interval from 60 s to 300 s.
void Build(CExperiment& e) {
  zadtest::flowchem::SExperiment fixture;
  fixture.type = 5;
  fixture.useCalibration = 0;
  fixture.peaks.clear();
  fixture.fitSets.clear();
  fixture.signalCorrection = 0;
  fixture.smoothing = 0;
  std::istringstream is(zadtest::flowchem::Experiment(fixture, 28), std::ios::binary);
  ASSERT_TRUE(e.Load(is));
  SRecordedData& r = e.Recorded();
  r.Clear();
  for (uint32_t k = 0; k < 2000; ++k) {
    const double t = k * 0.25;
    const double y = 0.1 + 0.0004 * t + 0.8 * std::exp(-std::pow((t - 120) / 9.0, 2)) +
                     0.3 * std::exp(-std::pow((t - 330) / 14.0, 2)) + 0.01 * std::sin(7.3 * k) +
                     0.005 * std::cos(2.1 * k * k);
    r.channels[0].times.push_back(k * 250);
    r.channels[0].values.push_back(y);
  }
  for (uint32_t k = 0; k <= 50; ++k) {
    r.channels[3].times.push_back(k * 10000);
    r.channels[3].values.push_back(30.0 + 2.0 * std::sin(0.3 * k));
    r.channels[2].times.push_back(k * 10000);
    r.channels[2].values.push_back(10.0 + 0.5 * std::cos(0.2 * k));
  }
  r.statusCodes = {4, 5};
  r.statusTimes = {60000, 300000};
}

std::vector<std::vector<double>> Oracle(const CExperiment& e, const std::string& asks) {
  plat::testing::TempDir dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream f(in);
    f.precision(17);
    const SRecordedData& r = e.Recorded();
    for (size_t i = 0; i < r.channels[0].values.size(); ++i)
      f << "S " << r.channels[0].times[i] << ' ' << r.channels[0].values[i] << '\n';
    for (size_t i = 0; i < std::min(r.channels[3].values.size(), r.channels[2].values.size()); ++i)
      f << "F " << r.channels[3].times[i] << ' ' << r.channels[3].values[i] << ' ' << r.channels[2].values[i] << '\n';
    for (size_t i = 0; i < r.statusCodes.size(); ++i) f << "E " << r.statusCodes[i] << ' ' << r.statusTimes[i] << '\n';
    f << asks;
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/experiment_series_oracle.py");
  const std::string command = "/usr/bin/python3 '" + script + "' '" + in + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::vector<double>> rows;
  std::ifstream r(out);
  std::string line;
  while (std::getline(r, line)) {
    std::istringstream s(line);
    std::vector<double> row;
    double x;
    while (s >> x) row.push_back(x);
    rows.push_back(row);
  }
  return rows;
}

void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, size_t from, size_t to,
                 double tolerance, const char* what) {
  ASSERT_GE(got.size(), to) << what;
  ASSERT_GE(want.size(), to) << what;
  for (size_t i = from; i < to; ++i)
    ASSERT_NEAR(got[i], want[i], tolerance * (1 + std::fabs(want[i]))) << what << " at " << i;
}

TEST(ExperimentSeriesOracle, SmoothingResamplingCalibrationFlowAndGrid) {
  if (!HaveScipy()) GTEST_SKIP() << "python3 with numpy and scipy is needed for the oracle";
  CExperiment e;
  Build(e);
  const std::vector<double> queries{0.0, 0.37, 1.0, 2.123456, 4.5, 8.3};
  std::ostringstream asks;
  asks.precision(17);
  asks << "Q 11 2\nQ 21 4\nR";
  for (double q : queries) asks << ' ' << q;
  asks << "\nT 10 0";
  for (double q : queries) asks << ' ' << q;
  asks << "\nG 1000\nG 333\n";

  // Inverted calibration of degree 3 with the first value as the zero and
  // the signal inverted: the polynomial of the baseline minus the signal.
  CNexilCalibrationData inverted;
  inverted.SetName(CStr(u"oracle"));
  inverted.SetDegree(3);
  const double c[4] = {0.02, 95.0, -12.0, 3.5};
  for (int k = 0; k < 4; ++k) inverted.SetCoefficient(k, c[k]);
  inverted.SetInverted(40);
  CExperiment calibrated;
  Build(calibrated);
  calibrated.SetCalibration(inverted);
  calibrated.SetInitialValueBaseline(true);
  calibrated.SetInvertSignal(true);
  const double baseline = calibrated.GetInitialValue();
  asks << "P " << -baseline << " -1 " << c[0] << ' ' << c[1] << ' ' << c[2] << ' ' << c[3] << " 0 0\n";
  // Concentration form with the signal offset the program solved.
  CNexilCalibrationData concentration;
  concentration.SetName(CStr(u"oracle c"));
  concentration.SetDegree(2);
  concentration.SetCoefficient(0, 0.5);
  concentration.SetCoefficient(1, 40.0);
  concentration.SetCoefficient(2, 2.0);
  CExperiment plain;
  Build(plain);
  plain.GetGas1() = GasDescription();
  plain.SetActiveGasConcentration(5, true);
  plain.SetCalibration(concentration);
  std::vector<double> concentrationSeries, t;
  plain.GetSeries(3, concentrationSeries, t, false, true);
  ASSERT_TRUE(plain.GetCalibration().IsSignalOffsetSolved());
  asks << "P " << plain.GetCalibration().GetSignalOffset() << " 1 0.5 40 2 0 0 0\n";

  const auto rows = Oracle(e, asks.str());
  ASSERT_EQ(rows.size(), 8u);
  const std::vector<double>& signal = e.Recorded().channels[0].values;
  const size_t n = signal.size();

  // Savitzky-Golay interior points.
  ExpectClose(SmoothSeries(signal, 11, 2), rows[0], 5, n - 5, 1e-10, "window 11, order 2");
  ExpectClose(SmoothSeries(signal, 21, 4), rows[1], 10, n - 10, 1e-10, "window 21, order 4");
  // Through the experiment: smoothing on the grid of the signal's own step.
  e.SetSmoothing(true);
  e.SetSmoothingParameters(11, 2);
  e.SetGridInterval(250);
  e.Recorded().statusCodes.clear();
  e.Recorded().statusTimes.clear();
  e.ClearCaches();
  std::vector<double> smoothed, times;
  e.GetSeries(2, smoothed, times, true, false);
  ASSERT_EQ(smoothed.size(), n);
  ExpectClose(smoothed, rows[0], 5, n - 5, 1e-10, "smoothed series");
  e.Recorded().statusCodes = {4, 5};
  e.Recorded().statusTimes = {60000, 300000};
  e.ClearCaches();

  // Resampling.
  std::vector<double> resampled;
  ResampleChannel(resampled, e.Recorded().channels[0], queries);
  ExpectClose(resampled, rows[2], 0, queries.size(), 1e-13, "resampling");

  // Total flow without a calibrated concentration: the inert part of both
  // streams (carrier a 10 % blend, the loop joining it).
  CExperiment flow;
  Build(flow);
  for (double& v : flow.Recorded().channels[0].values) v = 0;
  GasDescription blend;
  blend.SetName(CStr(u"10% H2/Ar"));
  blend.SetMnemonic(CStr(u"H2Ar"));
  blend.Data().isBlend = 1;
  blend.Data().activeGas = CStr(u"H2");
  blend.Data().balanceGas = CStr(u"Ar");
  blend.SetConcentration(DActiveGasPctConc(10));
  flow.GetGas1() = blend;
  flow.GetGas2() = GasDescription();
  flow.GetGas3() = GasDescription();  // the record's vapour would make it a vapour experiment
  flow.SetLoopFlowInUse(true);
  flow.SetActiveGasConcentration(0, false);
  std::vector<double> total;
  for (double q : queries) total.push_back(flow.GetTotalFlowAtTime(q));
  ExpectClose(total, rows[3], 0, queries.size(), 1e-13, "total flow");

  // Grids: inside the marked interval only.
  for (int g = 0; g < 2; ++g) {
    const uint32_t interval = g == 0 ? 1000 : 333;
    const std::vector<uint32_t> grid = BuildTimeGrid(e, e.Recorded().channels[0].times, interval);
    ASSERT_EQ(grid.size(), rows[4 + g].size()) << interval;
    for (size_t i = 0; i < grid.size(); ++i) ASSERT_EQ(grid[i], rows[4 + g][i]) << interval << " at " << i;
  }
  e.SetGridInterval(1000);
  e.GetSeries(1, smoothed, times, true, false);
  ASSERT_EQ(times.size(), rows[4].size());
  for (size_t i = 0; i < times.size(); ++i) ASSERT_NEAR(times[i] * 60000.0, rows[4][i], 1e-6);

  // Calibrated signal, concentration form, on the signal's times.
  std::vector<double> inv;
  calibrated.GetSeries(3, inv, times, false, true);
  ExpectClose(inv, rows[6], 0, n, 1e-12, "inverted calibration");
  for (size_t i = 0; i < n; i += 97)
    ASSERT_NEAR(calibrated.GetCalibratedValueAtTime(calibrated.Recorded().channels[0].times[i] / 60000.0, false),
                rows[6][i], 1e-9 * (1 + std::fabs(rows[6][i])));
  ExpectClose(concentrationSeries, rows[7], 0, n, 1e-12, "concentration calibration");
}

// The older raw stream: records of every size and every offset and sign
// setting, values of all magnitudes, decoded in single precision by numpy.
TEST(ExperimentSeriesOracle, OlderRawStreamDecodedInSinglePrecision) {
  if (!HaveScipy()) GTEST_SKIP() << "python3 with numpy and scipy is needed for the oracle";
  struct Case {
    uint16_t a, b;
    bool shortForm;
    uint16_t offsetOn, invert;
  } const cases[] = {
      {0, 0, false, 1, 0}, {1, 0, false, 1, 1}, {0, 1, false, 0, 1}, {1, 1, false, 0, 0},
      {1, 1, true, 1, 1},  {0, 0, true, 1, 0},  {1, 0, true, 0, 0},
  };
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto value = [&] {
    // Mantissa and exponent both drawn: 1e-4 to 1e4, either sign.
    const double m = (next() >> 8) / double(1u << 24) * 2.0 - 1.0;
    return static_cast<float>(m * std::pow(10.0, int(next() % 9) - 4));
  };
  plat::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "aux " << c.a << c.b << (c.shortForm ? " short" : "") << " offset "
                                      << c.offsetOn << " invert " << c.invert);
    zadtest::flowchem::SExperiment fixture;
    fixture.aux1 = c.a;
    fixture.aux2 = c.b;
    fixture.offsetFlag = c.offsetOn;
    fixture.invertFlag = c.invert;
    fixture.signalOffset = 0.123456789;  // not a single-precision value
    CExperiment e;
    std::istringstream is(zadtest::flowchem::Experiment(fixture, c.shortForm ? 16 : 18), std::ios::binary);
    ASSERT_TRUE(e.Load(is));
    std::string stream;
    uint32_t marker = 0;
    for (uint32_t k = 0; k < 300; ++k) {
      if (next() % 5 == 0) marker ^= 0x80000000u;
      auto put = [&stream](uint32_t w) { stream.append(reinterpret_cast<const char*>(&w), 4); };
      auto putF = [&put](float x) {
        uint32_t w;
        std::memcpy(&w, &x, 4);
        put(w);
      };
      put((k * 7 + 3) | marker);
      putF(value());
      putF(value());
      if (!c.shortForm) put(next());
      if (c.a) putF(value());
      if (c.b) putF(value());
    }
    stream += std::string(3, '\x7f');  // a record cut short
    const std::string path = dir.File("raw" + std::to_string(&c - cases) + ".bin");
    std::ofstream(path, std::ios::binary) << stream;
    size_t at = 0;
    ASSERT_TRUE(e.ImportLegacyRawStream(
        [&](void* p, uint32_t n) {
          if (at + n > stream.size()) return false;
          std::memcpy(p, stream.data() + at, n);
          at += n;
          return true;
        },
        c.shortForm));
    std::ostringstream ask;
    ask.precision(17);
    ask << "L " << path << ' ' << c.a << ' ' << c.b << ' ' << c.shortForm << ' ' << c.offsetOn << ' ' << c.invert
        << ' ' << fixture.signalOffset << '\n';
    const std::vector<std::vector<double>> rows = Oracle(e, ask.str());
    ASSERT_EQ(rows.size(), 6u);
    const SRecordedData& r = e.Recorded();
    ASSERT_EQ(r.channels[0].values.size(), 300u);
    EXPECT_EQ(r.channels[0].values, rows[0]);
    EXPECT_EQ(std::vector<double>(r.channels[0].times.begin(), r.channels[0].times.end()), rows[1]);
    EXPECT_EQ(r.channels[1].values, rows[2]);
    EXPECT_EQ(std::vector<double>(r.statusTimes.begin(), r.statusTimes.end()), rows[3]);
    EXPECT_EQ(r.channels[5].values, rows[4]);
    EXPECT_EQ(r.channels[6].values, rows[5]);
  }
}

}  // namespace

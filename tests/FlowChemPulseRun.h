// The imported pulse run of the flow-chemisorption end-to-end tests: an
// instrument text file of four pulses over a flat baseline, and the check
// of a printed number against a hand calculation.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/FlowChemReportRoad.h"

namespace zadtest::flowchem::pulse {

// Four pulses of 0.05 cm3 from a loop at 30 °C and 1.01325 bar into a
// 0.25 g sample; the detector's Gaussian peaks (one shape, amplitudes 0.5,
// 0.8, 1 and 1 of the saturated one) stand on a flat baseline.
inline constexpr double kLoop = 0.05, kMass = 0.25, kLoopCelsius = 30;
inline constexpr double kShares[] = {0.5, 0.8, 1.0, 1.0};

// A run of one injection a share (of a saturated pulse) on the detector's
// baseline; reading gives the value written for sample k from the clean
// signal there (the clean signal itself when it is empty); the pulses are
// Gaussians of the given width (seconds).
inline std::string PulseRunFile(const std::vector<double>& shares, double loop = kLoop,
                                const std::function<double(int, double)>& reading = {}, double width = 6.0) {
  std::string s =
      "Description:\tPt 1% on alumina\r\n"
      "Operator:\tAnna\r\n"
      "Mass:\t0,2500\r\n"
      "Analysis:\tPulseChem\r\n"
      "Date:\t2024-03-15\r\n"
      "Time:\t10:00:00\r\n"
      "Duration:\t00:10:00\r\n"
      "Amb. Temperature:\t22.5\r\n"
      "At. Pressure:\t1.01325\r\n"
      "\r\n"
      "No.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n";
  const int n = static_cast<int>(shares.size());
  for (int i = 0; i < n; ++i) {
    std::ostringstream row;
    // Each injection's window runs from its start to its End, past the
    // peak it gives and before the next injection.
    row << i + 1 << "\t" << 60 + 120 * i << "\t" << 170 + 120 * i << "\t0\t0\t0\t" << loop << "\r\n";
    s += row.str();
  }
  s += "\r\nTime\tTCD\tSample T\tLoop T\tFlow\tx\r\n";
  for (int k = 0; k <= 2 * (60 + 120 * n); ++k) {
    const double t = 0.5 * k;
    double signal = 100;
    for (int i = 0; i < n; ++i) {
      const double d = (t - (90 + 120 * i)) / width;
      signal += 800 * shares[i] * std::exp(-0.5 * d * d);
    }
    std::ostringstream row;
    row.precision(10);
    row << t << "\t" << (reading ? reading(k, signal) : signal) << "\t35\t" << kLoopCelsius << "\t20\t0\r\n";
    s += row.str();
  }
  return s;
}

inline std::string PulseFile(double loop = kLoop) {
  return PulseRunFile(std::vector<double>(std::begin(kShares), std::end(kShares)), loop);
}

// The first number behind the label agrees with the hand calculation: the
// areas are the program's integrals of the recorded points, so the printed
// digits may differ from the analytic ones by a few parts in ten thousand.
inline void ExpectNear(const std::string& where, const std::string& text, const std::string& label, double want) {
  const std::vector<SPrinted> n = NumbersAfter(text, label);
  ASSERT_FALSE(n.empty()) << where << ": no \"" << label << "\"\n" << text.substr(0, 6000);
  EXPECT_NEAR(n.front().value, want, 0.5 * std::pow(10.0, -n.front().decimals) + 5e-4 * std::fabs(want))
      << where << ": " << label;
}

}  // namespace zadtest::flowchem::pulse

#include "models/HKCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/testing/TestSupport.h"

namespace {

// Carbon surface atoms and nitrogen (the usual Horvath-Kawazoe constants);
// sigma = (2/5)^(1/6) d0 with d0 = 3.2 A.
const SHKParameters kCarbon(3.4, 2.7456, 3.845e15, 1.02e-24, 1.35e-28);
const SHKParameters kNitrogen(3.0, 2.7456, 6.7e14, 1.46e-24, 2.0e-29);

CHKCalc::SInput Input(CHKCalc::EPoreModel g) {
  CHKCalc::SInput in;
  in.adsorbent = kCarbon;
  in.adsorbate = kNitrogen;
  in.temperature = 77.35;
  in.densityConversion = 0.0015468;
  in.geometry = g;
  return in;
}

TEST(HKCalc, WidthsRiseWithPressureInEveryGeometry) {
  for (auto g : {CHKCalc::Slit, CHKCalc::Cylinder, CHKCalc::Sphere}) {
    CHKCalc::SInput in = Input(g);
    for (double x : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.05, 0.1}) {
      in.relativePressures.Append(x);
      in.quantities.Append(100 + 200 * std::log10(x * 1e7));
    }
    CHKCalc calc(in);
    ASSERT_EQ(calc.GetStatus(), CHKCalc::Done) << g;
    CNumVector<double> w, v;
    calc.GetPoreWidths(w);
    calc.GetCumulativeVolumes(v);
    EXPECT_FALSE(calc.WidthsNotMonotonic()) << g;
    for (uint32_t i = 1; i < w.GetCount(); ++i) {
      if (w[i - 1] == 0.0) continue;
      EXPECT_GT(w[i], w[i - 1]) << g << " " << i;
      // Each width reproduces its pressure through the potential.
      const double H = w[i] + kCarbon.diameter;
      EXPECT_NEAR(std::exp(calc.Potential(H)) / in.relativePressures[i], 1, 0.0011) << g;
    }
    EXPECT_NEAR(v.Last(), in.quantities.Last() * in.densityConversion, 1e-12);
  }
}

TEST(HKCalc, TakedaCarbonSlitPoresPeakNearSixTenthsOfANanometre) {
  std::ifstream f(plat::testing::SharedDataDir() + "/isotherms/Takeda5A_N2_77.355.csv");
  ASSERT_TRUE(f);
  std::string line;
  std::getline(f, line);
  CHKCalc::SInput in = Input(CHKCalc::Slit);
  while (std::getline(f, line)) {
    std::istringstream s(line);
    double p, n;
    char c;
    std::string branch;
    if (!(s >> p >> c >> n >> c) || !std::getline(s, branch) || branch.find("ads") == std::string::npos)
      continue;
    const double x = p / 1.013;
    if (x > 0.5) break;
    in.relativePressures.Append(x);
    in.quantities.Append(n * 22.414);
  }
  ASSERT_GT(in.relativePressures.GetCount(), 10u);
  CHKCalc calc(in);
  ASSERT_TRUE(calc.IsSuccess()) << calc.GetStatus();
  CNumVector<double> w, dv;
  calc.GetPoreWidths(w);
  calc.GetDerivative(dv);
  uint32_t peak = 0;
  for (uint32_t i = 0; i < dv.GetCount(); ++i)
    if (w[i] > 0 && dv[i] > dv[peak]) peak = i;
  EXPECT_NEAR(w[peak] / 10, 0.6, 0.1);
}

TEST(HKCalc, EdgeCasesAndStatuses) {
  CHKCalc empty;
  EXPECT_EQ(empty.GetStatus(), CHKCalc::TooFewPoints);
  EXPECT_TRUE(empty.WidthsNotMonotonic());

  CHKCalc::SInput in = Input(CHKCalc::Slit);
  in.relativePressures = CNumVector<double>{1e-30, 1e-4, 1e-3};
  in.quantities = CNumVector<double>{1, 2, 3};
  CHKCalc below(in);
  CNumVector<double> w;
  below.GetPoreWidths(w);
  EXPECT_EQ(w[0], 0.0);  // below the smallest pressure the potential reaches
  EXPECT_GT(w[1], 1.001 * (kCarbon.diameter + kNitrogen.diameter) - kCarbon.diameter - 1e-12);

  CHKCalc::SInput cold = in;
  cold.temperature = 0;
  EXPECT_EQ(CHKCalc(cold).GetStatus(), CHKCalc::ZeroTemperature);

  CHKCalc::SInput cy = in;
  cy.chengYang = 1;
  cy.fitPressures = CNumVector<double>{0.05};
  cy.fitQuantities = CNumVector<double>{2};
  CHKCalc few(cy);
  EXPECT_EQ(few.GetStatus(), CHKCalc::TooFewFitPoints);
  EXPECT_FALSE(few.IsChengYangApplied());
  CNumVector<double> w2;
  few.GetPoreWidths(w2);
  EXPECT_EQ(w2[2], w[2]);

  // Langmuir monolayer of 2.5: the last point has theta >= 0.9999.
  CHKCalc::SInput full = in;
  full.chengYang = 1;
  full.quantities = CNumVector<double>{1, 1.5, 2.5};
  for (double x = 0.02; x <= 0.2; x += 0.02) {
    full.fitPressures.Append(x);
    full.fitQuantities.Append(2.5 * 50 * x / (1 + 50 * x));
  }
  CHKCalc mono(full);
  EXPECT_TRUE(mono.IsChengYangApplied());
  EXPECT_NEAR(mono.GetMonolayerCapacity(), 2.5, 1e-9);
  EXPECT_EQ(mono.GetStatus(), CHKCalc::MonolayerReached);
  CNumVector<double> wm;
  mono.GetPoreWidths(wm);
  EXPECT_EQ(wm[2], wm[1]);
}

TEST(HKCalc, AnAbortedSearchIsAFailure) {
  // A relative pressure this close to 1 needs a width of some 1e8 A: the
  // search walks there in fixed steps and gives up at its step limit (a
  // strong interaction keeps the potential far from 0 for longer).
  CHKCalc::SInput in = Input(CHKCalc::Slit);
  in.computeInteraction = 0;
  in.enteredInteraction = 10 * HKInteractionParameter(kCarbon, kNitrogen);
  in.relativePressures = CNumVector<double>{0.9999998, 0.9999998};
  in.quantities = CNumVector<double>{1, 2};
  CHKCalc calc(in);
  EXPECT_EQ(calc.GetStatus(), CHKCalc::SearchAborted);
  EXPECT_FALSE(calc.IsSuccess());
}

TEST(HKCalc, InteractionParameter) {
  const double k = HKInteractionParameter(kCarbon, kNitrogen);
  EXPECT_NEAR(k, 4.9098e-6 * 1.46e-24 * 1.02e-24 / (1.02e-24 / 1.35e-28 + 1.46e-24 / 2e-29) * 3.845e15 +
                     1.22745e-6 * 2e-29 * 1.46e-24 * 6.7e14,
              1e-12 * k);
}

// The three geometries against models/reference/hk_reference.py, an
// independent evaluation of the published equations (CGS units, the
// cylinder series summed to convergence, each width found by bisection):
// the potential at given nuclear distances, and the width of each point
// within the band of 0.1 % in p/p0 that the search accepts.
TEST(HKCalc, GeometriesMatchAnIndependentEvaluation) {
  struct Case {
    CHKCalc::EPoreModel geometry;
    double potentialTolerance;  // relative
    double potential[5];        // at H = 7, 8, 10, 14, 20 A
    double width[5], band[5];   // H at p/p0 = 1e-6 .. 1e-2, and the 0.1 % band
  } cases[] = {
      {CHKCalc::Slit, 1e-13,
       {-17.656697573066726, -12.750647784506901, -7.530096507661933, -3.9317936699401588,
        -2.247076933089637},
       {7.748955433482093, 8.334473181878174, 9.145027019671655, 10.41044501815524,
        12.80404840622046},
       {0.00022286218495261813, 0.00029289058040234806, 0.00042615946395663094,
        0.0007136661109729104, 0.0015266452123008168}},
      // The series stops after 50 terms or at a term below 1e-7 of the sum.
      {CHKCalc::Cylinder, 1e-7,
       {-32.63728894393022, -26.493349217106843, -16.351695814812597, -8.522628100661521,
        -4.787635583592525},
       {10.846121071279935, 11.892407007840355, 13.40369183212374, 15.833440017740589,
        20.53039080630557},
       {0.0003865402709575529, 0.0005355495770718305, 0.000806721220220641,
        0.001385206245325543, 0.0030184138071302786}},
      // 4 pi is written to nine digits.
      {CHKCalc::Sphere, 1e-8,
       {-40.87401025493643, -32.750688517880505, -23.21864385896859, -14.51561187000423,
        -9.230091043561885},
       {14.534543191776542, 16.742168515679893, 20.035148380756432, 25.496289280962465,
        36.37316183445796},
       {0.0008014786956090067, 0.0011474051379970931, 0.0017833826575197895,
        0.0031560002048463274, 0.007074997296456217}},
  };
  const double H[5] = {7, 8, 10, 14, 20};
  const double x[5] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2};
  for (const auto& c : cases) {
    CHKCalc::SInput in = Input(c.geometry);
    for (int i = 0; i < 5; ++i) {
      in.relativePressures.Append(x[i]);
      in.quantities.Append(100 + 1e4 * x[i]);
    }
    CHKCalc calc(in);
    ASSERT_EQ(calc.GetStatus(), CHKCalc::Done) << c.geometry;
    CNumVector<double> w;
    calc.GetPoreWidths(w);
    ASSERT_EQ(w.GetCount(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(calc.Potential(H[i]), c.potential[i],
                  c.potentialTolerance * std::fabs(c.potential[i]))
          << c.geometry << " H " << H[i];
      // Widths are reported without the adsorbent's diameter.
      EXPECT_NEAR(w[i] + kCarbon.diameter, c.width[i], 1.1 * c.band[i])
          << c.geometry << " x " << x[i];
    }
  }
}

}  // namespace

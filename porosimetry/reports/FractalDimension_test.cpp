// The fractal dimension report: 3 - s of exact power-law volumes, the
// threshold graph plotting the volume against the pressure above the
// threshold, the points left out of both lists, and stored versions 1 to 6.
#include "porosimetry/reports/FractalDimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphCurve.h"
#include "tests/RecordBytes.h"

class FractalDimensionFit : public zadtest::PoroSampleFixture {};

TEST_F(FractalDimensionFit, ExactPowerLawGivesThreeMinusItsExponent) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  const double s = 0.35, A = 0.02;
  std::vector<zadtest::SRawPoint> run;
  for (int i = 0; i <= 30; ++i) {
    const double p = 10 * std::pow(10.0, i * 0.1);
    run.push_back({p, A * std::pow(p, s)});
  }
  SetRuns({run});
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  CFractalDimension f;
  f.m_low1 = DJaxtilPressure(50);
  f.m_high1 = DJaxtilPressure(5000);
  CPowerLawFit fit;
  ASSERT_TRUE(f.FitRange(CFractalDimension::kWindow1, data, fit));
  // The reduced volumes are the raw ones less the first point's, so fit
  // what the reduction hands over and compare with a fit of the exact law.
  std::vector<double> p, v;
  for (unsigned i = 0; i < data.GetPointCount(0); ++i) {
    const double P = data.GetPoint(0, i).At(CPorosityInfo::pressure);
    const double V = data.GetPoint(0, i).At(CPorosityInfo::cumVolume);
    if (P >= 50 && P <= 5000 && P >= f.m_thresholdPressure && V > 1e-6) {
      p.push_back(P);
      v.push_back(V);
    }
  }
  ASSERT_EQ(f.m_fitPressures, p);
  const double offset = A * std::pow(10.0, s);
  const bool rezeroed = std::fabs(data.GetPoint(0, 0).At(CPorosityInfo::cumVolume)) < 1e-9;
  if (!rezeroed) {
    EXPECT_NEAR(3 - fit.GetRegression().Slope(), 3 - s, 1e-4);
    EXPECT_LT(f.m_rmsResidual, 1e-5);
  } else {
    // Re-zeroed data: V + V0 is the exact law.
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i] + offset, A * std::pow(p[i], s), 1e-5) << i;
    CPowerLawFit exact;
    std::vector<double> shifted(v);
    for (double& x : shifted) x += offset;
    exact.Fit(p, shifted, 0);
    EXPECT_NEAR(3 - exact.GetRegression().Slope(), 3 - s, 1e-4);
  }
  // Window 2 defaults to the single pressure 0.1: nothing to fit.
  CPowerLawFit none;
  EXPECT_FALSE(f.FitRange(CFractalDimension::kWindow2, data, none));
  // The threshold graph: volume against the pressure above the threshold.
  CPowerLawFit t;
  ASSERT_TRUE(f.FitRange(CFractalDimension::kThresholdRange, data, t));
  CReportGraphCurve curve;
  f.FillThresholdCurve(curve);
  ASSERT_TRUE(curve.GetXData() && curve.GetYData());
  const std::vector<double>& cx = curve.GetXData()->GetNumbers();
  const std::vector<double>& cy = curve.GetYData()->GetNumbers();
  ASSERT_EQ(cx.size(), f.m_fitPressures.size());
  ASSERT_EQ(cy.size(), cx.size());
  for (size_t i = 0; i < cx.size(); ++i) {
    EXPECT_DOUBLE_EQ(cx[i], f.m_fitPressures[i] - f.m_thresholdPressure) << i;
    EXPECT_DOUBLE_EQ(cy[i], f.m_fitVolumes[i]) << i;
  }
}

TEST(FractalDimensionRecord, StoredVersionsOneToSix) {
  using zadtest::CRecordBytes;
  auto body = [](uint8_t v) {
    CRecordBytes b;
    b.U8(v).U16(1);
    if (v == 1) return b.Get();
    if (v == 4) b.F64(99);
    if (v >= 4) b.U16(1);
    b.U16(0).U16(1).F64(20).F64(2000);
    if (v == 3) b.F64(99);
    b.U16(1).U16(1).F64(3000).F64(9000);
    if (v == 3) b.F64(99);
    if (v >= 6) b.F64(5).F64(50000);
    return b.Get();
  };
  for (uint8_t v = 1; v <= 6; ++v) {
    CFractalDimension f;
    f.m_showThresholdGraph = true;
    std::istringstream is(body(v));
    ASSERT_TRUE(f.Load(is)) << int(v);
    if (v == 1) {
      EXPECT_TRUE(f.m_showThresholdGraph) << "kept";
      continue;
    }
    EXPECT_EQ(f.m_showThresholdGraph, v >= 4) << int(v);
    EXPECT_FALSE(f.m_showGraph1) << int(v);
    EXPECT_EQ(f.m_low1.GetValue(), 20) << int(v);
    EXPECT_EQ(f.m_high2.GetValue(), 9000) << int(v);
    EXPECT_EQ(f.GetPressureRange().second.GetValue(), v >= 6 ? 50000 : 61000) << int(v);
    std::ostringstream os;
    ASSERT_TRUE(f.Save(os));
    if (v == 6) {
      EXPECT_EQ(os.str(), body(6));
    }
  }
  CFractalDimension f;
  std::istringstream cut(body(6).substr(0, 30));
  EXPECT_FALSE(f.Load(cut));
  EXPECT_TRUE(f.m_showGraph1);
}

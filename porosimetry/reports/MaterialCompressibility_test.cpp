#include "porosimetry/reports/MaterialCompressibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportModel.h"

namespace {

void U16(std::string& b, uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void F64(std::string& b, double v) { b.append(reinterpret_cast<const char*>(&v), 8); }

}  // namespace

TEST(MaterialCompressibility, StoredVersionsOneToThree) {
  for (uint8_t v : {1, 2, 3}) {
    std::string b(1, static_cast<char>(v));
    U16(b, 1);
    if (v >= 2) {
      U16(b, 0);
      U16(b, 7);
      F64(b, 20000);
      F64(b, 60000);
    }
    if (v >= 3) {
      F64(b, 5);
      F64(b, 50000);
    }
    CMaterialCompressibility r;
    std::istringstream in(b);
    ASSERT_TRUE(r.Load(in)) << int(v);
    EXPECT_TRUE(r.IsSelected());
    EXPECT_EQ(r.m_showGraph, v < 2) << int(v);
    EXPECT_EQ(r.m_showTable, v >= 2) << "any non-zero word is true";
    EXPECT_EQ(r.m_fitLow.GetValue(), v >= 2 ? 20000 : 0.1);
    EXPECT_EQ(r.GetPressureRange().second.GetValue(), v >= 3 ? 50000 : 61000);
    if (v == 3) {
      std::ostringstream out;
      ASSERT_TRUE(r.Save(out));
      std::string want = b;
      want.replace(5, 2, std::string("\x01\x00", 2));  // written as 1
      EXPECT_EQ(out.str(), want);
    }
  }
  CMaterialCompressibility fresh;
  EXPECT_FALSE(fresh.IsSelected());
  EXPECT_EQ(fresh.GetDataSetCount(), 1u);
}

using CompressibilityFit = zadtest::PoroSampleFixture;

// A compressible sample's tail: volumes -(a + b P + c P^2) above 10000 psia.
TEST_F(CompressibilityFit, TailRecoveredAndUsedByTheReduction) {
  const double a = -0.1, b = -2e-6, c = 1e-12;
  std::vector<zadtest::SRawPoint> run = {{10, 0.001}, {100, 0.02}, {1000, 0.05}};
  for (double p = 10000; p <= 60000; p += 5000) run.push_back({p, -(a + b * p + c * p * p)});
  SetRuns({run});
  CMaterialCompressibility report;
  report.m_fitLow = DJaxtilPressure(10000);
  CJaxtilReportParams& params = sample->GetReportOptions()->ReportParams;
  params.CorrectCompressibility = true;
  params.CompressibilitySource = 0;
  CJaxtilPreparedData data(sample.get(), nullptr);
  data.SetCompressibilityReport(&report);
  ASSERT_TRUE(data.Compute(false));
  CQuadraticFit fit;
  ASSERT_TRUE(report.FitCompressibility(data, fit));
  EXPECT_EQ(fit.status, CQuadraticFit::kFitted);
  EXPECT_EQ(report.m_fitPressures.size(), 11u);
  EXPECT_EQ(report.m_excludedPressures.size(), 3u);
  EXPECT_NEAR(report.m_linearCoefficient / b, 1, 1e-4);
  EXPECT_NEAR(report.m_quadraticCoefficient / c, 1, 1e-3);
  EXPECT_LT(report.m_rmsResidual, 1e-6);
  // The correction adds b P + c P^2: the tail is flat at -a afterwards.
  for (unsigned i = 3; i < data.GetPointCount(0); ++i)
    EXPECT_NEAR(data.GetPoint(0, i).At(CPorosityInfo::cumVolume), -a, 1e-5) << i;
  // Without a report of the caller's, the one of the sample's report list
  // corrects: every editor and export as the report run.
  auto* listed = dynamic_cast<CMaterialCompressibility*>(
      sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kMaterialCompressibility));
  ASSERT_NE(listed, nullptr);
  listed->m_fitLow = DJaxtilPressure(10000);
  CJaxtilPreparedData fromList(sample.get(), nullptr);
  ASSERT_TRUE(fromList.Compute(false));
  EXPECT_NEAR(fromList.GetPoint(0, 13).At(CPorosityInfo::cumVolume), -a, 1e-5);
  // Without the correction asked for there is none.
  params.CorrectCompressibility = false;
  CJaxtilPreparedData plain(sample.get(), nullptr);
  ASSERT_TRUE(plain.Compute(false));
  EXPECT_NEAR(plain.GetPoint(0, 13).At(CPorosityInfo::cumVolume), -(a + b * 60000 + c * 36e8), 1e-6);
}

TEST_F(CompressibilityFit, TooFewPointsInTheWindowShowTheMessage) {
  SetRuns({{{100, 0.1}, {1000, 0.2}, {30000, 0.3}}});
  CMaterialCompressibility report;
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  CQuadraticFit fit;
  EXPECT_FALSE(report.FitCompressibility(data, fit));
  EXPECT_EQ(fit.status, CQuadraticFit::kTooFewPoints);
  EXPECT_EQ(report.m_fittedVolumes, (std::vector<double>{0, 0, 0}));
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(report.GetPageTitle(0));
  report.BuildPage(0, data, *page, nullptr);
  ASSERT_EQ(report.GetMessages().size(), 1u);
  EXPECT_EQ(report.GetMessages()[0], CStr(static_cast<unsigned>(CMaterialCompressibility::IDS_NOT_FITTED)));
}

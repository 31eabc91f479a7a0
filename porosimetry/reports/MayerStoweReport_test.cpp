// The Mayer-Stowe report: its stored form, the check before its pages, and
// the particle diameters of the packed-bed treatment against the
// break-through relation d = 2 F gamma / (6.89476 p).
#include "porosimetry/reports/MayerStoweReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/MercuryProperties.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/AxisGraphView.h"
#include "tests/RecordBytes.h"

TEST(MayerStoweRecord, VersionOneReadAndWrittenBack) {
  const std::string body = zadtest::CRecordBytes().U8(1).U16(1).F64(3).F64(3000).U16(0).U16(1).Get();
  CMayerStoweReport r;
  std::istringstream is(body);
  ASSERT_TRUE(r.Load(is));
  EXPECT_FALSE(r.m_showGraph);
  EXPECT_TRUE(r.m_showTable);
  EXPECT_EQ(r.GetDataSetCount(), 1u);
  EXPECT_EQ(r.GetPressureRange().first.GetValue(), 3);
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str(), body);
  std::istringstream cut(body.substr(0, 12));
  EXPECT_FALSE(r.Load(cut));
  EXPECT_TRUE(r.m_showGraph) << "reset";
}

class MayerStoweOnData : public zadtest::PoroSampleFixture {
 protected:
  void UseDensities() {
    CJaxtilMaterialProp& m = *sample->GetJaxtilSampleInfo()->MaterialProp;
    m.HasDensities = true;
    m.BulkDensity.SetValue(1.2);
    m.TrueDensity.SetValue(2.6);
    m.ParticleDensity.SetValue(2.6);
  }
};

TEST_F(MayerStoweOnData, ParticleDiametersFollowTheBreakThroughRelation) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  UseDensities();
  SetRuns({{{5, 0.0}, {20, 0.05}, {100, 0.15}, {500, 0.25}, {2000, 0.3}}});
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  ASSERT_TRUE(data.m_particleSizesValid);
  const double F = data.m_msFactorIntrusion;
  const double gamma = sample->GetAnalysisCond()->MercuryProperties->SurfaceTension.GetValue();
  ASSERT_GT(F, 0);
  for (unsigned i = 0; i < data.GetPointCount(0); ++i) {
    const double p = data.GetPoint(0, i).At(CPorosityInfo::pressure);
    const double dMicrometres = data.GetPoint(0, i).At(CPorosityInfo::particleSize) / 10000.0;
    EXPECT_NEAR(p, 2 * F * gamma / (6.89476 * dMicrometres), 1e-4 * p) << i;
  }
  CMayerStoweReport r;
  EXPECT_TRUE(r.Calculate(data)) << "more than three points always pass";
}

TEST_F(MayerStoweOnData, FewPointsPassOnlyWhenTheyCanBeShown) {
  CMayerStoweReport r;
  SetRuns({{{100, 0.1}}});
  CJaxtilPreparedData one(sample.get(), nullptr);
  one.Compute(false);
  EXPECT_TRUE(r.Calculate(one)) << "one point, not degenerate, finite columns";
  SetRuns({});
  CJaxtilPreparedData none(sample.get(), nullptr);
  none.Compute(false);
  EXPECT_FALSE(r.Calculate(none));
  EXPECT_TRUE(r.HasMessages()) << "the reduction's own text";
}

// A bed that mercury never fills between its particles: the percent axis of
// the graph page keeps a readable span around the constant series, filled
// (0 %) or unfilled (100 %).
TEST_F(MayerStoweOnData, AConstantPercentSeriesKeepsAReadableAxis) {
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
  UseDensities();
  SetRuns({{{5, 0.0}, {20, 0.0}, {100, 0.0}, {500, 0.0}, {2000, 0.0}}});
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  CMayerStoweReport r;
  r.Calculate(data);
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(r.GetPageTitle(0));
  CReportDataItemBase* item = r.BuildPage(0, data, *page, nullptr);
  auto* graph = dynamic_cast<CReportGraphData*>(item);
  ASSERT_NE(graph, nullptr);
  CReportGraphAxis* y = graph->GetAxis(2);
  ASSERT_NE(y, nullptr);
  for (double v : {0.0, 100.0}) {
    CAxisGraphView view(y);
    view.SetAutoRange(v, v);
    EXPECT_GE(std::abs(y->GetViewMax() - y->GetViewMin()), 1.0 - 1e-12) << v;
  }
}

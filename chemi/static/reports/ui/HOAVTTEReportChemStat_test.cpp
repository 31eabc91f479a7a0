#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

std::shared_ptr<NGasNotebook::CIso> VirialIso(uint16_t kind, double t, double q, double k0) {
  auto iso = std::make_shared<NGasNotebook::CIso>(CFileSpec(), kind);
  const double k = k0 * std::exp(q / (0.00831441 * t));
  std::vector<double> p, v;
  for (double x = 0.5; x <= 400; x *= 1.25) {
    p.push_back(x);
    v.push_back(2.0 * k * x / (1 + k * x));
  }
  iso->SetPoints(p, v);
  iso->SetBathTemp(t);
  iso->SetStatus(NGasNotebook::CIso::kLoaded);
  return iso;
}

}  // namespace

// The first and repeat isotherms give a heat curve each; a set of
// gas-adsorption isotherms alone is the base report; neither list chosen
// is said; the body ends with two single bytes.
TEST(HOAVTTEReportChemStat, SplitPlainAndBody) {
  CLogQuietScope quiet;
  CHOAVTTEReportChemStat r(static_cast<CCoordSubset*>(nullptr));
  CStr errors;
  for (double t : {300.0, 325.0, 350.0}) {
    ASSERT_TRUE(r.GetIsothermSet().AddIso(VirialIso(1, t, 40, 5e-9), errors));
    ASSERT_TRUE(r.GetIsothermSet().AddIso(VirialIso(2, t, 25, 2e-6), errors));
  }
  r.SetRange(0.2, 1.0);
  ASSERT_TRUE(r.Compute()) << [&] {
    std::string m;
    for (const CStr& t : r.GetMessages()) m += t.ToUtf8() + "\n";
    return m;
  }();
  ASSERT_FALSE(r.GetHeatCurve().empty());
  ASSERT_FALSE(r.GetRepeatHeatCurve().empty());
  // Each fit gives its own level of heat.
  EXPECT_NEAR(r.GetHeatCurve().front().second, 40, 4);
  EXPECT_NEAR(r.GetRepeatHeatCurve().front().second, 25, 2.5);
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  auto* heat = dynamic_cast<CReportGraphData*>(r.BuildPart(4, *page, nullptr));
  ASSERT_TRUE(heat);
  EXPECT_EQ(heat->GetCurves().size(), 2u);
  auto* isotherms = dynamic_cast<CReportGraphData*>(r.BuildPart(3, *page, nullptr));
  ASSERT_TRUE(isotherms);
  // Each of the six isotherms with its fitted model.
  EXPECT_EQ(isotherms->GetCurves().size(), 12u);

  r.showFirst = r.showRepeat = 0;
  EXPECT_FALSE(r.Compute());
  ASSERT_FALSE(r.GetMessages().empty());
  EXPECT_EQ(r.GetMessages().back(), CStr(13554u));

  CHOAVTTEReportChemStat plain(static_cast<CCoordSubset*>(nullptr));
  CHOAVTTEReport base(static_cast<CCoordSubset*>(nullptr));
  for (double t : {300.0, 325.0, 350.0}) {
    auto iso = VirialIso(0, t, 30, 3e-7);
    ASSERT_TRUE(plain.GetIsothermSet().AddIso(iso, errors));
    ASSERT_TRUE(base.GetIsothermSet().AddIso(iso, errors));
  }
  plain.showFirst = 0;
  plain.SetRange(0.2, 1.0);
  base.SetRange(0.2, 1.0);
  ASSERT_EQ(plain.Compute(), base.Calculate());
  EXPECT_EQ(plain.GetHeatCurve(), base.GetHeatCurve());

  std::ostringstream os(std::ios::binary), bs(std::ios::binary);
  ASSERT_TRUE(plain.Save(os));
  ASSERT_TRUE(base.Save(bs));
  ASSERT_EQ(os.str().size(), bs.str().size() + 2);
  EXPECT_EQ(os.str().substr(bs.str().size()), std::string("\0\1", 2));
  CHOAVTTEReportChemStat back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(os.str(), std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.showFirst, 0);
  EXPECT_EQ(back.showRepeat, 1);
}

#include "chemi/static/reports/ChemiLangmuirCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/Log.h"
#include "core/PressureRange.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using statchemreporttest::CReportSample;
using Points = std::vector<std::pair<double, double>>;

namespace {

class ChemiLangmuir : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
  }
  void TearDown() override {
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // The calculation over the first analysis of a sample with these points,
  // its fit range starting at fitFrom.
  std::unique_ptr<CChemiLangmuirCalc> Calc(const Points& first, bool dissociative, double fitFrom = 0) {
    CReportSample s(CFileSpec::FromNative(dir.File("l.SMP")), HRX_EDIT);
    s.SetPoints(first, {});
    Metal& m = s.info->GetMetalTable().At(0);
    m.percentOfSample.SetValue(2.0);
    m.percentReduced.SetValue(100.0);
    int status = 0;
    set = BuildChemStatDataSet(s, status);
    CChemStatPressureRange used, fit;
    used.Set(0, 1000, 0);
    fit.Set(fitFrom, 1000, 0);
    return std::make_unique<CChemiLangmuirCalc>(*set, CAD::kFirst, dissociative, used, fit);
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CChemStatDataSet> set;
};

Points LangmuirPoints(double vm, double b, bool dissociative) {
  Points v;
  for (double p : {5.0, 10.0, 20.0, 40.0, 80.0, 160.0}) {
    const double t = dissociative ? std::sqrt(b * p) : b * p;
    v.emplace_back(p, vm * t / (1 + t));
  }
  return v;
}

// Vm, b and the slope's relative standard error of the oracle script.
std::vector<double> AskOracle(const Points& points, bool dissociative) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_langmuir_fit_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  {
    std::ofstream q(in);
    q << (dissociative ? "dissociative" : "plain") << "\n";
    q.precision(17);
    for (const auto& [p, v] : points) q << p << " " << v << "\n";
  }
  FILE* f = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!f) return {};
  std::vector<double> answers;
  char line[256];
  while (std::fgets(line, sizeof line, f)) answers.push_back(std::strtod(line, nullptr));
  pclose(f);
  return answers;
}

}  // namespace

// Scattered points of both forms against the oracle: Vm, b, and the area's
// standard error, which is the slope's relative error times the area.
TEST_F(ChemiLangmuir, ScatteredPointsAgainstTheOracle) {
  for (bool dissociative : {false, true}) {
    Points points = LangmuirPoints(1.2, 0.03, dissociative);
    for (size_t i = 0; i < points.size(); ++i) points[i].second *= 1 + (i % 2 ? 0.01 : -0.008);
    const std::vector<double> want = AskOracle(points, dissociative);
    ASSERT_EQ(want.size(), 3u) << "python3 with numpy and scipy";
    auto calc = Calc(points, dissociative);
    ASSERT_TRUE(calc->IsUsable());
    EXPECT_NEAR(calc->GetMonolayerUptake(), want[0], 1e-9 * want[0]) << dissociative;
    EXPECT_NEAR(calc->GetConstant(), want[1], 1e-9 * want[1]) << dissociative;
    EXPECT_GT(want[2], 0);
    EXPECT_NEAR(calc->GetMetalAreaError(), want[2] * calc->GetMetalArea(), 1e-9 * calc->GetMetalArea()) << dissociative;
  }
}

// The fits give their parameters back: the three points (10, 1), (20, 1.5),
// (40, 2) give Vm = 3 and b = 0.05; exact isotherms of either form give
// their Vm and b, and the model goes through the points.
TEST_F(ChemiLangmuir, FitsGiveTheirParametersBack) {
  struct Case {
    Points points;
    bool dissociative;
    double vm, b;
  } cases[] = {
      {{{10, 1}, {20, 1.5}, {40, 2}}, false, 3, 0.05},
      {LangmuirPoints(0.8, 0.02, false), false, 0.8, 0.02},
      {LangmuirPoints(2, 0.01, true), true, 2, 0.01},
  };
  for (const Case& c : cases) {
    auto calc = Calc(c.points, c.dissociative);
    ASSERT_TRUE(calc->IsUsable()) << c.vm;
    EXPECT_NEAR(calc->GetMonolayerUptake(), c.vm, 1e-9 * c.vm) << c.vm;
    EXPECT_NEAR(calc->GetConstant(), c.b, 1e-9 * c.b) << c.vm;
    ASSERT_EQ(calc->GetModel().size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) EXPECT_NEAR(calc->GetModel()[i], c.points[i].second, 1e-9) << i;
    // Per gram of metal: the sample's area over the metal's fraction of it.
    EXPECT_GT(calc->GetMetalArea(), 0);
    EXPECT_NEAR(calc->GetAreaPerMetal(), calc->GetMetalArea() / calc->GetActiveSurface()->GetWeightFraction(), 1e-9);
  }
}

// A fit with a zero slope (p/V the same everywhere) has no monolayer uptake
// and is no usable fit; a used point at zero pressure has no model value.
TEST_F(ChemiLangmuir, ZeroSlopeAndZeroPressure) {
  auto flat = Calc({{10, 1}, {20, 2}, {40, 4}}, false);
  EXPECT_FALSE(flat->IsUsable());
  EXPECT_EQ(flat->GetMonolayerUptake(), 0);
  EXPECT_EQ(flat->GetConstant(), 0);
  EXPECT_TRUE(flat->GetModel().empty());

  for (bool dissociative : {false, true}) {
    Points points = LangmuirPoints(1, 0.05, dissociative);
    points.insert(points.begin(), {0, 0});
    auto calc = Calc(points, dissociative, 1);
    ASSERT_TRUE(calc->IsUsable());
    ASSERT_EQ(calc->GetAllPoints().size(), points.size()) << "the zero-pressure point is used";
    EXPECT_EQ(calc->GetFitPoints().size(), points.size() - 1) << "but not fitted";
    EXPECT_TRUE(std::isnan(calc->GetModel()[0])) << dissociative;
    EXPECT_NEAR(calc->GetModel()[1], points[1].second, 1e-9);
  }
  std::vector<CQdPoint> out;
  EXPECT_TRUE(CChemiLangmuirCalc::Transform({}, out, false));
  EXPECT_TRUE(CChemiLangmuirCalc::Transform({CQdPoint(10, 0)}, out, false)) << "every transformed value 0";
}

// The metallic area from the monolayer uptake: Vm S / 22414 NA A / 1e18
// with the metal's stoichiometry S and cross-section A; dissociative b is
// the square of slope over intercept.
TEST_F(ChemiLangmuir, MetalAreaAndDissociativeConstant) {
  auto calc = Calc({{10, 1}, {20, 1.5}, {40, 2}}, false);
  ASSERT_TRUE(calc->IsUsable());
  const CActiveSurfaceCalc* surface = calc->GetActiveSurface();
  ASSERT_TRUE(surface);
  EXPECT_GT(surface->GetStoichiometry(), 0);
  EXPECT_GT(surface->GetCrossSection(), 0);
  const double want = 3.0 * surface->GetStoichiometry() / 22414 * 6.02214129e23 * surface->GetCrossSection() / 1e18;
  EXPECT_NEAR(calc->GetMetalArea(), want, 1e-9 * want);

  const Points root = LangmuirPoints(2, 0.01, true);
  auto d = Calc(root, true);
  ASSERT_TRUE(d->IsUsable());
  const double q = d->GetFit().GetSlope() / d->GetFit().GetIntercept();
  EXPECT_NEAR(d->GetConstant(), q * q, 1e-12);
}

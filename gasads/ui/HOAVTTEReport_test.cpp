#include "gasads/ui/HOAVTTEReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "models/IsothermModel.h"

namespace {

using NGasNotebook::CIso;

// Points of ln(p/n) = A(n)/T + B(n) at the given loadings.
std::shared_ptr<CIso> Virial(double t, const std::vector<double>& a, const std::vector<double>& b,
                             const std::vector<double>& loadings) {
  auto iso = std::make_shared<CIso>(CFileSpec::FromNative("/data/V" + std::to_string(int(t)) + ".SMP"), 0);
  std::vector<double> p, n;
  for (double q : loadings) {
    double sa = 0, sb = 0, pw = 1;
    for (double c : a) sa += c * pw, pw *= q;
    pw = 1;
    for (double c : b) sb += c * pw, pw *= q;
    p.push_back(q * std::exp(sa / t + sb));
    n.push_back(q);
  }
  iso->SetPoints(p, n);
  iso->SetBathTemp(t);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

std::vector<double> Loadings(int count, double from, double to) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(from + (to - from) * i / (count - 1));
  return v;
}

TEST(HOAVTTEReport, VirialDataGiveTheirCoefficientsAndHeatBack) {
  const std::vector<double> a{-2500.0, 40.0, -3.0}, b{12.0, -0.4};
  CHOAVTTEReport report(static_cast<CCoordSubset*>(nullptr));
  CStr errors;
  for (double t : {273.0, 298.0, 323.0})
    ASSERT_TRUE(report.GetIsothermSet().AddIso(Virial(t, a, b, Loadings(30, 0.2, 6.0)), errors)) << errors;
  report.SetRange(0.2, 6.0);
  report.SetOrders(2, 1);
  ASSERT_TRUE(report.Calculate()) << (report.GetMessages().empty() ? CStr() : report.GetMessages()[0]);
  ASSERT_EQ(report.GetHeatCurve().size(), 101u);
  for (const auto& iso : report.GetIsothermSet().GetIsotherms()) {
    auto model = std::dynamic_pointer_cast<NIsothermModel::CVirialExpansion>(iso->GetData());
    ASSERT_TRUE(model);
    const auto c = model->GetCoefficients();
    ASSERT_EQ(c.a.size(), 3u);
    ASSERT_EQ(c.b.size(), 2u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(c.a[i], a[i], 1e-6 * std::max(1.0, std::fabs(a[i]))) << i;
    for (size_t j = 0; j < 2; ++j) EXPECT_NEAR(c.b[j], b[j], 1e-6 * std::max(1.0, std::fabs(b[j]))) << j;
    EXPECT_NEAR(model->HenryConstant(iso->GetBathTemp().GetValue()),
                std::exp(-a[0] / iso->GetBathTemp().GetValue() - b[0]), 1e-9);
  }
  for (const auto& [n, q] : report.GetHeatCurve())
    EXPECT_NEAR(q, -0.00831441 * (a[0] + a[1] * n + a[2] * n * n), 1e-6) << n;
}

// Which message a fit gives by range, isotherms and orders.
TEST(HOAVTTEReport, FitRules) {
  const std::vector<double> a{-2000.0, 10.0}, b{10.0};
  struct SCase {
    const char* name;
    int isotherms;
    double start, end;
    uint16_t m, k;
    unsigned message;  // 0: the fit succeeds
  } cases[] = {
      {"empty range", 2, 1.0, 1.0 + 1e-12, 1, 0, CHOAVTTEReport::IDS_EMPTY_RANGE},
      {"one isotherm", 1, 0.5, 2.0, 1, 0, CHOAVTTEReport::IDS_TOO_FEW_ISOTHERMS},
      {"two isotherms of two points, three coefficients", 2, 0.5, 2.0, 1, 0, 0},
      {"the same data, five coefficients", 2, 0.5, 2.0, 2, 1, CHOAVTTEReport::IDS_TOO_FEW_POINTS},
  };
  for (const SCase& c : cases) {
    CHOAVTTEReport report(static_cast<CCoordSubset*>(nullptr));
    CStr errors;
    for (int i = 0; i < c.isotherms; ++i)
      report.GetIsothermSet().AddIso(Virial(273.0 + 25 * i, a, b, {0.5, 2.0, 4.0}), errors);
    report.SetRange(c.start, c.end);
    report.SetOrders(c.m, c.k);
    const bool ok = report.Calculate();
    EXPECT_EQ(ok, c.message == 0) << c.name;
    if (c.message) {
      ASSERT_EQ(report.GetMessages().size(), 1u) << c.name;
      EXPECT_EQ(report.GetMessages()[0], CStr(c.message)) << c.name;
      EXPECT_TRUE(report.GetHeatCurve().empty()) << c.name;
      for (const auto& iso : report.GetIsothermSet().GetIsotherms()) EXPECT_FALSE(iso->GetData()) << c.name;
    }
  }
}

TEST(HOAVTTEReport, RecordRoundTripLeavesTheIsothermGraphChoices) {
  CHOAVTTEReport report(static_cast<CCoordSubset*>(nullptr));
  report.SetRange(0.1, 3.5);
  report.SetOrders(3, 2);
  for (int k : {1, 2, 4}) report.SelectOutput(k, false);
  std::ostringstream os;
  ASSERT_TRUE(report.Save(os));
  CHOAVTTEReport back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.GetRangeEnd(), 3.5);
  EXPECT_EQ(back.GetOrderM(), 3);
  EXPECT_EQ(back.GetOrderK(), 2);
  EXPECT_TRUE(back.IsOutputSelected(1));  // not stored
  EXPECT_TRUE(back.IsOutputSelected(2));
  EXPECT_FALSE(back.IsOutputSelected(4));
  EXPECT_TRUE(back.IsOutputSelected(0));
}

}  // namespace
